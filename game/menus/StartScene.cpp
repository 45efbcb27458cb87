/*
 * Builds the start menu, answers its buttons and hosts the quit question. backCallBack branches on
 * the sender's tag; its two toggles keep the globals music and sound_effect, the settings store
 * and the button pictures in step. keyBackClicked opens the dialog, disables the three menus and
 * schedules checkExitSceneOpen. That check watches isExitSceneOpen and isExitGame, which ExitScene
 * sets as it closes, and either gives the menus back or ends the director.
 */
#include "game/menus/StartScene.h"

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/app/AdsManager.h"
#include "game/app/ButtonsOnScreen.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/app/LaunchSetup.h"
#include "game/app/SceneSwitch.h"
#include "game/app/Screens.h"
#include "game/app/SettingsRules.h"
#include "game/menus/ExitScene.h"

namespace game {

namespace {

// schedule and unschedule find the timer by this key, so both must use the same one.
constexpr const char* kExitCheck = "StartScene::checkExitSceneOpen";

// The sprite sheets whose frames are dropped from the cache when the player quits.
constexpr const char* kAtlases[] = {
    "common/animation1.plist", "common/bubble.plist",  "common/button.plist", "common/character.plist",
    "common/common1.plist",    "common/common2.plist", "common/top.plist",
};

// Scale by (sx, sy), a short wait, back again, forever.
std::shared_ptr<engine::Action> breathe(float seconds, float sx, float sy, float wait)
{
    // ScaleBy multiplies the current scale and its reverse divides it again, so the loop does not
    // drift. The wait comes only at the far end: the title's cycle takes 1.5 + 0.1 + 1.5 = 3.1
    // seconds.
    auto there = engine::ScaleBy::create(seconds, sx, sy);
    return engine::RepeatForever::create(
        engine::Sequence::create(there, engine::DelayTime::create(wait), there->reverse()));
}

const char* toggleFrame(bool on) { return on ? "btn_sound.png" : "btd_sound.png"; }

} // namespace

bool StartScene::init()
{
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    setTouchEnabled(true);
    // This global outlives the scene; a true value left from before would make keyBackClicked
    // ignore the key.
    isExitSceneOpen = false;
    AdsManager::showGiftiz();

    GameContext& context = gameContext();
    prepareLaunch(context);
    if (context.settings) {
        GameSettings s(*context.settings);
        writeStartMenuSettings(s);
    }

    const float w = winSize.width, h = winSize.height;
    const float s = fScaleN * fScaleRetina;
    CommonUtiles::newBgSprite("background/bg_start.png", w / 2, h / 2, this, 0);
    auto title = CommonUtiles::newSprite("background/title.png", 0.5f * w, 0.8f * h, this, 1, true, 1.0f);
    title->runAction(breathe(1.5f, 0.95f, 1.05f, 0.1f));

    auto play =
        newMenuSprite("btn_play.png", "btn_play.png", "btn_play.png", 0.5f * w, 0.54f * h, s, kPlayTag, 1.0f);
    play->runAction(breathe(1.3f, 0.93f, 1.07f, 0.02f));
    play->setPreferredFocus(true);
    playMenu_ = engine::Menu::create(play);
    playMenu_->setPosition(0, 0);
    addChild(playMenu_, 1);

    auto promotion = newMenuSpriteOne("common/corvid_icon.png", "common/corvid_icon.png",
                                      "common/corvid_icon.png", 0.5f * w, 0.54f * h, s, kPromotionTag);
    promotion->runAction(breathe(1.3f, 0.93f, 1.07f, 0.02f));
    promotionMenu_ = engine::Menu::create(promotion);
    // The promotion item has the same coordinates as the play button, so its whole menu is shifted
    // down to keep the two apart.
    promotionMenu_->setPosition(0, -160 * fScaleN);
    addChild(promotionMenu_, 1);

    musicItem_ =
        newMenuSprite(toggleFrame(music), toggleFrame(music), toggleFrame(music), 0, 0, s, kMusicTag);
    soundItem_ = newMenuSprite(toggleFrame(sound_effect), toggleFrame(sound_effect),
                               toggleFrame(sound_effect), 0, 0, s, kSoundTag);
    auto rate = newMenuSpriteOne("common/rate.png", "common/rate.png", "common/rate.png", 0, 0, s, kRateTag);
    auto social = newMenuSpriteOne("common/facebook.png", "common/facebook.png", "common/facebook.png", 0, 0,
                                   s, kSocialTag);
    bottomMenu_ = engine::Menu::create(musicItem_, soundItem_, rate, social);
    // The alignment places the four items, which is why they are created at 0, 0. The icons below
    // read these places and the menu's position, so they must come after both are set.
    bottomMenu_->alignItemsHorizontallyWithPadding(10);
    bottomMenu_->setPosition(0.5f * w, 130 * fScaleN);
    addChild(bottomMenu_, 1);

    // The toggles share their two images; these icons say which is which.
    auto icon = [&](const char* frame, const engine::MenuItemSprite& item) {
        // Item positions count from the menu, but the icons are children of the layer: with the
        // menu at x 240 and an item at -60, the icon goes to 180.
        const engine::Vec2 at = bottomMenu_->position() + item.position();
        CommonUtiles::newSpriteFrame(frame, at.x, at.y, this, 2, false, 1.0f);
    };
    icon("icon_btn_music.png", *musicItem_);
    icon("icon_btn_sound.png", *soundItem_);
    return true;
}

void StartScene::onEnter()
{
    engine::Layer::onEnter();
    AdsManager::showGPlusButton();
}

void StartScene::setToggleImage(engine::MenuItemSprite& item, bool on)
{
    engine::Resources& res = *gameContext().resources;
    auto normal = engine::Sprite::createWithSpriteFrameName(res, toggleFrame(on));
    auto selected = engine::Sprite::createWithSpriteFrameName(res, toggleFrame(on));
    // Both states use the same frame, so the larger size is what shows a press.
    selected->setScale(1.1f);
    item.setNormalImage(normal);
    item.setSelectedImage(selected);
}

void StartScene::backCallBack(engine::MenuItem& sender)
{
    CommonUtiles::playBtnClkSound(5);
    GameContext& context = gameContext();
    switch (sender.tag()) {
    case kPlayTag:
        // Only the first press on play counts; another one during the change of scene would start
        // a second switch.
        if (leaving_) return;
        leaving_ = true;
        AdsManager::hideGPlusButton();
        // LoadingScene reads this when its wait ends, and 1 leads to the level map.
        next_screen = 1;
        if (engine::Director* d = director())
            switchScene(*d, SceneSwitch::StartMenuToLoading, makeScreen(Screen::Loading));
        AdsManager::hideGiftiz();
        break;
    case kMusicTag:
        // The global flips first, and the store, the playback and the picture then follow its new
        // value. A missing store or audio engine skips only its own step.
        music = !music;
        if (context.settings) {
            GameSettings s(*context.settings);
            s.setMusic(music);
            s.flush();
        }
        if (context.audio) {
            if (music) {
                context.audio->resumeBackgroundMusic();
            } else {
                context.audio->pauseBackgroundMusic();
            }
        }
        setToggleImage(*musicItem_, music);
        break;
    case kSoundTag:
        sound_effect = !sound_effect;
        if (context.settings) {
            GameSettings s(*context.settings);
            s.setSoundEffect(sound_effect);
            s.flush();
        }
        setToggleImage(*soundItem_, sound_effect);
        break;
    case kSocialTag: AdsManager::OpenURL(kSocialUrl); break;
    case kPromotionTag: AdsManager::OpenURL(kPromotionUrl); break;
    case kRateTag: AdsManager::OpenURL(kRateUrl); break;
    default: break;
    }
}

std::shared_ptr<engine::Node> StartScene::createExitDialog() { return ExitScene::create(); }

void StartScene::keyBackClicked()
{
    engine::log("StartScene::keyBackClicked");
    if (isExitSceneOpen) return;
    auto dialog = createExitDialog();
    // If no dialog could be built, the flag, the menus and the timer are untouched, so the start
    // menu keeps working and the next back key tries again.
    if (!dialog) return;
    // Must be true before the check runs, because checkExitSceneOpen takes false to mean that the
    // dialog has closed.
    isExitSceneOpen = true;
    dialog->setPosition(0, 0);
    addChild(dialog, kExitDialogZ);
    // ExitScene does not swallow touches, so a tap on it could also press a button underneath if
    // the menus stayed enabled.
    setMenusEnabled(false);
    schedule([this](float dt) { checkExitSceneOpen(dt); }, kExitCheck);
}

void StartScene::setMenusEnabled(bool enabled)
{
    bottomMenu_->setEnabled(enabled);
    promotionMenu_->setEnabled(enabled);
    playMenu_->setEnabled(enabled);
}

void StartScene::checkExitSceneOpen(float)
{
    // While the dialog is up nothing happens. No and More games leave both globals false, so only
    // the menus come back; Yes leaves isExitGame true and goes on to quit.
    if (isExitSceneOpen) return;
    setMenusEnabled(true);
    if (!isExitGame) return;
    engine::log("StartScene::checkExitSceneOpen isExitGame == true");
    // Stopping the timer first keeps the quit steps from running again on a later frame.
    unschedule(kExitCheck);
    if (engine::Resources* res = gameContext().resources)
        for (const char* atlas : kAtlases) res->spriteFrames().removeSpriteFramesFromFile(atlas);
    AdsManager::showLocalNotification();
    if (engine::Director* d = director()) d->end();
}

void StartScene::writeState(nlohmann::json& out) const
{
    out["scene"] = "StartScene";
    out["music"] = music;
    out["sound_effect"] = sound_effect;
    out["exit_dialog_open"] = isExitSceneOpen;
    out["buttons"] = namedButtonsOnScreen(*this, {{kPlayTag, "play"},
                                                  {kPromotionTag, "promotion"},
                                                  {kMusicTag, "music"},
                                                  {kSoundTag, "sound"},
                                                  {kRateTag, "rate"},
                                                  {kSocialTag, "social"}});
    // Stays null unless a child is an ExitScene, so the key is present either way.
    out["exit_dialog"] = nullptr;
    for (const auto& child : children()) {
        if (const auto* exit = dynamic_cast<const ExitScene*>(child.get())) {
            out["exit_dialog"] = {{"yes", centreOnScreen(*exit->yes())},
                                  {"no", centreOnScreen(*exit->no())},
                                  {"more_games", centreOnScreen(*exit->moreGames())}};
        }
    }
}

} // namespace game
