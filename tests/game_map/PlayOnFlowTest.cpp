// Two levels played from launch and back to the map, the screens as the program chains them:
// each win's Next builds a new map that walks the avatar on to the next level and opens its
// start dialog. The keys written on the way are what the next screen reads; every button is
// tapped where the state dump says it is, as a script does.
#include <gtest/gtest.h>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/map/SelectLevelScene.h"
#include "game/map/StartDialog.h"
#include "game/menus/StartScene.h"
#include "game/play/GameScene.h"
#include "game/play/GameSuccessScene.h"
#include "tests/game_map/FlowScreen.h"

namespace {

using flowtest::FlowScreen;
using game::GameScene;
using game::GameSuccessScene;
using game::Screen;
using game::SelectLevelScene;

// A tap where the state dump says a button is, as a script's replay would give it.
void tapDumped(FlowScreen& f, const nlohmann::json& at)
{
    ASSERT_TRUE(at.is_array()) << at.dump();
    f.h.tap(at[0].get<float>(), at[1].get<float>());
}

GameSuccessScene* successDialog(GameScene& play)
{
    for (const auto& child : play.children())
        if (auto* d = dynamic_cast<GameSuccessScene*>(child.get())) return d;
    return nullptr;
}

// Ends the level as won once play has begun, as a board cleared or the last cat freed
// does, and runs the clearing run and the bonus balls into the success dialog.
void winOnceItPlays(FlowScreen& f, GameScene& play)
{
    for (int i = 0; i < 600 && !play.playing(); ++i) f.h.runFrames(1);
    ASSERT_TRUE(play.playing());
    play.rules().scores().setScore(2 * play.rules().scores().targetScore()); // worth three stars
    play.showGameOver(true);
    for (int i = 0; i < 60 * 20 && !successDialog(play); ++i) f.h.runFrames(1);
    ASSERT_NE(successDialog(play), nullptr) << "no success dialog after the win";
}

// The prize wheel opens by itself on a map while a free spin waits; the player closes it.
void closeTheWheel(FlowScreen& f)
{
    f.h.runSeconds(0.5);
    const auto state = f.state();
    ASSERT_EQ(state["open_dialog"], "spin_machine");
    tapDumped(f, state["spin_machine"]["close_button"]);
    f.h.runSeconds(0.5);
    ASSERT_EQ(f.state()["open_dialog"], "none");
}

TEST(PlayOn, TwoLevelsFromLaunchAndBackToTheMap)
{
    FlowScreen f(Screen::Splash);
    ASSERT_TRUE(f.runUntil("StartScene"));
    tapDumped(f, f.state()["buttons"]["play"]);
    ASSERT_TRUE(f.runUntil("SelectLevelScene"));
    closeTheWheel(f);
    tapDumped(f, f.state()["level_buttons"]["1"]);

    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        SelectLevelScene* map = f.layer<SelectLevelScene>();
        ASSERT_NE(map->startDialog(), nullptr);
        EXPECT_EQ(map->startDialog()->level(), level);
        EXPECT_EQ(f.settings().currentLevel(), level);
        f.h.runSeconds(0.5);
        tapDumped(f, f.state()["start_dialog"]["start_button"]);
        ASSERT_TRUE(f.runUntil("GameScene", 5));
        GameScene* play = f.layer<GameScene>();
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->level(), level);
        winOnceItPlays(f, *play);
        if (testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(f.settings().completeLevel(), level);
        EXPECT_EQ(f.settings().levelStar(level), 3);
        EXPECT_GT(f.settings().highscore(level), 0);

        f.h.runSeconds(1.0); // the stars have been shown
        tapDumped(f, f.state()["buttons"]["next"]);
        EXPECT_TRUE(f.settings().levelWillNext());
        ASSERT_TRUE(f.runUntil("SelectLevelScene", 2));

        // The new map stands at the level just won (its walk on has just begun) and counts its stars.
        map = f.layer<SelectLevelScene>();
        EXPECT_NEAR(map->avatar()->positionX(), SelectLevelScene::levelPosition(level - 1).x, 2.0f);
        EXPECT_EQ(f.state()["star_total"], std::to_string(3 * level));
        EXPECT_EQ(f.state()["frontier_level"], level + 1);
        EXPECT_EQ(f.state()["levels_open"], level + 1);
        closeTheWheel(f); // the walk waits for it
        const float walk =
            (SelectLevelScene::levelPosition(level) - SelectLevelScene::levelPosition(level - 1)).length() /
            50;
        f.h.runSeconds(0.5 + walk + 0.1); // the next-level poll, then the walk
        EXPECT_FALSE(f.settings().levelWillNext());
        ASSERT_NE(map->startDialog(), nullptr) << "the next level's start dialog did not open";
        EXPECT_EQ(map->startDialog()->level(), level + 1);
        EXPECT_NEAR(map->avatar()->positionX(), SelectLevelScene::levelPosition(level).x, 0.01f);
    }

    // Closing the third start dialog gives the map back to the player.
    SelectLevelScene* map = f.layer<SelectLevelScene>();
    f.h.runSeconds(0.5);
    tapDumped(f, f.state()["start_dialog"]["close_button"]);
    f.h.runSeconds(0.5);
    const auto state = f.state();
    EXPECT_TRUE(state["start_dialog"].is_null());
    EXPECT_EQ(state["dialog_state"], 0);
    EXPECT_EQ(state["completed_levels"], 2);
    EXPECT_TRUE(map->levelMenu()->isEnabled());
    EXPECT_EQ(state["level_buttons"].count("3"), 1u) << state["level_buttons"].dump();
    EXPECT_EQ(f.settings().currentLevel(), 3);
    EXPECT_EQ(f.settings().mapCenterLevel(), 2);
}

} // namespace
