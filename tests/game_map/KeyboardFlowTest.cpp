// The game by the keyboard alone, as the program turns keys into touches: from the start
// menu to the map, a level's start dialog, the level played with the arrows and Space,
// its success dialog and back to the map, with no tap of the test's own. The player
// program only chooses where to aim; the keys turn the aim there.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/MenuItem.h"
#include "game/bot/ShotPlanner.h"
#include "game/flow/KeyboardInput.h"
#include "game/map/SelectLevelScene.h"
#include "game/map/StartDialog.h"
#include "game/play/GameScene.h"
#include "game/play/goals/BoardDescent.h"
#include "tests/game_map/FlowScreen.h"

namespace {

using flowtest::FlowScreen;
using game::GameScene;
using game::KeyboardInput;
using game::KeyboardPlay;
using Key = KeyboardInput::Key;

struct Keyboard {
    FlowScreen& f;
    KeyboardInput keys;

    void deliver(const std::vector<KeyboardInput::Touch>& touches)
    {
        for (const auto& t : touches) {
            switch (t.phase) {
            case KeyboardInput::Touch::Phase::Down: f.h.touchDown(t.point.x, t.point.y); break;
            case KeyboardInput::Touch::Phase::Move: f.h.touchMove(t.point.x, t.point.y); break;
            case KeyboardInput::Touch::Phase::Up: f.h.touchUp(t.point.x, t.point.y); break;
            }
        }
    }
    // Steps as the runner makes them: the keys' touches of the step first.
    void run(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            deliver(keys.step(f.h.director()));
            f.h.runFrames(1);
        }
    }
    void press(Key key)
    {
        deliver(keys.key(f.h.director(), key, true));
        run(1);
        deliver(keys.key(f.h.director(), key, false));
        run(1);
    }
    void hold(Key key, int steps)
    {
        deliver(keys.key(f.h.director(), key, true));
        run(steps);
        deliver(keys.key(f.h.director(), key, false));
    }
    // Turns the aim to `degrees`: held arrows for the coarse part, Up and Down for the rest.
    void aimAt(float degrees)
    {
        const int coarse = int((degrees - keys.play().angle()) / KeyboardPlay::kTurnPerStep);
        if (coarse > 0) hold(Key::Left, coarse);
        if (coarse < 0) hold(Key::Right, -coarse);
        const long fine = std::lround((degrees - keys.play().angle()) / KeyboardPlay::kFineStep);
        for (long i = 0; i < std::labs(fine); ++i) press(fine > 0 ? Key::Up : Key::Down);
    }
    nlohmann::json focus() { return f.state()["keyboard_focus"]; }
};

bool readyToFire(GameScene& play)
{
    game::PlayRules& rules = play.rules();
    const engine::Vec2 shooter = play.board().geometry().shooterPoint;
    return play.playing() && play.openDialogName().empty() && !rules.flyingNodePresent() &&
           !rules.matcher().burstRunning() && !play.descent().movingDown() && !play.descent().movingUp() &&
           rules.shooter().canFire(game::ShotPlanner::aimPoint(shooter, 90.0f, 1000.0f));
}

TEST(KeyboardFlow, FromTheStartMenuThroughALevelAndBackToTheMapByKeysAlone)
{
    FlowScreen f(game::Screen::StartMenu, FlowScreen::onSpunDay());
    Keyboard k{f, {}};
    k.run(30);
    EXPECT_TRUE(f.state()["keyboard_focus"].is_null()) << "no key yet, no focus";

    // The first Enter shows the focus on Play, the second presses it.
    k.press(Key::Enter);
    EXPECT_EQ(k.focus(), f.state()["buttons"]["play"]);
    k.press(Key::Enter);
    ASSERT_TRUE(f.runUntil("SelectLevelScene"));
    k.run(30);

    // The map: the focus waits on the level to play; Enter opens its start dialog, whose
    // Start takes the focus as it opens.
    EXPECT_EQ(k.focus(), f.state()["level_buttons"]["1"]);
    k.press(Key::Enter);
    k.run(30);
    auto* map = f.layer<game::SelectLevelScene>();
    ASSERT_NE(map->startDialog(), nullptr);
    EXPECT_EQ(k.focus(), f.state()["start_dialog"]["start_button"]);
    k.press(Key::Enter);
    ASSERT_TRUE(f.runUntil("GameScene", 5));

    // Level play: each shot the player program would take, aimed with the arrows and fired
    // with Space (Tab when it would fire the next ball first). No focus shows while playing.
    GameScene* play = f.layer<GameScene>();
    ASSERT_NE(play, nullptr);
    game::ShotPlanner planner(game::PlannerSettings::forSkill(game::BotSkill::Perfect), 7);
    int shots = 0;
    for (int step = 0; step < 60 * 240 && play->openDialogName().empty(); ++step) {
        if (!readyToFire(*play)) {
            k.run(1);
            continue;
        }
        k.run(2); // a descent starts the step after a turn ends
        if (!readyToFire(*play)) continue;
        const game::PlannedShot shot = planner.plan(play->rules());
        if (shot.swapFirst) {
            k.press(Key::Tab);
            while (!readyToFire(*play) && play->openDialogName().empty()) k.run(1);
        }
        k.aimAt(shot.degrees);
        EXPECT_TRUE(f.state()["keyboard_focus"].is_null());
        k.press(Key::Space);
        ++shots;
    }
    ASSERT_EQ(play->openDialogName(), "GameSuccessScene") << "after " << shots << " shots";
    EXPECT_GT(shots, 3);
    EXPECT_EQ(f.settings().completeLevel(), 1);

    // The success dialog takes the focus on Next; Next goes back to the map.
    k.run(60);
    EXPECT_EQ(k.focus(), f.state()["buttons"]["next"]);
    k.press(Key::Enter);
    ASSERT_TRUE(f.runUntil("SelectLevelScene", 3));
    k.run(150); // the walk on to level 2, whose start dialog opens
    map = f.layer<game::SelectLevelScene>();
    ASSERT_NE(map->startDialog(), nullptr);
    EXPECT_EQ(map->startDialog()->level(), 2);
    EXPECT_EQ(k.focus(), f.state()["start_dialog"]["start_button"]);

    // Tab to the dialog's close button and press it: the map is the player's again, the
    // focus on the new frontier level.
    k.run(30); // the dialog has grown to its size
    const auto closeAt = f.state()["start_dialog"]["close_button"];
    for (int i = 0; i < 10 && k.focus() != closeAt; ++i) k.press(Key::Tab);
    ASSERT_EQ(k.focus(), closeAt);
    k.press(Key::Space);
    k.run(40);
    EXPECT_EQ(map->startDialog(), nullptr);
    EXPECT_EQ(k.focus(), f.state()["level_buttons"]["2"]);
}

} // namespace

namespace {

TEST(KeyboardFlow, AHeldKeyRepeatsOnTheMenusButNeverFiresOrSwapsInPlay)
{
    // On the map a held Up moves on with each repeat, as pressing it again would.
    {
        FlowScreen f(game::Screen::LevelMap,
                     FlowScreen::onSpunDay([](game::GameSettings& s) { s.setCompleteLevel(4); }));
        Keyboard k{f, {}};
        k.run(30);
        k.press(Key::Enter); // shows the focus on the frontier level
        const auto start = k.focus();
        EXPECT_EQ(start, f.state()["level_buttons"]["5"]);
        k.deliver(k.keys.key(f.h.director(), Key::Down, true));
        const auto once = k.focus();
        EXPECT_NE(once, start);
        k.deliver(k.keys.repeat(f.h.director(), Key::Down));
        EXPECT_NE(k.focus(), once);
        k.deliver(k.keys.key(f.h.director(), Key::Down, false));
    }
    // In level play the repeats of Space, Enter and Tab make no touch at all.
    FlowScreen f(game::Screen::LevelPlay, FlowScreen::onSpunDay(), {}, true);
    Keyboard k{f, {}};
    GameScene* play = f.layer<GameScene>();
    ASSERT_NE(play, nullptr);
    for (int i = 0; i < 600 && !readyToFire(*play); ++i) k.run(1);
    ASSERT_TRUE(readyToFire(*play));
    for (Key key : {Key::Space, Key::Enter, Key::Tab, Key::BackTab, Key::Left})
        EXPECT_TRUE(k.keys.repeat(f.h.director(), key).empty()) << int(key);
}

} // namespace

namespace {

int ballsOn(const nlohmann::json& board)
{
    int n = 0;
    for (const auto& code : board) n += code.get<int>() > 0;
    return n;
}

TEST(KeyboardFlow, TheDigitsPressTheItemButtonsInPlayOnly)
{
    FlowScreen f(game::Screen::LevelPlay, FlowScreen::onSpunDay([](game::GameSettings& s) {
                     s.setCompleteLevel(9);
                     s.setCurrentLevel(10);
                     for (int item = 1; item <= 7; ++item) s.setItemCount(item, 2);
                 }),
                 {}, true);
    Keyboard k{f, {}};
    GameScene* play = f.layer<GameScene>();
    ASSERT_NE(play, nullptr);
    for (int i = 0; i < 600 && !readyToFire(*play); ++i) k.run(1);
    ASSERT_TRUE(readyToFire(*play));
    ASSERT_EQ(f.state()["level"], 10);

    k.press(Key::Item1);
    EXPECT_EQ(f.state()["aiming_guide"], true);
    k.press(Key::Item2); // the hammer: a tool in hand
    EXPECT_EQ(f.state()["selected_item"], 2);
    // Aimed straight up, Space puts it down on the first ball above the shooter.
    const int balls = ballsOn(f.state()["board"]);
    k.press(Key::Space);
    k.run(90);
    EXPECT_TRUE(f.state()["selected_item"].is_null());
    EXPECT_EQ(f.state()["item_counts"][1], 1);
    EXPECT_LT(ballsOn(f.state()["board"]), balls);
    for (int i = 0; i < 600 && !readyToFire(*play); ++i) k.run(1);
    k.press(Key::Item3); // the bomb: an item ball in the shooter
    k.run(30);
    EXPECT_EQ(f.state()["loaded_item"], 3);
    k.press(Key::Item5); // the rainbow ball takes the bomb's place
    k.run(30);
    EXPECT_EQ(f.state()["loaded_item"], 5);
    // A held digit presses once.
    EXPECT_TRUE(k.keys.repeat(f.h.director(), Key::Item4).empty());

    // Over a dialog the digits are no keys of the menus.
    k.deliver(k.keys.key(f.h.director(), Key::Left, true)); // aiming when the dialog opens
    f.h.back();
    k.run(30);
    ASSERT_EQ(f.state()["dialog"], "GamePauseScene");
    EXPECT_TRUE(k.keys.key(f.h.director(), Key::Item2, true).empty());
}

} // namespace
