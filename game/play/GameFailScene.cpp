/*
 * Lays out the fail dialog around its panel and sends both buttons through one handler. The level
 * is read from the store once, during init, and then decides both the picture on the second button
 * and where that button leads. The first press that leads away sets a flag that makes the handler
 * ignore the later ones.
 */
#include "game/play/GameFailScene.h"

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/store/SettingsStore.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/Globals.h"
#include "game/app/SettingsKeys.h"
#include "game/play/DialogButtons.h"
#include "game/play/PlayExits.h"

namespace game {

bool GameFailScene::init()
{
    if (!engine::Layer::init()) return false;
    setFocusScope(true); // the keyboard stays in the dialog
    const float W = winSize.width;
    const float H = winSize.height;
    const float n = fScaleN;
    const float s = fScaleN * fScaleRetina;
    // Without a store the level stays 0, and the second button then leads to the map.
    if (engine::SettingsStore* store = gameContext().settings)
        level_ = store->getIntegerForKey(keys::currentLevelFailDialog.name, keys::currentLevelFailDialog.def);

    CommonUtiles::newBgSprite("background/mask.png", W / 2, H / 2, this, 0);
    auto panel = CommonUtiles::newSprite("background/bg_gameover.png", W / 2, H / 2, this, 2, true, 1.0f);
    const float y = panel->positionY();
    auto cat = CommonUtiles::newSpriteFrame("cat_fail.png", W / 2, y + 58 * n, this, 3, false, 1.0f);
    cat->setAnchorPoint({0.5f, 0.0f});
    CommonUtiles::newSpriteFrame("txt_fail_2.png", W / 2, y + 25 * n, this, 6, false, 1.0f);
    CommonUtiles::newSpriteFrame("txt_fail_1.png", W / 2, y - 30 * n, this, 6, false, 1.0f);

    // The dialog owns its buttons, so a strong pointer in their callback would make a cycle that
    // keeps the dialog alive. The call needs a shared owner to exist before init runs.
    std::weak_ptr<GameFailScene> weak = std::static_pointer_cast<GameFailScene>(shared_from_this());
    auto press = [weak](engine::MenuItem& sender) {
        if (auto self = weak.lock()) self->backCallBack(sender);
    };
    home_ = dialogButton("btn_home.png", W / 2 - 110 * n, y - 90 * n, s, kHomeTag, press, PressedLook::Faded);
    // This test must stay the opposite of `level_ > 0` in backCallBack, or the picture would
    // promise a different exit.
    retry_ = dialogButton(level_ < 1 ? "btn_next.png" : "btn_restart.png", W / 2 + 110 * n, y - 90 * n, s,
                          kRetryTag, press, PressedLook::Faded);
    retry_->setPreferredFocus(true);
    auto menu = engine::Menu::create(home_, retry_);
    menu->setPosition(0, 0);
    addChild(menu, 6);
    return true;
}

void GameFailScene::backCallBack(engine::MenuItem& sender)
{
    if (leaving_) return;
    CommonUtiles::playBtnClkSound(5);
    if (sender.tag() == kRetryTag && level_ > 0) {
        leaving_ = true;
        restartLevelPlay(*this);
    } else if (sender.tag() == kHomeTag || sender.tag() == kRetryTag) {
        leaving_ = true;
        leavePlayForMap(*this);
    }
}

} // namespace game
