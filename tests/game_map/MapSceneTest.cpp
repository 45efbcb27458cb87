// The level map as a player finds it: what a new player sees, the frontier at the far end
// of the levels, the top bar's counts, centring, the daily reset, the next-level walk
// after a won level and the way back to the start menu.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/store/NotificationCenter.h"
#include "game/app/CoinReward.h"
#include "game/data/LevelTables.h"
#include "game/map/ScrollLayer.h"
#include "game/map/SelectLevelScene.h"
#include "game/map/StartDialog.h"
#include "tests/game_map/FlowScreen.h"

namespace {

using engine::Vec2;
using flowtest::FlowScreen;
using game::Screen;
using game::SelectLevelScene;

// Counts the enabled buttons among all 130 levels. Indices start at 0, so button i belongs to
// level i + 1.
int openLevels(const SelectLevelScene& map)
{
    int open = 0;
    for (int i = 0; i < 130; ++i)
        if (map.levelButton(i)->isEnabled()) ++open;
    return open;
}

// Runs on untouched settings, so the numbers here are the defaults of a first launch: 200 coins,
// no stars and one open level.
TEST(LevelMap, ANewPlayerSeesLevelOneOpenEveryMarkerAndTheMasks)
{
    FlowScreen f(Screen::LevelMap);
    auto* map = f.layer<SelectLevelScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->coinLabel()->getString(), "200");
    EXPECT_EQ(map->starTotalLabel()->getString(), "0");
    EXPECT_EQ(openLevels(*map), 1);
    ASSERT_NE(map->avatar(), nullptr);
    EXPECT_EQ(map->avatar()->position(), SelectLevelScene::levelPosition(0));
    EXPECT_EQ(map->frontierEffect()->position(), SelectLevelScene::levelPosition(0));
    EXPECT_EQ(map->markerCount(), 7);
    // From level 2's height to the top: (7091 - 0.215 * 800) / 800 whole screens, plus one.
    EXPECT_EQ(map->maskCount(), 9);
    // Half the 800 high window, which is the layer's upper bound and so the bottom end of the map.
    EXPECT_FLOAT_EQ(map->scrollLayer()->positionY(), 400);
    const auto state = f.state();
    EXPECT_EQ(state["scene"], "SelectLevelScene");
    EXPECT_EQ(state["frontier_level"], 1);
    EXPECT_EQ(state["levels_open"], 1);
    EXPECT_FLOAT_EQ(state["scroll_y"].get<float>(), 400);
}

TEST(LevelMap, TheFrontierAtTheLastLevelsLaysNoMasksOrMarkers)
{
    struct Case {
        int completed;
        bool avatar;
        int open;
    };
    // With 129 levels won the frontier is level 130, the last, and the avatar still stands there.
    // With 130 won no frontier is left, so the avatar and its effect are null while every button
    // stays open.
    for (const Case& c : {Case{129, true, 130}, Case{130, false, 130}}) {
        FlowScreen f(Screen::LevelMap, [&](game::GameSettings& s) { s.setCompleteLevel(c.completed); });
        auto* map = f.layer<SelectLevelScene>();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->maskCount(), 0) << c.completed;
        EXPECT_EQ(map->markerCount(), 0) << c.completed;
        EXPECT_EQ(map->avatar() != nullptr, c.avatar) << c.completed;
        EXPECT_EQ(map->frontierEffect() != nullptr, c.avatar) << c.completed;
        EXPECT_EQ(openLevels(*map), c.open) << c.completed;
    }
}

TEST(LevelMap, StarsAndCoinsInTheTopBar)
{
    FlowScreen f(Screen::LevelMap, [](game::GameSettings& s) {
        s.setCompleteLevel(3);
        s.setLevelStar(1, 3);
        s.setLevelStar(2, 2);
        s.setLevelStar(3, 1);
        s.setCoin(1234567);
    });
    auto* map = f.layer<SelectLevelScene>();
    ASSERT_NE(map, nullptr);
    // The stars of the three levels are summed: 3 + 2 + 1.
    EXPECT_EQ(map->starTotalLabel()->getString(), "6");
    // The bar shows at most 999999, though the stored count is higher.
    EXPECT_EQ(map->coinLabel()->getString(), "999999");
    // A video reward shows the full number, then floats "+50 Coins".
    f.h.notifications()->postNotification(game::kNotifyObserve);
    // No step has run since the notification was posted, so the label has to change within the
    // call itself.
    EXPECT_EQ(map->coinLabel()->getString(), "1234567");
    f.h.runSeconds(0.25);
    EXPECT_NE(map->getChildByTag(SelectLevelScene::kCoinFloatTag), nullptr);
    // By now 1.75 seconds have passed since the reward, and the floating text has removed itself.
    f.h.runSeconds(1.5);
    EXPECT_EQ(map->getChildByTag(SelectLevelScene::kCoinFloatTag), nullptr);
}

TEST(LevelMap, CentresOnTheLevelItWasToldOf)
{
    // This is -5891, the same as the scroll layer's lower bound at this size: 400 - 7091 + 800.
    const float top = -(7.5f * 800 - 109);
    struct Case {
        int centre;
        float y;
    };
    // Table heights are fractions of the window, measured with the layer resting at 400. Bringing
    // a level to mid-window moves the layer by (0.5 - y) * 800, which from 400 comes to (1 - y) *
    // 800.
    const float py20 = g_faLevelPos[20][1];
    // The first level cannot be centred without passing the lower end, so the layer stays at 400.
    // Index 129 stops at the top end, and so does 200, which lies beyond the 130 levels.
    for (const Case& c : {Case{0, 400}, Case{20, (1 - py20) * 800}, Case{129, top}, Case{200, top}}) {
        FlowScreen f(Screen::LevelMap, [&](game::GameSettings& s) {
            s.setCompleteLevel(129);
            s.setMapCenterLevel(c.centre);
        });
        auto* map = f.layer<SelectLevelScene>();
        ASSERT_NE(map, nullptr);
        EXPECT_FLOAT_EQ(map->scrollLayer()->positionY(), c.y) << c.centre;
        EXPECT_FLOAT_EQ(f.state()["scroll_y"].get<float>(), c.y) << c.centre;
    }
}

TEST(LevelMap, TheMapIsNineScreensLessTheOverlapAtBothSizes)
{
    for (float scale : {1.0f, 2.0f}) {
        fizztest::HarnessOptions big;
        // Doubling both sides keeps the 480 by 800 shape, so each expected length simply scales.
        big.window = {480 * scale, 800 * scale};
        FlowScreen f(Screen::LevelMap, {}, big);
        auto* map = f.layer<SelectLevelScene>();
        ASSERT_NE(map, nullptr);
        const float H = 800 * scale;
        EXPECT_FLOAT_EQ(map->scrollLayer()->upperBound(), H / 2);
        // At scale 1 this gives 400 - 7091 + 800 = -5891, and at scale 2 exactly twice that,
        // -11782.
        EXPECT_FLOAT_EQ(map->scrollLayer()->lowerBound(), H / 2 - (9 * H - 109 * scale) + 800 * scale);
        // Level 1's button stands where its table entry says, in window fractions.
        const Vec2 onScreen = map->levelButton(0)->convertToWorldSpace(
            {map->levelButton(0)->contentSize().width / 2, map->levelButton(0)->contentSize().height / 2});
        EXPECT_NEAR(onScreen.x, g_faLevelPos[0][0] * 480 * scale, 0.5f);
        EXPECT_NEAR(onScreen.y, g_faLevelPos[0][1] * H, 0.5f);
    }
}

TEST(LevelMap, TheDailyResetRunsWhenTheDayChanged)
{
    // The stored day 31 differs from the harness's day 1, which is what sets off the reset. Both
    // counts start at the opposite of their reset values, so a reset that did not run would show.
    FlowScreen f(Screen::LevelMap, [](game::GameSettings& s) {
        s.setLastDay(31);
        s.setSpinCount(0);
        s.setUnlimitCount(1);
    });
    auto s = f.settings();
    EXPECT_EQ(s.lastDay(), 1);
    EXPECT_EQ(s.spinCount(), 1);
    EXPECT_EQ(s.unlimitCount(), 0);
    auto* map = f.layer<SelectLevelScene>();
    // The challenge badge is back (the button itself stays hidden) and the spin badge shows 1.
    EXPECT_NE(map->challengeButton()->getChildByTag(SelectLevelScene::kBadgeTag), nullptr);
    EXPECT_FALSE(map->challengeButton()->isVisible());
    EXPECT_TRUE(map->spinButton()->getChildByTag(SelectLevelScene::kBadgeTag)->isVisible());
}

TEST(LevelMap, WinningTheFrontierLevelWalksTheAvatarOnThenOpensTheNextStart)
{
    // The day's spin is already taken, so the prize wheel does not open over the walk. Level 12 is
    // both the last one won and the one just played, which makes this a win at the frontier.
    FlowScreen f(Screen::LevelMap, FlowScreen::onSpunDay([](game::GameSettings& s) {
                     s.setCompleteLevel(12);
                     s.setCurrentLevel(12);
                     s.setLevelWillNext(true);
                 }));
    auto* map = f.layer<SelectLevelScene>();
    ASSERT_NE(map, nullptr);
    // The avatar waits at the level just won.
    EXPECT_EQ(map->avatar()->position(), SelectLevelScene::levelPosition(11));
    // Long enough for the walk to begin but not to end. The stored request is already used up, and
    // the level menu is off, so no level can be chosen on the way.
    f.h.runSeconds(0.55);
    EXPECT_FALSE(f.settings().levelWillNext());
    EXPECT_FALSE(map->frontierEffect()->isVisible());
    EXPECT_FALSE(map->levelMenu()->isEnabled());
    EXPECT_EQ(map->startDialog(), nullptr);
    const Vec2 from = SelectLevelScene::levelPosition(11), to = SelectLevelScene::levelPosition(12);
    // The avatar covers 50 units a second, so the time follows from the distance between the two
    // levels, with a tenth of a second to spare.
    f.h.runSeconds((to - from).length() / 50 + 0.1);
    ASSERT_NE(map->startDialog(), nullptr);
    EXPECT_EQ(map->startDialog()->level(), 13);
    EXPECT_EQ(f.settings().currentLevel(), 13);
    // Arriving brings back the effect that was hidden for the walk.
    EXPECT_TRUE(map->frontierEffect()->isVisible());
    EXPECT_NEAR(map->avatar()->positionX(), to.x, 0.01f);
}

TEST(LevelMap, WinningAnOlderLevelOpensTheNextStartWithoutAWalk)
{
    FlowScreen f(Screen::LevelMap, FlowScreen::onSpunDay([](game::GameSettings& s) {
                     s.setCompleteLevel(12);
                     // Level 5 lies behind the frontier, so the dialog offers level 6 and the
                     // avatar has no reason to move.
                     s.setCurrentLevel(5);
                     s.setLevelWillNext(true);
                 }));
    auto* map = f.layer<SelectLevelScene>();
    // The same wait after which the frontier case is still walking; here the dialog is already
    // open.
    f.h.runSeconds(0.55);
    ASSERT_NE(map->startDialog(), nullptr);
    EXPECT_EQ(map->startDialog()->level(), 6);
    // Bobbing over the frontier, where it was built.
    EXPECT_FLOAT_EQ(map->avatar()->positionX(), SelectLevelScene::levelPosition(12).x);
    // The height may be off by the bobbing, up to 12 units, with a little added for rounding.
    EXPECT_NEAR(map->avatar()->positionY(), SelectLevelScene::levelPosition(12).y, 12.01f);
}

TEST(LevelMap, ALevelButtonOpensItsStartDialogAndClosingGivesTheMapBack)
{
    FlowScreen f(Screen::LevelMap, [](game::GameSettings& s) { s.setCompleteLevel(4); });
    auto* map = f.layer<SelectLevelScene>();
    // Index 3 is level 4, the number the dialog reports below.
    FlowScreen::press(map->levelButton(3));
    ASSERT_NE(map->startDialog(), nullptr);
    EXPECT_EQ(map->dialogState(), SelectLevelScene::kStartDialogOpen);
    EXPECT_FALSE(map->scrollLayer()->isTouchEnabled());
    EXPECT_EQ(f.state()["start_dialog"]["level"], 4);
    // A second level button does nothing while the dialog is open.
    FlowScreen::press(map->levelButton(1));
    EXPECT_EQ(map->startDialog()->level(), 4);
    FlowScreen::press(map->startDialog()->closeButton());
    // Closing frees the map at once, before any step runs. The dialog's node stays a little longer
    // and is looked for only after 0.3 seconds.
    EXPECT_EQ(map->dialogState(), SelectLevelScene::kNoDialog);
    EXPECT_TRUE(map->scrollLayer()->isTouchEnabled());
    EXPECT_TRUE(map->levelMenu()->isEnabled());
    f.h.runSeconds(0.3);
    EXPECT_EQ(map->getChildByTag(game::StartDialog::kTag), nullptr);
}

TEST(LevelMap, TheBackKeyLeavesForTheStartMenuEvenWithTheStartDialogOpen)
{
    FlowScreen f(Screen::LevelMap);
    auto* map = f.layer<SelectLevelScene>();
    FlowScreen::press(map->levelButton(0));
    ASSERT_NE(map->startDialog(), nullptr);
    f.h.back();
    EXPECT_TRUE(f.runUntil("StartScene", 2));
    // The map must have taken its observer off on leaving, or a later coin notification would
    // still be sent to a screen that is gone.
    EXPECT_EQ(f.h.notifications()->observerCount(game::kNotifyObserve), 0u);
}

TEST(LevelMap, TheReturnButtonLeavesForTheStartMenu)
{
    FlowScreen f(Screen::LevelMap);
    auto* map = f.layer<SelectLevelScene>();
    // The return button is a child of the map's menu, so it is found by two tags in turn.
    FlowScreen::press(
        map->getChildByTag(SelectLevelScene::kMenuTag)->getChildByTag(SelectLevelScene::kReturnTag));
    EXPECT_TRUE(f.runUntil("StartScene", 2));
}

TEST(LevelMap, DraggingScrollsTheMapAndAFlingGlidesOn)
{
    // Levels far up the map are open, so there is somewhere to scroll to.
    FlowScreen f(Screen::LevelMap, [](game::GameSettings& s) { s.setCompleteLevel(129); });
    auto* map = f.layer<SelectLevelScene>();
    // Start away from the buttons' column so the touch is the map's, not a button's.
    f.h.touchDown(470, 600);
    // Ten moves of 30 units, each after a step of its own, carry the finger from 600 down to 300
    // and give the drag a speed at release.
    for (int i = 1; i <= 10; ++i) {
        f.h.runFrames(1);
        f.h.touchMove(470, 600.0f - 30.0f * float(i));
    }
    f.h.touchUp(470, 300);
    const float afterDrag = map->scrollLayer()->positionY();
    f.h.runSeconds(2);
    EXPECT_LT(map->scrollLayer()->positionY(), 400);
    // The glide may only go on in the direction of the drag, towards smaller positions, and must
    // stop at the lower bound.
    EXPECT_LE(map->scrollLayer()->positionY(), afterDrag);
    EXPECT_GE(map->scrollLayer()->positionY(), map->scrollLayer()->lowerBound());
}

} // namespace
