// GameScene: the item pad and the item shop. The rules (Items) decide what a press does;
// the scene shows it, saves the counts and spends the coins of a purchase.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/store/SettingsStore.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/SettingsRules.h"
#include "game/play/GameScene.h"
#include "game/play/ItemBuyDialog.h"

namespace game {

// A press is ignored unless a game is in play. The rules take the press first and mirrorEvents
// runs after them, since the pad is redrawn from events and not from here.
void GameScene::pressItem(int item)
{
    if (!playing()) return;
    items_->press(*rules_, item);
    mirrorEvents();
}

// Items are numbered 1 to 7 and kept at index item - 1; other numbers are dropped. The count is
// clamped once, so that memory, pad and store agree: -2 becomes 0 in all three. Without a store it
// is only kept in memory and shown.
void GameScene::setBottomItemCount(int item, int n)
{
    if (item < 1 || item > 7) return;
    const int count = std::clamp(n, 0, ItemShop::kMaxCount);
    itemCounts_[item - 1] = count;
    hud_->setItemCount(item, count, items_->enabled(item));
    if (engine::SettingsStore* store = gameContext().settings) {
        GameSettings settings(*store);
        settings.setItemCount(item, count);
        settings.flush();
    }
}

// Takes back what ItemSelected did: the icon is deselected, and the enabled look is asked from the
// rules again. The lock shows exactly when the item is not enabled.
void GameScene::setBottomItemState(int item)
{
    hud_->setItemIconSelected(item, false);
    hud_->setItemEnabled(item, items_->enabled(item));
    if (engine::Node* lock = hud_->itemLock(item)) lock->setVisible(!items_->enabled(item));
}

engine::Node* GameScene::buyDialog() const { return getChildByTag(ItemBuyDialog::kTag); }

void GameScene::showBottomBuyItemDlg(int item)
{
    // An offer that comes while a dialog is open is dropped, so a second one never covers the
    // first.
    if (item < 1 || item > 7 || buyDialog()) return;
    setMenuEnabled(false);
    ItemBuyDialog::open(*this, item, hud_->bottomBarTop(), buttonPress());
}

void GameScene::closeBottomBuyItemDlg()
{
    engine::Node* dialog = buyDialog();
    // With no dialog open the menu is left as it is; only a real close enables it again.
    if (!dialog) return;
    removeChild(dialog);
    setMenuEnabled(true);
}

// The item comes from the open dialog, so a package press without one buys nothing. The new count
// is not written here: it reaches the pad and the store when an ItemCount event passes through
// mirrorItemEvent.
void GameScene::buyItemPackage(int package)
{
    const auto* dialog = dynamic_cast<const ItemBuyDialog*>(buyDialog());
    if (!dialog) return;
    const int item = dialog->item();
    const int price = ItemShop::price(item, package);
    // A price of 0 or less marks a package that can't be bought. Having exactly the price is
    // enough: 100 coins for a price of 100 leaves 0.
    if (price <= 0 || coins() < price) return; // nothing is bought
    setCoinValue(coins() - price);
    items_->addCount(*rules_, item, ItemShop::amount(package));
    mirrorEvents();
}

// Returns true for the item events handled here, even when there was nothing to draw, and false
// for other kinds.
bool GameScene::mirrorItemEvent(const PlayEvent& e)
{
    using K = PlayEventKind;
    switch (e.kind) {
    case K::ItemCount: setBottomItemCount(e.item(), e.value); return true;
    case K::ItemBuyOffer: showBottomBuyItemDlg(e.item()); return true;
    case K::ItemSelected:
        // The selected item stays disabled until ItemReset runs setBottomItemState.
        hud_->setItemEnabled(e.item(), false);
        hud_->setItemIconSelected(e.item(), true);
        return true;
    case K::ItemReset: setBottomItemState(e.item()); return true;
    case K::ItemSpread:
        if (engine::Node* button = hud_->itemButton(e.item()))
            ballEffects_->showSpreadEffect2(button->position(), 0.8f, 1.0f);
        return true;
    case K::ItemUsed:
        // Daily mission 0 counts the items used (in levels: a challenge run counts for none).
        if (engine::SettingsStore* store = gameContext().settings; store && level_ >= 1) {
            GameSettings settings(*store);
            advanceDailyMission(settings, 0);
            settings.flush();
        }
        return true;
    case K::PowerGlowHidden: hud_->showPowerGlow(false); return true;
    case K::AimingGuideOn: hud_->showGuideMark(); return true;
    default: return false;
    }
}

} // namespace game
