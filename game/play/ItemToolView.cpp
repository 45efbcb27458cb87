/*
 * Draws the hammer, brush and colour removal tools while the player uses them, led by the events
 * of the rules. An event enters through mirror, which moves the tool's cursor, redraws the marked
 * cells or starts a short effect. Cursors are found by tag among the children of the layer and not
 * held by pointer, so a tool should have one tagged cursor at a time. The cell marks are kept in a
 * list and rebuilt whole. The flash and the strokes remove themselves when they end.
 */
#include "game/play/ItemToolView.h"

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/app/CommonUtiles.h"
#include "game/app/Globals.h"
#include "game/play/BallEffects.h"
#include "game/play/PlayHud.h"
#include "game/play/rules/Items.h"
#include "game/play/rules/PlayRules.h"

namespace game {

// 0 stands for an item without a cursor; cursorAction leaves such items alone.
int ItemToolView::tagOf(int item)
{
    switch (item) {
    case Items::kHammer: return kHammerTag;
    case Items::kBrush: return kBrushTag;
    case Items::kColourRemoval: return kColourRemovalTag;
    default: return 0;
    }
}

// cursorTag_ is set when a cursor is made and the other actions leave it. Once the cursor is gone
// or flying home, the lookup finds no child with that tag and gives null.
engine::Node* ItemToolView::cursor() const { return cursorTag_ ? layer_.getChildByTag(cursorTag_) : nullptr; }

// Returns true when the event was one of the tool events. The rules are needed only for the
// highlights, whose event doesn't carry the cells.
bool ItemToolView::mirror(const PlayEvent& e, const PlayRules& rules)
{
    using K = PlayEventKind;
    switch (e.kind) {
    case K::ToolCursor: cursorAction(e); return true;
    case K::ToolHighlights: rebuildHighlights(rules); return true;
    case K::ToolUsed:
        swing(e.item());
        flash();
        effects_.showSpreadEffect(e.point, 0.5f, 1.0f);
        return true;
    case K::BrushStrokes: strokes(e.point); return true;
    case K::HammerStrike: effects_.showBallEffect1(e.point); return true;
    default: return false;
    }
}

void ItemToolView::cursorAction(const PlayEvent& e)
{
    const int tag = tagOf(e.item());
    if (!tag) return;
    // May be null, when the cursor was never made or is gone; the actions other than Created then
    // do nothing.
    engine::Node* node = layer_.getChildByTag(tag);
    switch (e.cursorAction()) {
    case ToolCursorAction::Created: {
        // A leftover cursor of the same tool goes first; otherwise two children would share the
        // tag and later moves could reach the old one.
        if (node) layer_.removeChild(node);
        // The last picture is for colour removal, the only tool left once tagOf has turned other
        // items away.
        const char* frame = e.item() == Items::kHammer  ? "bubble_32.png"
                            : e.item() == Items::kBrush ? "bubble_34.png"
                                                        : "bubble_36.png";
        auto sprite = CommonUtiles::newSpriteFrame(frame, e.point.x, e.point.y, &layer_, 5, true, 1.0f);
        sprite->setTag(tag);
        // The anchor decides which part of the picture lies on the point: the lower right corner
        // for the hammer, a spot right of and below the middle for the brush.
        if (e.item() == Items::kHammer) sprite->setAnchorPoint({1.0f, 0.0f});
        if (e.item() == Items::kBrush) sprite->setAnchorPoint({0.7f, 0.3f});
        cursorTag_ = tag;
        return;
    }
    case ToolCursorAction::Moved:
        if (node) {
            // A move also brings back a cursor that Hidden had put out of sight.
            node->setVisible(true);
            node->setPosition(e.point);
        }
        return;
    case ToolCursorAction::Hidden:
        if (node) node->setVisible(false);
        return;
    case ToolCursorAction::FlyBack: {
        if (!node) return;
        // Without a button the cursor's own place is home: the distance is 0, the flight takes no
        // time and the cursor is just removed.
        engine::Vec2 home = node->position();
        if (auto* button = hud_.itemButton(e.item())) home = button->position();
        // The speed is fixed, not the time: at an fScaleX of 1, 400 points take 0.5 s.
        const float seconds = node->position().distance(home) / (800.0f * fScaleX);
        node->setTag(0); // a new cursor may be made while this one flies home
        node->runAction(
            engine::Sequence::create(engine::MoveTo::create(seconds, home), engine::RemoveSelf::create()));
        return;
    }
    case ToolCursorAction::Removed:
        if (node) layer_.removeChild(node);
        return;
    }
}

// The old marks are removed before the rules are asked, so none are left over when there are no
// items or no marked cells.
void ItemToolView::rebuildHighlights(const PlayRules& rules)
{
    for (auto& sprite : highlights_) sprite->removeFromParent();
    highlights_.clear();
    const Items* items = rules.extension<Items>();
    if (!items) return;
    int i = 0;
    for (int cell : items->highlights()) {
        const engine::Vec2 at = rules.cellCentre(cell);
        auto sprite = CommonUtiles::newSpriteFrame("effect_8.png", at.x, at.y, &batch_, 1, true, 0.72f);
        // Tags run on from the base in the order of the highlights list, starting at the base
        // itself.
        sprite->setTag(kHighlightTagBase + i++);
        // Each mark fades down to 100 and back to 255 once a second, until a rebuild removes it.
        sprite->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeTo::create(0.5f, 100), engine::FadeTo::create(0.5f, 255))));
        highlights_.push_back(sprite);
    }
}

// The turns of each tool add up to 0, such as -45 + 90 - 45, so the cursor ends as it began. Each
// swing lasts 0.4 s.
void ItemToolView::swing(int item)
{
    engine::Node* node = layer_.getChildByTag(tagOf(item));
    if (!node) return;
    if (item == Items::kHammer) {
        node->runAction(engine::Sequence::create(engine::RotateBy::create(0.2f, 50.0f),
                                                 engine::RotateBy::create(0.2f, -50.0f)));
    } else if (item == Items::kBrush) {
        node->runAction(engine::Sequence::create(engine::RotateBy::create(0.2f, 90.0f),
                                                 engine::RotateBy::create(0.2f, -90.0f)));
    } else {
        node->runAction(engine::Sequence::create(engine::RotateBy::create(0.1f, -45.0f),
                                                 engine::RotateBy::create(0.2f, 90.0f),
                                                 engine::RotateBy::create(0.1f, -45.0f)));
    }
}

// Lies at z 6, above the cursor at 5, and goes after half a second.
void ItemToolView::flash()
{
    auto mask =
        CommonUtiles::newBgSprite("background/mask.png", winSize.width / 2, winSize.height / 2, &layer_, 6);
    mask->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::RemoveSelf::create()));
}

// Sends two mirrored strokes out from the point, the first to the left and the second to the
// right.
void ItemToolView::strokes(engine::Vec2 centre)
{
    const float W = winSize.width;
    for (int side = 0; side < 2; ++side) {
        auto stroke =
            CommonUtiles::newSpriteFrame("effect_4.png", centre.x, centre.y, &layer_, 4, true, 0.8f);
        stroke->setFlipX(side == 1);
        // The stretch ends after 0.5 s but the move takes 1 s, and the removal waits for the
        // longer one. A full screen width takes the stroke's centre to the edge or past it from
        // any point on the screen.
        stroke->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleBy::create(0.5f, 3.0f, 1.0f),
                                  engine::MoveBy::create(1.0f, {side == 0 ? -W : W, 0.0f})),
            engine::RemoveSelf::create()));
    }
}

} // namespace game
