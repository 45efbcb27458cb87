// The map's meta-game dialogs as a player meets them, with the baked art on a headless
// screen: the daily missions (rows, progress, collecting, go and play, the list's drag), the
// prize wheel (opening by itself, paying, the prize, closing mid-turn), the shop (cat
// carousel and purchases, packs, free coins through the desktop's video) and the notice
// that a cat must be bought first.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "engine/render/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/store/NotificationCenter.h"
#include "game/app/AdsManager.h"
#include "game/app/DesktopHost.h"
#include "game/app/Globals.h"
#include "game/characters/Character.h"
#include "game/map/DailyMissionDialog.h"
#include "game/map/DailyMissions.h"
#include "game/map/DialogParts.h"
#include "game/map/PurchaseCatNotice.h"
#include "game/map/SelectLevelScene.h"
#include "game/map/ShopDialog.h"
#include "game/map/SpinMachine.h"
#include "game/map/StartDialog.h"
#include "tests/game_map/FlowScreen.h"

namespace {

using engine::Vec2;
using flowtest::FlowScreen;
using game::DailyMissionDialog;
using game::DailyMissions;
using game::Screen;
using game::SelectLevelScene;
using game::ShopDialog;
using game::SpinMachine;

// The dialogs' art (their list windows and panels) comes with the baker's map dialogs; a
// build whose art has none of it cannot lay the lists out.
class WithDialogArt : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp at the first file that is absent, and gtest then passes over
    // the test body. A test in these fixtures can therefore use the lists and the wheel without
    // checking for their art itself.
    void SetUp() override
    {
        const std::string root = FIZZ_FLOW_TEST_RESOURCES;
        for (const char* file :
             {"/background/daily_mask.png", "/background/dlg_bg_mask.png", "/background/bg_spin.png"})
            if (!std::ifstream(root + file)) GTEST_SKIP() << "the baked art has no " << file;
    }
};
// One empty fixture for each group of tests: it gives the group its name and inherits the check of
// the art.
class MissionsDialog : public WithDialogArt {};
class SpinMachineDialog : public WithDialogArt {};
class ShopTabs : public WithDialogArt {};
class CatNotice : public WithDialogArt {};

// A running level map and the shortcuts the tests share. The scene belongs to the screen `f`;
// `map` only points into it, so it must not be used once a test has left the map. `f` is declared
// first because the constructor's body asks it for the scene.
struct Map {
    FlowScreen f;
    SelectLevelScene* map = nullptr;

    // By default `prepare` is wrapped so that the day's spin counts as used; otherwise the wheel
    // would open by itself and lie over the buttons a test wants to press. Pass false to see the
    // map as it is on a new day.
    explicit Map(const FlowScreen::Prepare& prepare = {}, bool spunToday = true)
        : f(Screen::LevelMap, spunToday ? FlowScreen::onSpunDay(prepare) : prepare, {}, true)
    {
        map = f.layer<SelectLevelScene>();
    }
    // Comes back by value but works on the game's own settings: a set through the temporary, as in
    // `m.s().setCoin(198)`, is seen by the map's next purchase.
    game::GameSettings s() { return f.settings(); }
    // Touches a point of the screen, so whatever lies on top there takes it. Use this to prove
    // that something is covered or missed; `FlowScreen::press` is given the button itself. The
    // extra frame lets the tap take effect before the test looks.
    void tap(Vec2 p)
    {
        f.h.tap(p);
        f.h.runFrames(1);
    }
    // Gives three kinds of answer: "hidden" when there is no visible mark, an empty string for a
    // mark without a number, and otherwise the number of finished missions waiting to be
    // collected. The mark and the label inside it carry the same tag, hence the two lookups with
    // one constant.
    std::string badge()
    {
        f.h.runFrames(1); // the badge follows every frame
        engine::Node* mark = map->dailyMissionButton()->getChildByTag(SelectLevelScene::kBadgeTag);
        if (!mark || !mark->isVisible()) return "hidden";
        return mark->getChildByTag<engine::LabelBMFont>(SelectLevelScene::kBadgeTag)->getString();
    }
    // Half a second lets the dialog finish opening, so that its rows stand still when a test asks
    // where their buttons are.
    DailyMissionDialog* openMissions()
    {
        FlowScreen::press(map->dailyMissionButton());
        f.h.runSeconds(0.5);
        return map->dailyDialog();
    }
    // Takes the button because the map has more than one way into the shop.
    ShopDialog* openShop(engine::MenuItemSprite* button)
    {
        FlowScreen::press(button);
        f.h.runSeconds(0.5);
        return map->shop();
    }
};

// ---- daily missions --------------------------------------------------------------------------

TEST_F(MissionsDialog, AfterTheResetEveryMissionIsListedAtNoStepsWithAGoButton)
{
    Map m;
    DailyMissionDialog* d = m.openMissions();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(m.map->dialogState(), SelectLevelScene::kDailyBonusOpen);
    const auto dump = m.f.state()["daily_dialog"]["rows"];
    // The size is asserted, not just expected, because the loop below indexes all seven rows.
    ASSERT_EQ(dump.size(), 7u);
    const char* progress[7] = {"0 / 2", "0 / 1", "0 / 1", "0 / 1", "0 / 3", "0 / 3", "0 / 2"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(dump[i]["mission"], i);
        EXPECT_EQ(dump[i]["progress"], progress[i]);
        EXPECT_EQ(dump[i]["state"], 0);
    }
    EXPECT_EQ(m.badge(), ""); // the red mark without a number
    EXPECT_FALSE(m.map->levelMenu()->isEnabled());
    FlowScreen::press(d->closeButton());
    // From here `d` may point to a dialog that is gone, so the check looks it up by tag.
    m.f.h.runSeconds(0.4);
    EXPECT_EQ(m.map->getChildByTag(DailyMissionDialog::kTag), nullptr);
    EXPECT_EQ(m.map->dialogState(), SelectLevelScene::kNoDialog);
    EXPECT_TRUE(m.map->levelMenu()->isEnabled());
}

// Mission 1 needs a single step ("0 / 1"), so one purchase finishes it and the badge goes from no
// number to "1". The start dialog is closed before the missions are opened, since both are dialogs
// of the same map.
TEST_F(MissionsDialog, BuyingItemTwoInTheStartDialogCompletesMissionOneAndLightsTheBadge)
{
    Map m([](game::GameSettings& s) { s.setCompleteLevel(5); });
    m.map->showStartView(3);
    m.f.h.runSeconds(0.5);
    FlowScreen::press(m.map->startDialog()->itemButton(2));
    EXPECT_EQ(m.badge(), "1");
    FlowScreen::press(m.map->startDialog()->closeButton());
    m.f.h.runSeconds(0.3);
    m.openMissions();
    const auto rows = m.f.state()["daily_dialog"]["rows"];
    EXPECT_EQ(rows[1]["mission"], 1);
    EXPECT_EQ(rows[1]["state"], DailyMissions::kDone);
}

// Follows one reward through its whole flight. Missions 0 and 6 are done, the first and the last
// row, so that collecting is tried both at the top of the list and at its end.
TEST_F(MissionsDialog, CollectingPaysWhenTheBurstEndsAndTheRowsBelowMoveUp)
{
    Map m([](game::GameSettings& s) {
        s.setDailyMission(0, DailyMissions::kDone);
        s.setDailyMission(6, DailyMissions::kDone);
        // Item 1 starts at its cap, so a reward that adds to it must leave it at 9999 while the
        // coins are still paid.
        s.setItemCount(1, 9999);
    });
    EXPECT_EQ(m.badge(), "2");
    DailyMissionDialog* d = m.openMissions();
    ASSERT_EQ(d->rowCount(), 7);
    // Kept before the tap: once row 0 is taken, index 1 means another mission's row.
    const float secondY = d->row(1)->positionY();
    m.tap(d->rowButtonOnScreen(0));
    EXPECT_TRUE(d->collecting());
    EXPECT_FALSE(m.map->isTouchEnabled()); // no touches while the reward flies
    // Looks shortly before and shortly after the payment: nothing at 2.0 seconds, everything at
    // 4.1. Changing the length of the burst means changing both waits.
    m.f.h.runSeconds(2.0);
    EXPECT_EQ(m.s().coin(), 200); // not yet: it is paid on arrival
    m.f.h.runSeconds(2.1);
    // The game starts with 200 coins and mission 0 pays 19.
    EXPECT_EQ(m.s().coin(), 219);
    EXPECT_EQ(m.s().itemCount(1), 9999); // at its cap
    EXPECT_EQ(m.s().dailyMission(0), DailyMissions::kTaken);
    EXPECT_EQ(m.map->coinLabel()->getString(), "219");
    ASSERT_EQ(d->rowCount(), 6);
    EXPECT_EQ(d->rowMission(0), 1);
    EXPECT_FLOAT_EQ(d->row(0)->positionY(), d->row(0)->positionY());
    // The row that was second is now first and has risen by one place. Rows are spaced 1.05 times
    // their height, and y grows upwards, so the difference is positive.
    EXPECT_NEAR(d->row(0)->positionY() - secondY, 1.05f * (d->row(0)->boundingBox().size.height), 0.01f);
    EXPECT_TRUE(m.map->isTouchEnabled());
    EXPECT_EQ(m.badge(), "1");

    // The last row (mission 6) is collected from wherever the list is.
    DailyMissionDialog* again = m.map->dailyDialog();
    // An index of the rows, not a mission number: with mission 0 gone the six rows hold missions 1
    // to 6, so row 5 is mission 6. Calling the action directly needs no scrolling to bring its
    // button into view.
    again->dailyBonusAction(5);
    m.f.h.runSeconds(4.1);
    EXPECT_EQ(m.s().coin(), 219 + 59);
    EXPECT_EQ(again->rowCount(), 5);
    EXPECT_EQ(again->rowMission(4), 5);
    // Nothing is left to collect, but five missions are still open, so the mark stays without a
    // number. It is hidden only in the test where all seven rewards are taken.
    EXPECT_EQ(m.badge(), "");
}

// Drives the list by keyboard alone. The focus does not press anything itself; it hands out
// touches, which the test must pass to the screen as a player's finger would. Only mission 6 is
// done, in the last row, so it can be collected only after the list has scrolled.
TEST_F(MissionsDialog, TheKeyboardReachesTheRowButtonsTheListShowsScrollsToTheRestAndCollects)
{
    Map m([](game::GameSettings& s) { s.setDailyMission(6, DailyMissions::kDone); });
    DailyMissionDialog* d = m.openMissions();
    ASSERT_EQ(d->rowCount(), 7);
    engine::MenuFocus& focus = m.f.h.director().menuFocus();
    // Plays the focus's touches on the headless screen in the order given, since a drag is a down,
    // its moves and an up.
    const auto deliver = [&](const std::vector<engine::MenuFocus::Touch>& touches) {
        for (const auto& t : touches) {
            if (t.phase == engine::MenuFocus::Touch::Phase::Down) m.f.h.touchDown(t.point.x, t.point.y);
            if (t.phase == engine::MenuFocus::Touch::Phase::Move) m.f.h.touchMove(t.point.x, t.point.y);
            if (t.phase == engine::MenuFocus::Touch::Phase::Up) m.f.h.touchUp(t.point.x, t.point.y);
        }
    };
    // Reads the state anew at each call, because both the focus and the buttons under it move
    // while the list scrolls.
    const auto focusedAt = [&] {
        return engine::Vec2(m.f.state()["keyboard_focus"][0], m.f.state()["keyboard_focus"][1]);
    };
    // The close button and the buttons of the rows the list's mask shows, no others.
    int shown = 0;
    // Counts the buttons whose centre lies in the list's window, which is centred on the screen:
    // at most half its width and half its height away from the middle. Each comparison adds 0 or
    // 1.
    for (int i = 0; i < d->rowCount(); ++i) {
        const Vec2 b = d->rowButtonOnScreen(i);
        shown += std::fabs(b.x - winSize.width / 2) <= d->listWidth() / 2 &&
                 std::fabs(b.y - winSize.height / 2) <= d->listHeight() / 2;
    }
    // Needs at least two rows in view to walk through and at least one out of view, or the
    // scrolling below would not be tested.
    ASSERT_GT(shown, 1);
    ASSERT_LT(shown, 7);
    EXPECT_EQ(focus.pressable().size(), std::size_t(1 + shown));

    // Down goes from the close button through the rows; past the last one shown, the list
    // is dragged up until the last mission's row shows, and its button takes the focus.
    focus.move(engine::MenuFocus::Move::Next); // shows the focus
    // Stops when the focus is within one unit of the last row's button. The limit of 16 keys turns
    // a focus that is stuck into a failed assertion instead of an endless loop.
    for (int key = 0; key < 16 && (focusedAt() - d->rowButtonOnScreen(6)).length() > 1; ++key) {
        focus.move(engine::MenuFocus::Move::Down);
        // A key that has to scroll starts a drag spread over several frames. Each step is
        // delivered and followed by a frame, so the list moves before the next step is worked out.
        while (focus.dragging()) {
            deliver(focus.step());
            m.f.h.runFrames(1);
        }
        m.f.h.runSeconds(0.5); // the list settles
    }
    ASSERT_NEAR((focusedAt() - d->rowButtonOnScreen(6)).length(), 0, 1) << "the last row was never reached";
    // Enter there is a tap on that row's button: the done mission pays.
    deliver(focus.press());
    EXPECT_TRUE(d->collecting());
    m.f.h.runSeconds(4.1);
    EXPECT_EQ(m.s().dailyMission(6), DailyMissions::kTaken);
    EXPECT_EQ(m.s().coin(), 200 + 59);
}

// With level 8 complete the frontier is level 9, and that is the level the start dialog must show.
TEST_F(MissionsDialog, AGoButtonLeavesForTheFrontierLevelsStartDialog)
{
    Map m([](game::GameSettings& s) { s.setCompleteLevel(8); });
    DailyMissionDialog* d = m.openMissions();
    // Mission 4's row is below the list's window: drag it up into view first.
    const Vec2 c{winSize.width / 2, winSize.height / 2};
    // y grows upwards, so a positive distance pulls the list up and brings the lower rows into the
    // window.
    m.f.h.drag(c, c + Vec2{0, 250 * fScaleN});
    m.f.h.runSeconds(0.4);
    m.tap(d->rowButtonOnScreen(4));
    m.f.h.runSeconds(0.6);
    ASSERT_NE(m.map->startDialog(), nullptr);
    EXPECT_EQ(m.map->startDialog()->level(), 9);
    EXPECT_EQ(m.map->dialogState(), SelectLevelScene::kStartDialogOpen);
    // The start dialog is already up at this point; the missions dialog gets a little longer to be
    // gone. The level menu must stay disabled, because a dialog is still open over it.
    m.f.h.runSeconds(0.5);
    EXPECT_EQ(m.map->getChildByTag(DailyMissionDialog::kTag), nullptr);
    EXPECT_FALSE(m.map->levelMenu()->isEnabled());
}

TEST_F(MissionsDialog, WithEveryRewardTakenTheListIsEmptyAndTheBadgeStaysHidden)
{
    Map m([](game::GameSettings& s) {
        for (int i = 0; i < 7; ++i) s.setDailyMission(i, DailyMissions::kTaken);
    });
    EXPECT_EQ(m.badge(), "hidden");
    DailyMissionDialog* d = m.openMissions();
    EXPECT_EQ(d->rowCount(), 0);
    m.tap({winSize.width / 2, winSize.height / 2}); // a press in an empty list does nothing
    EXPECT_EQ(m.map->dialogState(), SelectLevelScene::kDailyBonusOpen);
    EXPECT_EQ(m.badge(), "hidden");
}

TEST_F(MissionsDialog, AShortListDraggedUpSnapsBackAndATapBesideTheButtonsPressesNothing)
{
    Map m([](game::GameSettings& s) {
        // Taking missions 0 to 3 leaves three rows, too few to need scrolling.
        for (int i = 0; i < 4; ++i) s.setDailyMission(i, DailyMissions::kTaken);
    });
    DailyMissionDialog* d = m.openMissions();
    ASSERT_EQ(d->rowCount(), 3);
    const float top = d->row(0)->positionY();
    const Vec2 c{winSize.width / 2, winSize.height / 2};
    m.f.h.touchDown(c.x, c.y);
    // Four moves of 20 with a frame after each: the row follows the finger one to one and ends 80
    // above its start, even though the list has nowhere to scroll. Only letting go sends it back.
    for (int i = 1; i <= 4; ++i) {
        m.f.h.touchMove(c.x, c.y + 20.0f * float(i));
        m.f.h.runFrames(1);
    }
    EXPECT_NEAR(d->row(0)->positionY(), top + 80, 0.01f);
    m.f.h.touchUp(c.x, c.y + 80);
    m.f.h.runSeconds(0.4);
    EXPECT_NEAR(d->row(0)->positionY(), top, 0.01f);
    // Tapping the middle of a row, away from its button, neither plays nor collects.
    const Vec2 rowMiddle{winSize.width / 2 - 60 * fScaleN, d->rowButtonOnScreen(0).y};
    m.tap(rowMiddle);
    m.f.h.runSeconds(0.6);
    EXPECT_EQ(m.map->startDialog(), nullptr);
    EXPECT_EQ(m.map->dialogState(), SelectLevelScene::kDailyBonusOpen);
}

// ---- the prize wheel ---------------------------------------------------------------------

TEST_F(SpinMachineDialog, ANewDayOpensItFreeAndTheDrawnPrizeIsGrantedAfterItsFlight)
{
    Map m({}, false);
    SpinMachine* machine = m.map->spinMachine();
    ASSERT_NE(machine, nullptr);
    m.f.h.runSeconds(0.5);
    EXPECT_EQ(m.f.state()["spin_machine"]["free"], true);
    // The wheel does not count as a dialog in the map's state, so `dialogState` cannot tell
    // whether it is open; use `spinMachine()` or its tag.
    EXPECT_EQ(m.map->dialogState(), SelectLevelScene::kNoDialog);
    // The cover keeps the map's own buttons from a tap.
    m.tap(m.map->levelButton(0)->convertToWorldSpace({0, 0}) + Vec2{20, 20});
    EXPECT_EQ(m.map->startDialog(), nullptr);

    m.tap(game::dialog::screenCentre(*machine->spinButton()));
    EXPECT_TRUE(machine->turning());
    // The free spin costs nothing but is counted, and the count sets the next price at 50 for each
    // spin: 1 gives 50 here, and 3 gives 150 in a later test.
    EXPECT_EQ(m.s().spinbuyCount(), 1);
    EXPECT_EQ(m.s().coin(), 200);
    const auto dump = m.f.state()["spin_machine"];
    EXPECT_EQ(dump["free"], false);
    EXPECT_EQ(dump["price_label"], "50");
    EXPECT_FALSE(machine->spinButton()->isEnabled());
    // The prize is settled at the press, before the wheel stops, so it can be read while the wheel
    // is still turning.
    const int r = machine->drawn();
    m.f.h.runSeconds(SpinMachine::kTurnSeconds + 0.05);
    EXPECT_FALSE(machine->turning());
    // Nine prizes share the circle at 40 degrees each, and the wheel stops in the middle of one:
    // prize 3 rests at 20 + 120 = 140 degrees. fmod drops the full turns made before that.
    EXPECT_NEAR(std::fmod(machine->wheel()->rotation(), 360.0f), 20 + 40 * r, 0.01f);
    EXPECT_EQ(m.s().spinCount(), 0);
    m.f.h.runSeconds(1.1);
    const auto s = m.s();
    // Prize 0 is 99 coins, prize 8 is 199 coins, and 1 to 7 are one piece of the item with that
    // number. With r = 4 the coins stay at 200 and only item 4 goes to 1. The test holds for
    // whichever prize is drawn.
    EXPECT_EQ(s.coin(), 200 + (r == 0 ? 99 : r == 8 ? 199 : 0));
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(s.itemCount(n), n == r ? 1 : 0);
    EXPECT_EQ(m.f.state()["spin"]["last_prize"], r);
}

TEST_F(SpinMachineDialog, TheSeedDecidesThePrize)
{
    // Each call builds a new screen from the seed, so nothing carries over between two draws. No
    // day is marked as spun, so the wheel is already open, and the draw is read at once without
    // waiting for the turn.
    auto drawWith = [](int seed) {
        fizztest::HarnessOptions options;
        options.seed = seed;
        FlowScreen f(Screen::LevelMap, {}, options, true);
        auto* machine = f.layer<SelectLevelScene>()->spinMachine();
        machine->spinAction();
        return machine->drawn();
    };
    EXPECT_EQ(drawWith(3), drawWith(3));
}

// The third counted spin costs 150, and exactly 150 coins are not enough: the wheel asks for more
// than its price. The next test passes with 101 coins against a price of 100.
TEST_F(SpinMachineDialog, TooFewCoinsOpenTheShopsFreeCoinsAndChargeNothing)
{
    Map m([](game::GameSettings& s) {
        s.setSpinbuyCount(3);
        s.setCoin(150);
    });
    ASSERT_TRUE(m.map->onClickSpin());
    m.f.h.runSeconds(0.5);
    EXPECT_EQ(m.f.state()["spin_machine"]["price_label"], "150");
    FlowScreen::press(m.map->spinMachine()->spinButton());
    // The wheel is gone right after the press, before the shop is looked at, so the two are not
    // open together.
    EXPECT_EQ(m.map->getChildByTag(SpinMachine::kTag), nullptr);
    EXPECT_EQ(m.s().coin(), 150);
    EXPECT_EQ(m.s().spinCount(), 0);
    ASSERT_NE(m.map->shop(), nullptr);
    EXPECT_EQ(m.map->shop()->tab(), ShopDialog::kFreeCoinTab);
}

// A count of 2 makes the price 100, leaving 1 of the 101 coins. The close button only notes the
// request while the wheel turns; the dialog goes when the turn ends, and the prize still flies to
// its place afterwards.
TEST_F(SpinMachineDialog, ClosingMidTurnWaitsForTheWheelAndKeepsThePaidSpin)
{
    Map m([](game::GameSettings& s) {
        s.setSpinbuyCount(2);
        s.setCoin(101);
    });
    m.map->onClickSpin();
    m.f.h.runSeconds(0.5);
    SpinMachine* machine = m.map->spinMachine();
    FlowScreen::press(machine->spinButton());
    EXPECT_EQ(m.s().coin(), 1);
    // Read now, because `machine` is gone by the time the prize is checked.
    const int r = machine->drawn();
    m.f.h.runSeconds(1.0);
    FlowScreen::press(machine->closeButton());
    EXPECT_TRUE(machine->closeRequested());
    EXPECT_NE(m.map->getChildByTag(SpinMachine::kTag), nullptr); // still turning
    // Together with the second already run this comes to just past the full turn, as in the test
    // of the free spin.
    m.f.h.runSeconds(SpinMachine::kTurnSeconds - 1.0 + 0.05);
    EXPECT_EQ(m.map->getChildByTag(SpinMachine::kTag), nullptr);
    m.f.h.runSeconds(1.1);
    EXPECT_EQ(m.s().coin(), 1 + (r == 0 ? 99 : r == 8 ? 199 : 0));
    // Prizes 0 and 8 are coins and have no item to count.
    if (r >= 1 && r <= 7) {
        EXPECT_EQ(m.s().itemCount(r), 1);
    }
    EXPECT_EQ(m.s().spinCount(), 0);
}

// Here the scene itself goes away in the middle of the turn, so the prize cannot depend on the
// wheel's animation finishing. 500 less the price of 50 leaves 450 before the prize is added.
TEST_F(SpinMachineDialog, LeavingTheMapMidTurnStillGrantsThePrize)
{
    Map m([](game::GameSettings& s) { s.setCoin(500); });
    m.map->onClickSpin();
    SpinMachine* machine = m.map->spinMachine();
    machine->spinAction();
    // Neither `machine` nor `m.map` may be touched once the start scene has taken over, so the
    // prize is read first.
    const int r = machine->drawn();
    m.f.h.back();
    EXPECT_TRUE(m.f.runUntil("StartScene", 2));
    EXPECT_EQ(m.s().coin(), 450 + (r == 0 ? 99 : r == 8 ? 199 : 0));
    if (r >= 1 && r <= 7) {
        EXPECT_EQ(m.s().itemCount(r), 1);
    }
}

// ---- the shop ----------------------------------------------------------------------------------

TEST_F(ShopTabs, TheShopButtonShowsTheLastCatAFreshInstallsBeingLockedCatFive)
{
    Map m;
    ShopDialog* shop = m.openShop(m.map->shopButton());
    ASSERT_NE(shop, nullptr);
    // While the shop is open the map's dialog state holds the number of the open tab.
    EXPECT_EQ(m.map->dialogState(), ShopDialog::kCatTab);
    // The carousel counts cats from 0, while the state dump and the settings' unlock and level
    // entries count from 1: index 4 here is cat 5 there.
    EXPECT_EQ(shop->shownCat(), 4);
    EXPECT_FALSE(shop->cat(4)->isUnlocked());
    EXPECT_FALSE(shop->buyButton()->isVisible());
    const auto dump = m.f.state()["shop"];
    EXPECT_EQ(dump["shown_cat"], 5);
    EXPECT_EQ(dump["level_bar"], false);
    // The map's return button lies under the panel: a tap there does not leave the map.
    const auto back = m.f.state()["buttons"]["return"];
    m.tap({back[0].get<float>(), back[1].get<float>()});
    // Long enough for a change of scene to show, had the tap reached the button below.
    m.f.h.runSeconds(1.0);
    EXPECT_EQ(m.f.sceneName(), "SelectLevelScene");
    FlowScreen::press(shop->closeButton());
    m.f.h.runSeconds(0.4);
    EXPECT_EQ(m.map->shop(), nullptr);
    EXPECT_EQ(m.map->getChildByTag(ShopDialog::kTag), nullptr);
    EXPECT_TRUE(m.map->levelMenu()->isEnabled());
}

// Tries the price of 299 with exactly enough and with one coin too few. With 299 the cat reaches
// level 2, the coins drop to 0, mission 3 moves on and the next price is 598; with 298 nothing
// changes. Unlike the wheel, the shop accepts exactly the price.
TEST_F(ShopTabs, TheCatPageLevelsACatForItsPriceOrNotAtAll)
{
    for (int coins : {299, 298}) {
        Map m([&](game::GameSettings& s) {
            // Counted from 0, so this is the same cat as number 4 in the lines below.
            s.setLastCharacter(3);
            s.setCharacterUnlocked(4, true);
            s.setCharacterLevel(4, 1);
            s.setCoin(coins);
        });
        ShopDialog* shop = m.openShop(m.map->shopButton());
        EXPECT_EQ(m.f.state()["shop"]["buy_button"]["price"], "299");
        FlowScreen::press(shop->buyButton());
        EXPECT_EQ(m.s().characterLevel(4), coins == 299 ? 2 : 1);
        EXPECT_EQ(m.s().coin(), coins == 299 ? 0 : 298);
        EXPECT_EQ(m.s().dailyMission(3), coins == 299 ? 1 : 0);
        EXPECT_EQ(m.f.state()["shop"]["buy_button"]["price"], coins == 299 ? "598" : "299");
    }
}

TEST_F(ShopTabs, DraggingTheCarouselShowsTheNearestCatAndRemembersIt)
{
    Map m([](game::GameSettings& s) {
        s.setLastCharacter(0);
        s.setCompleteLevel(6); // cat 2 unlocks when shown
    });
    ShopDialog* shop = m.openShop(m.map->shopButton());
    // Each cat takes a third of the container's width. Dragging left by 0.8 of that is nearer to
    // one whole step than to none, so the carousel settles on the next cat and not back on the
    // first.
    const float third = shop->containerWidth() / 3;
    const Vec2 c{winSize.width / 2, winSize.height / 2};
    m.f.h.drag(c, c - Vec2{0.8f * third, 0});
    m.f.h.runSeconds(0.6);
    EXPECT_EQ(shop->shownCat(), 1);
    EXPECT_EQ(m.s().lastCharacter(), 1);
    EXPECT_NEAR(shop->cat(1)->positionX(), 0.5f * shop->containerWidth(), 0.01f);
    EXPECT_TRUE(shop->cat(1)->isUnlocked());
    EXPECT_TRUE(m.s().characterUnlocked(2));
    // An unlocked, unowned cat: buy for 79.
    EXPECT_EQ(m.f.state()["shop"]["buy_button"]["price"], "79");
    FlowScreen::press(shop->buyButton());
    EXPECT_EQ(m.s().characterLevel(2), 1);
    // 200 - 79 = 121.
    EXPECT_EQ(m.s().coin(), 121);
}

TEST_F(ShopTabs, PacksAreBoughtByTheirButtonsAndATapBesideThemBuysNothing)
{
    Map m([](game::GameSettings& s) {
        s.setCompleteLevel(30);
        s.setCoin(400);
    });
    ShopDialog* shop = m.openShop(m.map->shopButton());
    FlowScreen::press(shop->tabButton(ShopDialog::kPackTab));
    EXPECT_EQ(m.map->dialogState(), ShopDialog::kPackTab);
    // Beside the buttons, on the rows' pictures.
    m.tap({winSize.width / 2 - 0.3f * shop->containerWidth(), shop->packButtonOnScreen(0).y});
    // As long as a bought pack takes to rise, so that a mistaken purchase would have shown by now.
    m.f.h.runSeconds(1.1);
    EXPECT_EQ(m.s().coin(), 400);

    m.tap(shop->packButtonOnScreen(1));
    // Pack 1 costs 239 and gives three of item 2; 161 coins are left, too few for the next pack
    // tried below.
    EXPECT_EQ(m.s().coin(), 400 - 239);
    EXPECT_EQ(m.s().itemCount(2), 3);
    EXPECT_EQ(m.s().dailyMission(1), 1);
    EXPECT_FALSE(m.map->isTouchEnabled()); // until the pack has risen
    m.f.h.runSeconds(1.1);
    EXPECT_TRUE(m.map->isTouchEnabled());

    // Too few for another: the free coins open, nothing charged.
    m.tap(shop->packButtonOnScreen(2));
    EXPECT_EQ(m.s().coin(), 161);
    EXPECT_EQ(shop->tab(), ShopDialog::kFreeCoinTab);
    EXPECT_TRUE(shop->freeCoinPage());
    EXPECT_NE(m.map->getChildByTag(ShopDialog::kFreeCoinTag), nullptr);
}

// The video is played by a desktop host that lives in this test. It is installed as the source of
// ads and needs the director's steps to know that time passes; when the video ends, the 50 coins
// are paid and the shop is built anew.
TEST_F(ShopTabs, TheFreeCoinVideoPaysFiftyAndTheShopReopensOnItsTab)
{
    Map m([](game::GameSettings& s) { s.setCoin(10); });
    game::DesktopHost host(*m.f.h.settings(), *m.f.h.notifications(),
                           [](const std::string&) { return true; });
    game::AdsManager::install(host);
    // Without these ticks the video would never reach its end. The observer holds a reference to
    // `host`, so it must be cleared before `host` goes out of scope.
    m.f.h.director().setStepObserver([&](double dt) { host.tick(dt); });
    FlowScreen::press(m.map->plusButton());
    m.f.h.runSeconds(0.3);
    ShopDialog* shop = m.map->shop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->tab(), ShopDialog::kFreeCoinTab);
    // A drag on the free-coin page moves nothing (and buys nothing).
    m.f.h.drag({100, 300}, {100, 500});
    FlowScreen::press(shop->freeCoinButton());
    EXPECT_TRUE(host.videoPlaying());
    m.f.h.runSeconds(game::DesktopHost::kVideoSeconds + 0.5);
    EXPECT_EQ(m.s().coin(), 60);
    EXPECT_EQ(m.map->coinLabel()->getString(), "60");
    // `shop` may now point to the one that was replaced, so the map is asked again.
    ASSERT_NE(m.map->shop(), nullptr); // built again on the same tab
    EXPECT_EQ(m.map->shop()->tab(), ShopDialog::kFreeCoinTab);
    EXPECT_NE(m.map->getChildByTag(SelectLevelScene::kCoinFloatTag), nullptr);
    // `host` is destroyed before the map, being declared after it, so the observer is cleared and
    // the ads manager let go of it while it still exists.
    m.f.h.director().setStepObserver({});
    game::AdsManager::uninstall();
}

// ---- cats from the start dialog and the notice ----------------------------------------------

TEST_F(CatNotice, StartWithAnUnownedCatShowsItsPriceAndOkSendsTooFewCoinsToTheShop)
{
    struct Case {
        int coins;
        bool toShop;
    };
    // The cat costs 79, and the notice asks for more than that: 79 coins go to the shop's free
    // coins, 80 do not.
    for (const Case& c : {Case{79, true}, Case{80, false}}) {
        Map m([&](game::GameSettings& s) {
            s.setCompleteLevel(6);
            s.setCharacterId(1);
            s.setCoin(c.coins);
        });
        m.map->lockMap(true);
        m.map->showStartView(7);
        m.f.h.runSeconds(0.5);
        FlowScreen::press(m.map->startDialog()->startButton());
        game::PurchaseCatNotice* notice = m.map->purchaseNotice();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->price(), 79);
        m.f.h.runSeconds(0.5);
        FlowScreen::press(notice->okButton());
        m.f.h.runSeconds(0.6);
        EXPECT_EQ(m.map->getChildByTag(game::PurchaseCatNotice::kTag), nullptr);
        EXPECT_EQ(m.s().coin(), c.coins); // nothing is bought either way
        // With too few coins the shop takes the start dialog's place; with enough, the start
        // dialog stays open and there is no shop. The coins are printed to tell which case failed.
        EXPECT_EQ(m.map->getChildByTag(game::StartDialog::kTag) == nullptr, c.toShop) << c.coins;
        EXPECT_EQ(m.map->shop() != nullptr, c.toShop) << c.coins;
        if (c.toShop) {
            EXPECT_EQ(m.map->shop()->tab(), ShopDialog::kFreeCoinTab);
        }
    }
}

// Walks one cat through all its levels. 180 coins pay for 79 and then 99, which leaves 2, so the
// third step at 198 opens the notice and changes nothing.
TEST_F(CatNotice, TheStartDialogsBuyButtonBuysAndLevelsOrOpensTheNotice)
{
    Map m([](game::GameSettings& s) {
        s.setCompleteLevel(15);
        s.setCharacterUnlocked(2, true);
        s.setCoin(180);
    });
    m.map->showStartView(16);
    m.f.h.runSeconds(0.5);
    game::Character* cat = m.map->startDialog()->cat(2);
    m.map->getOrRaiseCharacter(*cat); // buy for 79
    EXPECT_EQ(cat->level(), 1);
    EXPECT_EQ(m.s().coin(), 101);
    engine::Node* buy = cat->getChildByTag(game::StartDialog::kBuyButtonTag);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getChildByTag<engine::LabelBMFont>(12)->getString(), "99");
    m.map->getOrRaiseCharacter(*cat); // level 2 for 99
    EXPECT_EQ(cat->level(), 2);
    EXPECT_EQ(m.s().coin(), 2);
    EXPECT_EQ(m.map->coinLabel()->getString(), "2");
    m.map->getOrRaiseCharacter(*cat); // 198 is too dear
    EXPECT_EQ(cat->level(), 2);
    EXPECT_NE(m.map->purchaseNotice(), nullptr);
    // Exactly the price is enough here, as on the shop's cat page. Level 3 is the last, so no
    // button remains to be priced.
    m.s().setCoin(198);
    m.map->getOrRaiseCharacter(*cat); // the last level takes the button away
    EXPECT_EQ(cat->level(), 3);
    EXPECT_EQ(cat->getChildByTag(game::StartDialog::kBuyButtonTag), nullptr);
}

} // namespace
