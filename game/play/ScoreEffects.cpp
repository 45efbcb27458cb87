/*
 * Draws the short-lived texts of play from events passed to mirror, which returns false for kinds
 * it doesn't draw. Score texts reuse a fixed pool of labels, so createLabelPool has to run before
 * they can appear. Praise, combo and ready-go nodes are made for each showing and remove
 * themselves when their actions end.
 */
#include "game/play/ScoreEffects.h"

#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "game/app/CommonUtiles.h"
#include "game/app/Globals.h"

namespace game {

namespace {

std::string number(int v) { return std::to_string(v); }

// White points read over snow and pale balls only with a dark rim round them.
constexpr engine::Color3B kPointsRim{34, 22, 72};

// Grow from a tenth to full size in 0.2 s, settle at 0.8 in 0.2 s.
std::shared_ptr<engine::ActionInterval> popIn(float grow)
{
    // ScaleBy multiplies the current scale, so the result depends on the scale the node starts
    // with: 0.1 x 10 gives 1, then 0.8. The combo's count label passes 16 and ends at 1.28 times
    // its normal scale.
    return engine::Sequence::create(engine::ScaleBy::create(0.2f, grow), engine::ScaleBy::create(0.2f, 0.8f));
}

} // namespace

void ScoreEffects::createLabelPool(engine::Resources& resources)
{
    for (int i = 0; i < kLabelCount; ++i) {
        auto label = engine::LabelTTF::create(resources, "", fontList, 24.0f * fScaleX,
                                              {100.0f * fScaleX, 30.0f * fScaleX}, engine::TextAlign::Center,
                                              engine::VerticalAlign::Center);
        label->setColor({255, 255, 255});
        label->setOutline(kPointsRim, 2.0f * fScaleX);
        label->setPosition(0.0f, 0.0f);
        layer_.addChild(label, 1);
        labels_[i] = label;
    }
}

// Returns null for a slot outside 0-29, and also for a valid slot while the pool has not been
// created.
engine::LabelTTF* ScoreEffects::label(int slot) const
{
    return slot >= 0 && slot < kLabelCount ? labels_[slot].get() : nullptr;
}

void ScoreEffects::showScoreLabel(int slot, int points, engine::Vec2 p)
{
    engine::LabelTTF* label = this->label(slot);
    if (!label) return;
    // The label may still be rising from an earlier score. Left running, that sequence would add
    // its movement to the new one and empty the new text too early.
    label->stopAllActions();
    label->setString(number(points));
    label->setPosition(p);
    // The last fade left the label at opacity 0, so a reused label would stay invisible without
    // this.
    label->setOpacity(255);
    engine::LabelTTF* self = label;
    label->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::MoveBy::create(0.5f, {0.0f, 50.0f * fScaleX}),
                                                       engine::FadeOut::create(0.5f)),
                                 engine::CallFunc::create([self] { self->setString(""); })));
}

void ScoreEffects::showGoodMessage(int tier, engine::Vec2 p)
{
    // The tier becomes part of the frame name, so 3 gives "txt_good_3.png" and a tier outside the
    // range draws nothing.
    if (tier < 1 || tier > 4) return;
    char name[32];
    std::snprintf(name, sizeof name, "txt_good_%d.png", tier);
    auto sprite = CommonUtiles::newSpriteFrame(name, p.x, p.y, &topBatch_, 1, true, 0.1f);
    sprite->runAction(engine::Sequence::create(popIn(10.0f), engine::DelayTime::create(0.2f),
                                               engine::FadeOut::create(0.5f), engine::RemoveSelf::create()));
}

// A value of 4 shows the picture, "x 4" and "200". The three nodes have different parents and
// start scales, but each sequence lasts 0.2 + 0.2 + 0.7 = 1.1 s, so they vanish together.
void ScoreEffects::showComboMessage(engine::Vec2 p, int value, engine::Resources& resources)
{
    auto picture = CommonUtiles::newSpriteFrame("txt_combo.png", p.x, p.y, &topBatch_, 1, true, 0.1f);
    picture->runAction(
        engine::Sequence::create(popIn(10.0f), engine::FadeOut::create(0.7f), engine::RemoveSelf::create()));

    auto times = engine::LabelBMFont::create(resources, "x " + number(value), "fonts/score_font.fnt");
    times->setScale(fScaleX * fScaleRetina * 0.1f);
    times->setPosition(p.x, p.y - 50.0f * fScaleX);
    layer_.addChild(times, 5);
    times->runAction(
        engine::Sequence::create(popIn(16.0f), engine::FadeOut::create(0.7f), engine::RemoveSelf::create()));

    auto points = engine::LabelTTF::create(resources, number(value * 50), fontList, 45.0f * fScaleX,
                                           {150.0f * fScaleX, 50.0f * fScaleX}, engine::TextAlign::Center,
                                           engine::VerticalAlign::Center);
    points->setColor({255, 255, 255});
    points->setOutline(kPointsRim, 3.0f * fScaleX);
    points->setScale(0.1f);
    points->setPosition(p.x, p.y - 90.0f * fScaleX);
    layer_.addChild(points, 5);
    points->runAction(
        engine::Sequence::create(popIn(10.0f), engine::FadeOut::create(0.7f), engine::RemoveSelf::create()));
}

void ScoreEffects::showReadyGo(engine::Vec2 centre)
{
    auto sprite = CommonUtiles::newSpriteFrame("ready_go.png", centre.x, centre.y, &layer_, 2, true, 1.0f);
    // The scale goes from 1 to 1.2 and then to 0.96 of its start; with the wait and the fade the
    // picture lasts 1.9 s.
    sprite->runAction(engine::Sequence::create(
        engine::ScaleBy::create(0.2f, 1.2f), engine::ScaleBy::create(0.2f, 0.8f),
        engine::DelayTime::create(1.0f), engine::FadeOut::create(0.5f), engine::RemoveSelf::create()));
}

bool ScoreEffects::mirror(const PlayEvent& e, engine::Resources& resources)
{
    switch (e.kind) {
    // For this kind the event's cell field carries the pool slot, not a place on the board.
    case PlayEventKind::ScoreLabel: showScoreLabel(e.cell, e.value, e.point); return true;
    case PlayEventKind::Praise: showGoodMessage(e.value, e.point); return true;
    case PlayEventKind::Combo: showComboMessage(e.point, e.value, resources); return true;
    default: return false;
    }
}

} // namespace game
