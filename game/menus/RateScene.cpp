/*
 * Puts a panel with three answers over its parent and records that the question is settled. Each
 * button calls a member function through a weak pointer. Rating now only saves the flag, later
 * only removes the layer, and never does both.
 */
#include "game/menus/RateScene.h"

#include <nlohmann/json.hpp>

#include "engine/render/Sprite.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/store/SettingsStore.h"
#include "game/app/AdsManager.h"
#include "game/app/ButtonsOnScreen.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/app/MenuButtons.h"

namespace game {

bool RateScene::init()
{
    if (!engine::Layer::init()) return false;
    setFocusScope(true); // the keyboard stays in the dialog
    const float w = winSize.width, h = winSize.height;
    panel_ = CommonUtiles::newSprite("rateme/rate-panel.png", w / 2, h / 2, this, kZ, true, 1.0f);

    // The answers live in the panel's own points, so they scale with it.
    std::weak_ptr<RateScene> weak = std::static_pointer_cast<RateScene>(shared_from_this());
    const auto answer = [&](const char* file, float y, int tag, void (RateScene::*act)()) {
        return makeMenuButton(
            ButtonSource::ImageFile, file, file, file, 190, y, 1.0f, tag,
            [weak, act](engine::MenuItem&) {
                // The lock keeps the layer alive while the answer runs, because onRateLater and
                // onRateCancel remove it from its parent. If the layer is already gone, the press
                // does nothing.
                if (auto self = weak.lock()) ((*self).*act)();
            },
            1.02f);
    };
    menu_ = engine::Menu::create(answer("rateme/ratenow.png", 190, kRateNowTag, &RateScene::onRateNow),
                                 answer("rateme/remind-me.png", 120, kLaterTag, &RateScene::onRateLater),
                                 answer("rateme/dontaskagain.png", 50, kNeverTag, &RateScene::onRateCancel));
    // With the menu at the panel's origin, the buttons' coordinates are the panel's own.
    menu_->setPosition(0, 0);
    panel_->addChild(menu_, kMenuZ);
    setTouchEnabled(true);
    return true;
}

engine::MenuItemSprite* RateScene::button(int tag) const
{
    // Null before init has built the menu; the cast also turns a child of another type into null.
    return menu_ ? dynamic_cast<engine::MenuItemSprite*>(menu_->getChildByTag(tag)) : nullptr;
}

void RateScene::saveRated()
{
    // Without a settings store nothing is saved, and the calling answer carries on as usual.
    if (engine::SettingsStore* store = gameContext().settings) {
        GameSettings s(*store);
        s.setIsRated(true);
        s.flush();
    }
}

void RateScene::onRateNow()
{
    AdsManager::onRate();
    saveRated();
}

void RateScene::onRateLater() { removeFromParent(true); }

void RateScene::onRateCancel()
{
    saveRated();
    removeFromParent(true);
}

} // namespace game

namespace game {

void RateScene::writeState(nlohmann::json& out) const
{
    out.update(
        namedButtonsOnScreen(*this, {{kRateNowTag, "rate_now"}, {kLaterTag, "later"}, {kNeverTag, "never"}}));
}

} // namespace game
