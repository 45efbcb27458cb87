/*
 * Fills the success dialog from the settings store and runs it until the player leaves. The values
 * are read before anything is built, because the labels print them and the level decides which
 * buttons exist. After that a timer reveals the earned stars, and a rate prompt may be laid on
 * top. The buttons share one call-back, which picks the way out by tag and lets only the first
 * leaving press through.
 */
#include "game/play/GameSuccessScene.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/store/SettingsStore.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/app/SettingsKeys.h"
#include "game/play/DialogButtons.h"
#include "game/play/LevelProgress.h"
#include "game/play/PlayExits.h"

namespace game {

namespace {

// A local static is made on first use, so a maker can be set at any time during start-up whatever
// the order in which other statics are built. All dialogs share it.
GameSuccessScene::RateMaker& rateMaker()
{
    static GameSuccessScene::RateMaker maker;
    return maker;
}

} // namespace

// Only dialogs initialised afterwards see the new maker; an empty one turns the prompt off.
void GameSuccessScene::setRateDialogMaker(RateMaker maker) { rateMaker() = std::move(maker); }

bool GameSuccessScene::init()
{
    if (!engine::Layer::init()) return false;
    setFocusScope(true); // the keyboard stays in the dialog
    readValues();
    build();
    starsShown_ = 0;
    // The timer is not started when no star was earned. Its name must match the one
    // onStarEffectTimer passes to unschedule.
    if (starsToShow_ > 0) schedule([this](float dt) { onStarEffectTimer(dt); }, "onStarEffectTimer", 0.5f);

    bool rated = false;
    if (engine::SettingsStore* store = gameContext().settings) rated = GameSettings(*store).isRated();
    // Levels 4, 8, 12 and so on qualify. The test for a level above 0 is needed because 0 % 4 is 0
    // too, which would let a challenge run in. Without a store the level stays 1, so no prompt
    // comes.
    if (level_ > 0 && level_ % 4 == 0 && !rated && rateMaker()) {
        // The maker may return null; then the dialog opens without a prompt and its buttons work
        // at once.
        if (auto rate = rateMaker()()) {
            rate->setPosition(0, 0);
            addChild(rate, kRateZ, kRateTag);
        }
    }
    return true;
}

// Without a store the defaults of the members stand: level 1, scores of 0 and no stars.
void GameSuccessScene::readValues()
{
    engine::SettingsStore* store = gameContext().settings;
    if (!store) return;
    GameSettings settings(*store);
    // The level is capped at the top only. A value below 1 is kept, because it marks a challenge
    // run here and in build and backCallBack.
    level_ =
        std::min(store->getIntegerForKey(keys::currentLevel.name, keys::currentLevel.def), keys::kLevelCount);
    best_ = level_ < 1 ? settings.challengeHighscore() : settings.highscore(level_);
    score_ = settings.levelScore();
    target_ = settings.targetScore();
    // Needs both the score and the target, so it comes last.
    starsToShow_ = starsForScore(score_, target_);
}

// Lays the picture out as a chain: the cat is placed from the top of the panel, the frame from the
// cat and the stars from the frame. Moving one piece moves those placed after it. Texts, labels
// and buttons are offsets from the panel's y.
void GameSuccessScene::build()
{
    const float W = winSize.width;
    const float H = winSize.height;
    const float n = fScaleN;
    const float s = fScaleN * fScaleRetina;
    engine::Resources& res = *gameContext().resources;

    CommonUtiles::newBgSprite("background/mask.png", W / 2, H / 2, this, 0);
    auto panel = CommonUtiles::newSprite("background/bg_gameover.png", W / 2, H / 2, this, 2, true, 1.0f);
    const float y = panel->positionY();
    const float panelTop = y + panel->boundingBox().size.height / 2;

    auto cat =
        CommonUtiles::newSpriteFrame("cat_success.png", W / 2, panelTop - 20 * n, this, 3, false, 1.0f);
    // Anchored at its bottom edge, so its y is that edge and half its height above it is the
    // centre, where the turning light goes.
    cat->setAnchorPoint({0.5f, 0.0f});
    const float catBottom = cat->positionY();
    const float catCentre = catBottom + cat->boundingBox().size.height / 2;

    auto frame =
        CommonUtiles::newSpriteFrame("dlg_top_frame.png", W / 2, catBottom + 35 * n, this, 4, false, 1.0f);
    // Hangs from its top edge, so its y can serve as frameTop for the stars.
    frame->setAnchorPoint({0.5f, 1.0f});
    const float frameTop = frame->positionY();

    // The outer stars sit 20 units lower than the middle one and are turned 15 degrees to either
    // side, which makes an arc.
    const engine::Vec2 starAt[3] = {{W / 2 - 100 * n, frameTop - 40 * n},
                                    {W / 2, frameTop - 20 * n},
                                    {W / 2 + 100 * n, frameTop - 40 * n}};
    const float starTurn[3] = {-15.0f, 0.0f, 15.0f};
    for (int i = 0; i < 3; ++i) {
        stars_[i] = CommonUtiles::newSpriteFrame("star.png", starAt[i].x, starAt[i].y, this, 5, false, 1.0f);
        stars_[i]->setRotation(starTurn[i]);
        // All three are built hidden; onStarEffectTimer shows the earned ones and the rest stay
        // hidden.
        stars_[i]->setVisible(false);
    }

    auto wingLeft = CommonUtiles::newSpriteFrame("eff_success_1.png", W / 2 - 50 * n, catBottom - 20 * n,
                                                 this, 1, false, 1.0f);
    // The two wings are one picture, the right one flipped. Anchoring them at their inner lower
    // corners makes them spread outwards from 50 units either side of the centre.
    wingLeft->setAnchorPoint({1.0f, 0.0f});
    auto wingRight = CommonUtiles::newSpriteFrame("eff_success_1.png", W / 2 + 50 * n, catBottom - 20 * n,
                                                  this, 1, false, 1.0f);
    wingRight->setAnchorPoint({0.0f, 0.0f});
    wingRight->setFlipX(true);

    auto light =
        CommonUtiles::newSprite("background/effect_rotate.png", W / 2, catCentre, this, 0, true, 1.0f);
    light->runAction(engine::RepeatForever::create(engine::RotateBy::create(4.0f, 360.0f)));

    CommonUtiles::newSpriteFrame("txt_success_1.png", W / 2, y + 25 * n, this, 6, false, 1.0f);
    CommonUtiles::newSpriteFrame("txt_success_2.png", W / 2, y - 37 * n, this, 6, false, 1.0f);

    // Captures the locals of build by reference, so it must not be kept beyond this call.
    auto label = [&](int value, float at) {
        auto l = engine::LabelBMFont::create(res, std::to_string(value), "fonts/white.fnt",
                                             engine::TextAlign::Center);
        l->setScale(s * 0.7f);
        l->setPosition(W / 2, at);
        addChild(l, 6);
        return l;
    };
    bestLabel_ = label(best_, y + 10 * n);
    scoreLabel_ = label(score_, y - 50 * n);

    // The dialog owns the buttons and they hold this call-back, so a shared pointer in it would
    // keep the dialog alive for ever. shared_from_this needs the dialog to be owned by a shared
    // pointer already when init runs.
    std::weak_ptr<GameSuccessScene> weak = std::static_pointer_cast<GameSuccessScene>(shared_from_this());
    auto press = [weak](engine::MenuItem& sender) {
        if (auto self = weak.lock()) self->backCallBack(sender);
    };
    home_ = dialogButton("btn_home.png", W / 2 - 120 * n, y - 70 * n, s, kHomeTag, press, PressedLook::Faded);
    std::shared_ptr<engine::Menu> menu;
    if (level_ < 1) {
        // In a challenge run this button looks like next but carries the restart tag, and next_
        // stays null. backCallBack sends it to the map because the level is below 1.
        restart_ = dialogButton("btn_next.png", W / 2 + 120 * n, y - 70 * n, s, kRestartTag, press,
                                PressedLook::Faded);
        restart_->setPreferredFocus(true);
        menu = engine::Menu::create(home_, restart_);
    } else {
        restart_ =
            dialogButton("btn_restart.png", W / 2, y - 130 * n, s, kRestartTag, press, PressedLook::Faded);
        next_ =
            dialogButton("btn_next.png", W / 2 + 120 * n, y - 70 * n, s, kNextTag, press, PressedLook::Faded);
        next_->setPreferredFocus(true);
        menu = engine::Menu::create(home_, restart_, next_);
    }
    menu->setPosition(0, 0);
    addChild(menu, 6);
}

// The dialog keeps ownership of the returned button. kNextTag gives null in a challenge run.
engine::MenuItemSprite* GameSuccessScene::button(int tag) const
{
    switch (tag) {
    case kHomeTag: return home_.get();
    case kRestartTag: return restart_.get();
    case kNextTag: return next_.get();
    default: return nullptr;
    }
}

// Shows one star a tick and stops on the tick after the last: with two stars, ticks one and two
// show them and tick three unschedules.
void GameSuccessScene::onStarEffectTimer(float)
{
    if (starsShown_ >= starsToShow_) {
        unschedule("onStarEffectTimer");
        return;
    }
    CommonUtiles::playBtnClkSound(16);
    // Counted up first, so the star just reached is at index starsShown_ - 1. starsToShow_ must
    // not exceed the three stars built.
    ++starsShown_;
    engine::Sprite& star = *stars_[starsShown_ - 1];
    const float s = fScaleN * fScaleRetina;
    star.setVisible(true);
    // Starts tiny and clear, grows past its full size to 1.2 times in 0.3 s while fading in, then
    // settles back in 0.1 s.
    star.setScale(0.1f);
    star.setOpacity(0);
    star.runAction(engine::Spawn::create(
        engine::FadeIn::create(0.3f),
        engine::Sequence::create(engine::ScaleTo::create(0.3f, s * 1.2f), engine::ScaleTo::create(0.1f, s))));
    // A ring at the same place grows sixfold while it fades, then removes itself, so none pile up.
    auto ring = CommonUtiles::newSpriteFrame("effect_8.png", star.positionX(), star.positionY(), this, 6,
                                             false, 1.0f);
    ring->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeOut::create(0.4f), engine::ScaleBy::create(0.4f, 6.0f)),
        engine::RemoveSelf::create()));
}

void GameSuccessScene::backCallBack(engine::MenuItem& sender)
{
    // Presses wait while the rate prompt is open, and leaving_ stops a second press from starting
    // another exit.
    if (getChildByTag(kRateTag) || leaving_) return;
    CommonUtiles::playBtnClkSound(5);
    switch (sender.tag()) {
    case kHomeTag: {
        leaving_ = true;
        // Removal may drop the last owner of the dialog, so keep holds it to the end of this case.
        // The parent is fetched before the removal, which cuts that link.
        auto keep = shared_from_this();
        engine::Node* parent = this->parent();
        removeFromParent();
        if (parent) leavePlayForMap(*parent);
        break;
    }
    case kRestartTag:
        leaving_ = true;
        // A level is played again; a challenge run goes back to the map.
        if (level_ > 0) {
            restartLevelPlay(*this);
        } else {
            leavePlayForMap(*this);
        }
        break;
    case kNextTag:
        leaving_ = true;
        if (engine::SettingsStore* store = gameContext().settings) {
            GameSettings settings(*store);
            // Level 129 still sets the flag and level 130 does not. It is flushed before the scene
            // is left.
            if (level_ <= 129) settings.setLevelWillNext(true);
            settings.flush();
        }
        leavePlayForMap(*this);
        break;
    default: break;
    }
}

void GameSuccessScene::writeState(nlohmann::json& out) const
{
    out["scene"] = "GameSuccessScene";
    out["level"] = level_;
    out["best"] = best_;
    out["score"] = score_;
    out["stars_to_show"] = starsToShow_;
    out["stars_shown"] = starsShown_;
    out["rate_prompt"] = getChildByTag(kRateTag) != nullptr;
    out["rate_dialog"] = nullptr;
    // Stays null when no prompt is open, and also when the prompt can't report a state;
    // rate_prompt tells the two apart.
    if (const auto* rate = dynamic_cast<const StateSource*>(getChildByTag(kRateTag))) {
        nlohmann::json answers = nlohmann::json::object();
        rate->writeState(answers);
        out["rate_dialog"] = answers;
    }
}

} // namespace game
