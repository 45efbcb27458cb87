/*
 * Builds the pause dialog and handles its five buttons, which fall into two groups. Home, restart
 * and resume end the dialog and set a flag that shuts the handler for good, while the music and
 * sound switches flip a global, store it and redraw themselves with the dialog still open. Resume
 * doesn't give play back at once: the dialog first slides out, and the end of that action calls
 * removeNode, which wakes the play scene and then takes the dialog off it.
 */
#include "game/play/GamePauseScene.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/app/AdsManager.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/play/DialogButtons.h"
#include "game/play/GameScene.h"
#include "game/play/PlayExits.h"

namespace game {

bool GamePauseScene::init()
{
    if (!engine::Layer::init()) return false;
    setFocusScope(true); // the keyboard stays in the dialog
    const float W = winSize.width;
    const float H = winSize.height;
    const float n = fScaleN;
    const float s = fScaleN * fScaleRetina;

    CommonUtiles::newBgSprite("background/mask.png", W / 2, H / 2, this, 0);
    auto panel = CommonUtiles::newSprite("background/bg_gameover.png", W / 2, H / 2, this, 2, true, 1.0f);
    // The panel's upper edge is its centre plus half its height: a centre at 400 and a height of
    // 300 give 550, and with n = 1 the cat's lower edge then stands at 485.
    const float panelTop = panel->positionY() + panel->boundingBox().size.height / 2;
    auto cat =
        CommonUtiles::newSpriteFrame("cat_success.png", W / 2, panelTop - 65 * n, this, 1, false, 1.0f);
    cat->setAnchorPoint({0.5f, 0.0f});

    home_ =
        newMenuSprite("btn_home.png", "btn_home.png", "btn_home.png", W / 2 - 120 * n, H / 2, s, kHomeTag);
    restart_ =
        newMenuSprite("btn_restart.png", "btn_restart.png", "btn_restart.png", W / 2, H / 2, s, kRestartTag);
    resume_ =
        newMenuSprite("btn_next.png", "btn_next.png", "btn_next.png", W / 2 + 120 * n, H / 2, s, kResumeTag);
    // The switches start from the current globals, so a dialog opened later shows the state left
    // by the last one.
    music_ = newMenuSprite(switchFrame(music), "", "", W - 140 * n, H - 70 * n, s * 0.8f, kMusicTag);
    sound_ = newMenuSprite(switchFrame(sound_effect), "", "", W - 60 * n, H - 70 * n, s * 0.8f, kSoundTag);
    engine::Resources& res = *gameContext().resources;
    // The icon is a child of the button and not part of its image, so setButtonFrame can swap the
    // circle behind it without touching it. Its position is in the button's own space and needs no
    // window scale.
    auto icon = [&res](engine::MenuItemSprite& button, const char* frame) {
        auto sprite = engine::Sprite::createWithSpriteFrameName(res, frame);
        sprite->setPosition(41.0f, 41.5f);
        button.addChild(sprite, 1);
    };
    icon(*music_, "icon_btn_music.png");
    icon(*sound_, "icon_btn_sound.png");

    resume_->setPreferredFocus(true);
    menu_ = engine::Menu::create(home_, restart_, resume_, music_, sound_);
    menu_->setPosition(0, 0);
    addChild(menu_, 5);
    return true;
}

std::shared_ptr<engine::MenuItemSprite> GamePauseScene::newMenuSprite(const std::string& normal,
                                                                      const std::string&, const std::string&,
                                                                      float x, float y, float scale, int tag)
{
    // The second and third frame names are ignored: the pressed image is made from `normal`. The
    // callback holds a weak pointer, since the dialog owns the button that owns the callback.
    std::weak_ptr<GamePauseScene> weak = std::static_pointer_cast<GamePauseScene>(shared_from_this());
    return dialogButton(
        normal, x, y, scale, tag,
        [weak](engine::MenuItem& sender) {
            if (auto self = weak.lock()) self->backCallBack(sender);
        },
        PressedLook::Grown);
}

engine::MenuItemSprite* GamePauseScene::button(int tag) const
{
    switch (tag) {
    case kHomeTag: return home_.get();
    case kRestartTag: return restart_.get();
    case kResumeTag: return resume_.get();
    case kMusicTag: return music_.get();
    case kSoundTag: return sound_.get();
    default: return nullptr;
    }
}

void GamePauseScene::backCallBack(engine::MenuItem& sender)
{
    // This also blocks the switches and a second resume during the half second in which the dialog
    // slides out.
    if (leaving_) return;
    CommonUtiles::playBtnClkSound(5);
    GameContext& context = gameContext();
    switch (sender.tag()) {
    case kHomeTag:
        leaving_ = true;
        leavePlayForMap(*this);
        break;
    case kRestartTag:
        leaving_ = true;
        restartLevelPlay(*this);
        break;
    case kResumeTag:
        leaving_ = true;
        // Removal is the last step of the sequence, so play stays stopped until the dialog has
        // moved up by a full window height.
        runAction(engine::Sequence::create(
            engine::EaseBackInOut::create(engine::MoveBy::create(0.5f, {0.0f, winSize.height})),
            engine::CallFunc::create([this] { removeNode(); })));
        break;
    case kMusicTag:
        music = !music;
        // With no store the switch still works, but its state isn't saved.
        if (context.settings) {
            GameSettings settings(*context.settings);
            settings.setMusic(music);
            settings.flush();
        }
        if (context.audio) {
            // The music is paused and not stopped, so switching it on again can carry on with the
            // same track.
            if (music) {
                context.audio->resumeBackgroundMusic();
            } else {
                context.audio->pauseBackgroundMusic();
            }
        }
        setButtonFrame(*music_, switchFrame(music), PressedLook::Grown);
        break;
    case kSoundTag:
        sound_effect = !sound_effect;
        if (context.settings) {
            GameSettings settings(*context.settings);
            settings.setSoundEffect(sound_effect);
            settings.flush();
        }
        setButtonFrame(*sound_, switchFrame(sound_effect), PressedLook::Grown);
        break;
    default: break;
    }
}

void GamePauseScene::removeNode()
{
    AdsManager::hideAddMob();
    auto keep = shared_from_this(); // the scene forgets its dialog in setMenuEnabled
    // A dialog that was given no scene has nothing to wake and is just removed.
    if (scene_) scene_->resumeFromPause();
    removeFromParent();
}

} // namespace game
