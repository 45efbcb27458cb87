/*
 * Puts the free-coin offer on a layer as two separate children, a panel and a menu with the video
 * button, and takes both away again by their tags. Nothing outside the layer keeps track of the
 * pair, so closing needs just the same layer that was passed when opening. The panel's close
 * button doesn't close anything by itself: it calls the callback given at opening, whose owner has
 * to do the closing.
 */
#include "game/play/FreeCoinOffer.h"

#include "engine/base/Log.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/app/AdsManager.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/Globals.h"
#include "game/app/MenuButtons.h"
#include "game/app/PanelPieces.h"
#include "game/play/DialogButtons.h"

namespace game {

std::shared_ptr<FreeCoinOffer> FreeCoinOffer::open(engine::Node& layer, engine::MenuItem::Callback press)
{
    auto offer = engine::Node::create<FreeCoinOffer>(std::move(press));
    if (!offer) return nullptr;
    offer->setPosition(0, 0);
    offer->setAnchorPoint({0.0f, 0.0f});
    layer.addChild(offer, kPlayDialogZ, kTag);

    const engine::Size size = layer.contentSize();
    // The card keeps its size beside the panel at every window size (the panel is scaled
    // by the window; a bare 0.4 left the card half as large at 960 x 1600).
    auto video = makeMenuButton(
        ButtonSource::ImageFile, "common/btn_freeCoin.png", "common/btn_freeCoin_pressed.png",
        "common/btn_freeCoin.png", size.width / 2, size.height / 2, 0.4f * fScaleN * fScaleRetina, kVideoTag,
        [](engine::MenuItem&) { showVideoAd(); }, 1.0f);
    // The video button gets a menu of its own on the layer, not inside the panel, so removing the
    // panel would leave it on screen.
    auto menu = engine::Menu::create(video);
    menu->setPosition(0, 0);
    layer.addChild(menu, kVideoZ, kVideoTag);
    return offer;
}

void FreeCoinOffer::close(engine::Node& layer)
{
    // Both lookups are tested separately, so a second close, or a close with one part already
    // gone, does no harm and removes what is left.
    if (engine::Node* offer = layer.getChildByTag(kTag)) offer->removeFromParent();
    if (engine::Node* video = layer.getChildByTag(kVideoTag)) video->removeFromParent();
}

void FreeCoinOffer::showVideoAd()
{
    engine::log("GameScene::showVideoAd()");
    AdsManager::showUnityAdGameOver();
}

bool FreeCoinOffer::init()
{
    if (!engine::Layer::init()) return false;
    setFocusScope(true); // the keyboard stays in the dialog
    const float W = winSize.width;
    const float H = winSize.height;
    const float n = fScaleN;

    auto panel = CommonUtiles::newSprite("background/dlg_bg.png", W / 2, H / 2, this, 0, true, 1.0f);
    static const PanelPiece kPieces[] = {
        {"top_left_bar_bg.png", 0, 0.5f, 1, -0.45f, 0, false, false},
        {"top_left_bar.png", 0, 0.35f, 1, -0.37f, 1, false, false},
        {"top_right_bar.png", 1, -0.6f, 1, -0.43f, 0, false, false},
        {"bottom_left_bar.png", 0, 0.4f, 0, 0.7f, 0, false, false},
        {"dlg_bottom_frame.png", 0, 0.4f, 0, 0.5f, 0, true, false},
        {"top_left_bar.png", 1, -0.6f, 0, 0.6f, 0, true, true},
        {"dlg_bottom_frame.png", 1, -0.45f, 0, 0.5f, 0, false, false},
    };
    addPanelPieces(*panel, kPieces);

    // The close button is placed from the panel's real box, so it follows the panel's corner at
    // any scale. With a box from x 40, 400 wide, and n = 1, it sits at x = 40 + 400 - 14 = 426.
    const engine::Rect box = panel->boundingBox();
    close_ = dialogButton("btn_dlg_close.png", box.origin.x + box.size.width - 14 * n,
                          box.origin.y + box.size.height - 10 * n, fScaleN * fScaleRetina, kCloseTag, press_,
                          PressedLook::Grown);
    auto menu = engine::Menu::create(close_);
    menu->setPosition(0, 0);
    addChild(menu, 3);
    return true;
}

} // namespace game
