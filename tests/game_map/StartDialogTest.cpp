// The start dialog: the level it stores, which items are open, buying and giving back an
// item (coins, counts and the daily mission), the carousel's arrows and snap, and Start
// leading through the loading screen into level play.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Touch.h"
#include "game/app/Globals.h"
#include "game/characters/Character.h"
#include "game/map/PreGameItems.h"
#include "game/map/SelectLevelScene.h"
#include "game/map/ShopDialog.h"
#include "game/map/StartDialog.h"
#include "tests/game_map/FlowScreen.h"

namespace {

using flowtest::FlowScreen;
using game::PreGameItems;
using game::Screen;
using game::SelectLevelScene;
using game::StartDialog;

// Each case builds its own map and opens a start dialog on it through showStartView, as play does.
// The map and dialog pointers are fetched once, in the constructor, and not refreshed, so after an
// action that takes the dialog away a case must look through the map instead of through `dialog`.
struct Dialog {
    FlowScreen f;
    SelectLevelScene* map = nullptr;
    StartDialog* dialog = nullptr;

    // The prepared settings go in with the screen's construction, before the dialog is opened. The
    // day counts as spun already, because a waiting free spin would open the prize wheel on the
    // map.
    explicit Dialog(int level, const FlowScreen::Prepare& prepare = {})
        : f(Screen::LevelMap, FlowScreen::onSpunDay(prepare))
    {
        map = f.layer<SelectLevelScene>();
        map->lockMap(true); // as a level button or the next-level walk does first
        map->showStartView(level);
        dialog = map->startDialog();
        f.h.runSeconds(0.5); // grown in
    }
    void pressItem(int n) { FlowScreen::press(dialog->itemButton(n)); }
};

TEST(StartDialog, StoresTheLevelItOpensForWithinTheLevels)
{
    // 130 is the last level and 200 lies beyond it: both the stored level and the dialog's own are
    // then min(200, 130) = 130.
    for (int level : {1, 57, 130, 200}) {
        Dialog d(level);
        EXPECT_EQ(d.f.settings().currentLevel(), std::min(level, 130));
        EXPECT_EQ(d.dialog->level(), std::min(level, 130));
        EXPECT_EQ(d.map->dialogState(), SelectLevelScene::kStartDialogOpen);
    }
}

TEST(StartDialog, ItemsOpenWithTheLevelsCompleted)
{
    struct Case {
        int completed;
        int open;
    };
    // 26 and 27 sit on either side of the step that opens the seventh and last item.
    for (const Case& c : {Case{0, 1}, Case{2, 2}, Case{26, 6}, Case{27, 7}}) {
        Dialog d(1, [&](game::GameSettings& s) { s.setCompleteLevel(c.completed); });
        int open = 0;
        for (int n = 1; n <= 7; ++n) {
            // This only shows that the buttons agree with isOpen; the count compared after the
            // loop ties the rule itself to fixed numbers.
            EXPECT_EQ(d.dialog->itemButton(n)->isEnabled(), PreGameItems::isOpen(n, c.completed));
            if (d.dialog->itemButton(n)->isEnabled()) ++open;
        }
        EXPECT_EQ(open, c.open) << c.completed;
    }
}

TEST(StartDialog, AnItemIsPaidAtOnceOrTheShopIsOfferedInstead)
{
    {
        // Exactly the price is enough here: 109 - 109 leaves 0. The wheel differs, since it asks
        // for more coins than its price.
        Dialog d(1, [](game::GameSettings& s) { s.setCoin(109); });
        d.pressItem(1);
        EXPECT_EQ(d.f.settings().coin(), 0);
        EXPECT_EQ(d.f.settings().itemCount(1), 1);
        EXPECT_EQ(d.map->coinLabel()->getString(), "0");
        auto* item = d.dialog->itemButton(1);
        EXPECT_EQ(item->userObject(), StartDialog::kChosen);
        EXPECT_TRUE(item->getChildByTag(StartDialog::kItemCheckTag)->isVisible());
        EXPECT_FALSE(item->getChildByTag(StartDialog::kItemPriceTag)->isVisible());
    }
    {
        // One coin short of item 1's price, so neither the coins nor the count may change.
        Dialog d(1, [](game::GameSettings& s) { s.setCoin(108); });
        d.pressItem(1);
        EXPECT_EQ(d.f.settings().coin(), 108);
        EXPECT_EQ(d.f.settings().itemCount(1), 0);
        // The dialog is gone at once and the shop opens on its free coins.
        EXPECT_EQ(d.map->getChildByTag(StartDialog::kTag), nullptr);
        EXPECT_EQ(d.map->dialogState(), SelectLevelScene::kShopFreeCoins);
        ASSERT_NE(d.map->shop(), nullptr);
        EXPECT_TRUE(d.map->shop()->freeCoinPage());
        EXPECT_FALSE(d.map->levelMenu()->isEnabled());
    }
}

TEST(StartDialog, GivingAnItemBackUndoesThePurchaseAndItsMissionStep)
{
    // Ten completed levels open items 3 and 4. Starting from two of item 3 shows that giving back
    // removes just the one bought, 3 back to 2, and does not clear the count.
    Dialog d(1, [](game::GameSettings& s) {
        s.setCompleteLevel(10);
        s.setCoin(500);
        s.setItemCount(3, 2);
    });
    auto s = d.f.settings();
    // With a single step left, one purchase finishes mission 2, so giving back has to undo the
    // done state as well as the step.
    ASSERT_EQ(s.dailyMissionComplete(2), 1); // after the day's reset
    d.pressItem(3);
    EXPECT_EQ(s.coin(), 500 - 119);
    EXPECT_EQ(s.itemCount(3), 3);
    EXPECT_EQ(s.dailyMissionComplete(2), 0);
    EXPECT_EQ(s.dailyMission(2), 1); // done: its reward waits
    // A second press on a chosen item gives it back at its full price: 381 + 119 = 500.
    d.pressItem(3);
    EXPECT_EQ(s.coin(), 500);
    EXPECT_EQ(s.itemCount(3), 2);
    EXPECT_EQ(s.dailyMissionComplete(2), 1);
    EXPECT_EQ(s.dailyMission(2), 0);
    // Closing keeps what was bought.
    d.pressItem(4);
    FlowScreen::press(d.dialog->closeButton());
    EXPECT_EQ(s.itemCount(4), 1);
    // Item 4 costs 119 too. Closing refunds nothing, so 381 coins remain.
    EXPECT_EQ(s.coin(), 500 - 119);
}

TEST(StartDialog, ArrowsStopAtTheFirstAndTheLastCat)
{
    {
        Dialog d(1);
        EXPECT_FALSE(d.dialog->leftArrow()->isVisible());
        EXPECT_TRUE(d.dialog->rightArrow()->isVisible());
        // At the first cat a left click must change nothing, even when called directly while its
        // arrow is hidden.
        d.dialog->startLeftClick();
        EXPECT_EQ(d.f.settings().characterId(), 0);
        const float x = d.dialog->cat(1)->positionX();
        d.dialog->startRightClick();
        d.f.h.runSeconds(0.6);
        EXPECT_EQ(d.f.settings().characterId(), 1);
        // Neighbouring cats stand 0.85 of the carousel's width apart. The stored id counts from 0
        // and cat() from 1, so id 1 puts cat 2 in the slot.
        EXPECT_NEAR(d.dialog->cat(1)->positionX(), x - 0.85f * d.dialog->carouselWidth(), 0.01f);
        EXPECT_NEAR(d.dialog->cat(2)->positionX(), d.dialog->slotX(), 0.01f);
        EXPECT_TRUE(d.dialog->leftArrow()->isVisible());
    }
    {
        Dialog d(1, [](game::GameSettings& s) { s.setCharacterId(4); });
        EXPECT_TRUE(d.dialog->leftArrow()->isVisible());
        EXPECT_FALSE(d.dialog->rightArrow()->isVisible());
        EXPECT_NEAR(d.dialog->cat(5)->positionX(), d.dialog->slotX(), 0.01f);
        d.dialog->startRightClick();
        EXPECT_EQ(d.f.settings().characterId(), 4);
    }
}

TEST(StartDialog, ADragSnapsToTheNearestCat)
{
    Dialog d(1);
    const float cw = d.dialog->carouselWidth();
    if (cw <= 0) GTEST_SKIP() << "the baked art has no carousel window (background/play_mask.png)";
    // Above the upper row of items, which reaches into the carousel's lower part.
    const float y = winSize.height / 2 + 0.4f * d.dialog->carouselHeight();
    // The finger travels 0.6 * 0.85 = 0.51 of the width, from 0.3 right of the centre to 0.21 left
    // of it, so the whole stroke stays within half a width of the centre.
    const float x0 = winSize.width / 2 + 0.3f * cw;
    // Drag left by 0.6 of a cat's spacing: the second cat is nearest the slot.
    d.f.h.touchDown(x0, y);
    const int steps = 6;
    for (int i = 1; i <= steps; ++i) {
        d.f.h.runFrames(1);
        d.f.h.touchMove(x0 - 0.6f * 0.85f * cw * float(i) / steps, y);
    }
    d.f.h.touchUp(x0 - 0.6f * 0.85f * cw, y);
    d.f.h.runSeconds(0.3);
    EXPECT_EQ(d.f.settings().characterId(), 1);
    EXPECT_NEAR(d.dialog->cat(2)->positionX(), d.dialog->slotX(), 0.01f);
    EXPECT_TRUE(d.dialog->leftArrow()->isVisible());
    EXPECT_TRUE(d.dialog->rightArrow()->isVisible());
}

TEST(StartDialog, StartingWithALockedOrUnboughtCatDoesNothing)
{
    // First the cat is locked, then unlocked but still not bought; Start must refuse both.
    for (bool unlocked : {false, true}) {
        Dialog d(3, [&](game::GameSettings& s) {
            // Both calls mean the same cat: the id counts from 0, the unlock key from 1.
            s.setCharacterId(1);
            if (unlocked) s.setCharacterUnlocked(2, true);
        });
        EXPECT_EQ(d.dialog->cat(2)->isUnlocked(), unlocked);
        FlowScreen::press(d.dialog->startButton());
        // Time for a wrongly started scene change to show itself.
        d.f.h.runSeconds(0.5);
        EXPECT_EQ(d.f.sceneName(), "SelectLevelScene") << unlocked;
        EXPECT_TRUE(d.dialog->startButton()->isEnabled());
    }
}

TEST(StartDialog, StartLeadsThroughTheLoadingScreenIntoLevelPlay)
{
    Dialog d(2, [](game::GameSettings& s) { s.setCompleteLevel(3); });
    // This purchase has to succeed: a refused one would replace the dialog with the shop, and
    // Start could not be pressed.
    d.pressItem(2);
    FlowScreen::press(d.dialog->startButton());
    // Start is switched off in the same press, before the scene changes, so a second press cannot
    // start the level again.
    EXPECT_FALSE(d.dialog->startButton()->isEnabled());
    EXPECT_EQ(next_screen, 2);
    EXPECT_TRUE(d.f.runUntil("LoadingScene", 1));
    EXPECT_TRUE(d.f.runUntil("GameScene", 4));
    const auto state = d.f.state();
    EXPECT_EQ(state["level"], 2);
}

} // namespace
