// The item pad of level play used with touches: the unlock rule on the buttons, a board
// tool dragged onto a ball, an item ball loaded, the item shop with its packages paid
// through the coin counter, and what --dump-state says about the items.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/LabelBMFont.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/play/ItemBuyDialog.h"
#include "game/play/rules/Items.h"
#include "tests/game_play/PlayScreen.h"

namespace playtest {
namespace {

// Each call parses a fresh JSON text, so the result is a snapshot: a stored one does not follow
// later play and has to be taken again after every step.
nlohmann::json dump(PlayScreen& s) { return nlohmann::json::parse(game::playStateJson(s.h.director())); }

// ASSERT_NE returns from this helper only, so after a null button the test records a failure but
// its next lines still run. The extra frame lets the tap take effect before the caller looks.
void tap(PlayScreen& s, engine::Node* button)
{
    ASSERT_NE(button, nullptr);
    s.h.tap(fizztest::Harness::centreOf(*button));
    s.h.runFrames(1);
}

// Entry k - 1 of counts belongs to item k, so {0, 2, 0, ...} gives two uses of item 2. The lambda
// copies its arguments because PlayScreen calls it after this function has returned, and before
// the scene is launched.
PlayScreen::Prepare owning(std::array<int, 7> counts, int completed, int coins = 200)
{
    return [=](game::GameSettings& settings) {
        settings.setCompleteLevel(completed);
        settings.setCoin(coins);
        for (int k = 1; k <= 7; ++k) settings.setItemCount(k, counts[k - 1]);
    };
}

TEST(ItemPad, ButtonsFollowTheUnlockRule)
{
    // With level 5 completed and nothing owned, items 1 to 3 are open and 4 to 6 locked. Item 7 is
    // open through its three uses alone.
    PlayScreen s(1, owning({0, 0, 0, 0, 0, 0, 3}, 5));
    ASSERT_TRUE(s.startPlay());
    for (int k = 1; k <= 7; ++k) {
        const bool open = k <= 3 || k == 7; // item 7 is owned
        EXPECT_EQ(s.scene->hud().itemEnabled(k), open) << k;
        EXPECT_EQ(s.scene->hud().itemLock(k)->isVisible(), !open) << k;
    }
}

TEST(ItemPad, TheHammerDraggedOntoABallRemovesItAndIsSpent)
{
    PlayScreen s(1, owning({0, 2, 0, 0, 0, 0, 0}, 10));
    ASSERT_TRUE(s.startPlay());
    tap(s, s.scene->hud().itemButton(2));
    EXPECT_EQ(dump(s)["selected_item"], 2);
    EXPECT_FALSE(s.scene->hud().itemEnabled(2));

    // The lowest ball of the layout that is on screen.
    int target = -1;
    // Cells are numbered row by row from the top, so counting down from the last cell meets the
    // lowest ball first.
    for (int c = Board::kCells - 1; c >= 0 && target < 0; --c)
        if (s.board().logical(c) > 0 && s.rules().onScreenBelowTop(c)) target = c;
    ASSERT_GE(target, 0);
    const Vec2 at = s.rules().cellCentre(target);
    // The finger lands at a fixed point and only then moves to the ball, so the tool has to take
    // its target from the move.
    s.h.touchDown(240.0f, 600.0f);
    s.h.runFrames(1);
    s.h.touchMove(at.x, at.y);
    s.h.runFrames(1);
    ASSERT_NE(s.scene->itemTools().cursor(), nullptr);
    EXPECT_EQ(s.scene->itemTools().highlightCount(), 1);
    s.h.touchUp(at.x, at.y);
    s.h.runSeconds(1.5);

    EXPECT_EQ(s.board().logical(target), 0);
    EXPECT_EQ(s.ball(target), nullptr);
    EXPECT_EQ(s.scene->itemTools().cursor(), nullptr);
    EXPECT_EQ(s.scene->itemTools().highlightCount(), 0);
    EXPECT_EQ(s.scene->itemCount(2), 1);
    // A new GameSettings over the same store shows that the spent use was saved, not just counted
    // in the scene: 2 - 1 = 1.
    EXPECT_EQ(game::GameSettings(*s.h.settings()).itemCount(2), 1);
    EXPECT_EQ(s.scene->hud().itemCountLabel(2)->getString(), "1");
    EXPECT_TRUE(s.scene->hud().itemEnabled(2));
    const nlohmann::json state = dump(s);
    EXPECT_TRUE(state["selected_item"].is_null());
    // The dumped array starts at 0, so item 2 is at index 1.
    EXPECT_EQ(state["item_counts"][1], 1);
}

TEST(ItemPad, LoadingAnItemBallShowsItInTheShooter)
{
    PlayScreen s(1, owning({1, 0, 2, 0, 0, 0, 0}, 10));
    ASSERT_TRUE(s.startPlay());
    tap(s, s.scene->hud().itemButton(3));
    // The second tap must not undo the first: the dump below expects item 3 still loaded together
    // with the aiming guide.
    tap(s, s.scene->hud().itemButton(1));
    s.h.runFrames(10);
    const nlohmann::json state = dump(s);
    EXPECT_EQ(state["loaded_item"], 3);
    EXPECT_EQ(state["loaded_code"], 33);
    EXPECT_EQ(state["aiming_guide"], true);
    EXPECT_EQ(state["item_counts"][2], 1);
    EXPECT_TRUE(s.scene->hud().guideMark()->isVisible());
}

TEST(ItemPad, AHammeredCoinBallPaysThreeCoinsOnce)
{
    PlayScreen s(7, owning({0, 2, 0, 0, 0, 0, 0}, 10));
    ASSERT_TRUE(s.startPlay());
    int coin = -1;
    // The same search from the bottom, limited to balls of code 16 whose centre lies above the
    // dead line; y grows upwards.
    for (int c = Board::kCells - 1; c >= 0 && coin < 0; --c)
        if (s.board().logical(c) == 16 && s.rules().onScreenBelowTop(c) &&
            s.rules().cellCentre(c).y > s.board().geometry().deadLineY)
            coin = c;
    ASSERT_GE(coin, 0) << "no coin ball on screen";
    const int before = s.scene->coins();
    tap(s, s.scene->hud().itemButton(2));
    const Vec2 at = s.rules().cellCentre(coin);
    s.h.touchDown(240.0f, 600.0f);
    s.h.runFrames(1);
    // Move and lift come without a frame between them, so the lift has to act on a position no
    // frame has yet processed.
    s.h.touchMove(at.x, at.y);
    s.h.touchUp(at.x, at.y);
    s.h.runSeconds(3.0); // the swing, the strike and the coin's flight to the counter
    EXPECT_EQ(s.board().logical(coin), 0);
    // The exact sum proves a single payment: from 200 coins it must be 203, while paying twice
    // would give 206.
    EXPECT_EQ(s.scene->coins(), before + 3);
    EXPECT_EQ(game::GameSettings(*s.h.settings()).coin(), before + 3);
}

// One purchase attempt: the coins held at the start, then the coins and uses of item 6 expected
// after it. The name becomes part of the test's name.
struct BuyCase {
    const char* name;
    int coins;
    int coinsAfter;
    int countAfter;
};

class ItemShopDialog : public testing::TestWithParam<BuyCase> {};

TEST_P(ItemShopDialog, APackageIsBoughtOnlyWhenTheCoinsCoverItsPrice)
{
    const BuyCase& c = GetParam();
    // Level 30 completed unlocks item 6 while its count stays 0, the state in which a tap opens
    // the shop instead of selecting the item.
    PlayScreen s(1, owning({0, 0, 0, 0, 0, 0, 0}, 30, c.coins));
    ASSERT_TRUE(s.startPlay());
    tap(s, s.scene->hud().itemButton(6)); // none owned: the shop opens
    s.h.runSeconds(0.4);
    auto* dialog = dynamic_cast<game::ItemBuyDialog*>(s.scene->buyDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->item(), 6);
    EXPECT_EQ(dump(s)["scene"], "ItemBuyDialog");
    EXPECT_FALSE(s.scene->hud().itemEnabled(1)); // the menus wait for the dialog

    // Packages are indexed from 0. With 2209 coins the purchase leaves 0 coins and 50 uses; with
    // 2208 both values stay as they were.
    tap(s, dialog->packageButton(3)); // 50 uses for 2209
    EXPECT_EQ(s.scene->coins(), c.coinsAfter);
    EXPECT_EQ(s.scene->itemCount(6), c.countAfter);
    game::GameSettings settings(*s.h.settings());
    EXPECT_EQ(settings.itemCount(6), c.countAfter);
    EXPECT_EQ(settings.coin(), c.coinsAfter);
    // This also guards the next tap, which uses the dialog pointer again and needs the dialog to
    // be still there.
    ASSERT_NE(s.scene->buyDialog(), nullptr); // it stays open for more

    tap(s, dialog->closeButton());
    EXPECT_EQ(s.scene->buyDialog(), nullptr);
    EXPECT_TRUE(s.scene->hud().itemEnabled(1));
    EXPECT_EQ(dump(s)["scene"], "GameScene");
}

// Four-digit prices are about as wide as a card's band: each must keep clear of its coin
// and stay inside the card, for every item's widest packages.
TEST(ItemShopDialogLayout, EveryPriceKeepsClearOfItsCoinInsideItsCard)
{
    // No coins are needed because nothing is bought; what matters is that all seven items are
    // unlocked and unowned, so each tap opens the shop.
    PlayScreen s(1, owning({0, 0, 0, 0, 0, 0, 0}, 30, 0));
    ASSERT_TRUE(s.startPlay());
    for (int item = 1; item <= 7; ++item) {
        SCOPED_TRACE(item);
        tap(s, s.scene->hud().itemButton(item));
        s.h.runSeconds(0.4);
        auto* dialog = dynamic_cast<game::ItemBuyDialog*>(s.scene->buyDialog());
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; i < game::ItemShop::kPackages; ++i) {
            SCOPED_TRACE(i);
            engine::MenuItemSprite* card = dialog->packageButton(i);
            const std::string price = std::to_string(game::ItemShop::price(item, i));
            const engine::Node* coin = nullptr;
            const engine::Node* label = nullptr;
            for (const auto& child : card->children()) {
                const auto* text = dynamic_cast<const engine::LabelBMFont*>(child.get());
                // The coin is recognised only as the child that is not a LabelBMFont, and the last
                // such child wins. Another plain sprite on the card could be mistaken for it.
                if (!text) coin = child.get();
                else if (text->getString() == price) label = text;
            }
            ASSERT_NE(coin, nullptr);
            ASSERT_NE(label, nullptr);
            // Both nodes are direct children of the card, so their boxes share its coordinates and
            // can be compared with each other, with 0 and with the card's width.
            const engine::Rect c = coin->boundingBox(), p = label->boundingBox();
            const float w = card->contentSize().width;
            EXPECT_LT(c.origin.x + c.size.width, p.origin.x) << price << " touches its coin";
            EXPECT_GT(c.origin.x, 0.0f);
            EXPECT_LT(p.origin.x + p.size.width, w) << price << " runs out of its card";
        }
        // The item buttons are disabled while the dialog is open, so it must be closed before the
        // next item can be tapped.
        tap(s, dialog->closeButton());
        ASSERT_EQ(s.scene->buyDialog(), nullptr);
    }
}

// The two cases sit on either side of the price, so a comparison that is off by one coin fails one
// of them. GoogleTest needs the generated names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Prices, ItemShopDialog,
                         testing::Values(BuyCase{"ExactlyThePrice", 2209, 0, 50},
                                         BuyCase{"OneCoinShort", 2208, 2208, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace playtest
