// The window's demo: the player program from the splash through the menus to level 1, its
// game, the success dialog and on to level 2's game, by touches alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bot/AutoPlayer.h"
#include "game/bot/MenuWalker.h"
#include "game/play/GameScene.h"
#include "game/play/PlayStateDump.h"
#include "tests/game_map/FlowScreen.h"

namespace {

using game::AutoPlayer;

TEST(DemoFlow, FromTheStartMenuThroughLevelOneToLevelTwo)
{
    flowtest::FlowScreen f(game::Screen::Splash);
    AutoPlayer bot({});
    game::MenuWalker walker;
    std::vector<std::string> taps;
    int wonLevel = 0;
    int playing = 0; // the level whose game runs last
    for (int frame = 0; frame < 60 * 240 && playing < 2; ++frame) {
        std::vector<AutoPlayer::Touch> touches = bot.step(f.h.director());
        if (touches.empty()) {
            const int before = walker.taps();
            touches = walker.step(f.h.director());
            if (walker.taps() != before) taps.push_back(walker.lastTap());
        }
        for (const AutoPlayer::Touch& t : touches) {
            if (t.phase == AutoPlayer::Touch::Phase::Down) f.h.touchDown(t.point.x, t.point.y);
            else if (t.phase == AutoPlayer::Touch::Phase::Move) f.h.touchMove(t.point.x, t.point.y);
            else f.h.touchUp(t.point.x, t.point.y);
        }
        f.h.runFrames(1);
        if (bot.result() && bot.result()->won) wonLevel = bot.result()->level;
        if (game::GameScene* play = game::runningGameScene(f.h.director()); play && play->playing())
            playing = play->level();
    }
    std::string seen;
    for (const std::string& t : taps) seen += t + "; ";
    EXPECT_EQ(wonLevel, 1) << seen;
    EXPECT_EQ(playing, 2) << seen;
    // Play, the start dialog's Start, then Next on the success dialog (and Start again).
    ASSERT_GE(taps.size(), 4u) << seen;
    EXPECT_EQ(taps.front(), "StartScene play");
    EXPECT_NE(seen.find("SelectLevelScene start"), std::string::npos) << seen;
    EXPECT_NE(seen.find("GameSuccessScene next"), std::string::npos) << seen;
}

} // namespace
