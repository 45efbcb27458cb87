// What the planner counts as a board ready for the balls to come: small boards written cell
// by cell under a top row (colour 2) that sits on the window's top edge, off the screen.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/bot/ShotPlanner.h"
#include "tests/game_play_rules/PlayFixture.h"

namespace {

using game::Board;

struct Case {
    const char* what;
    std::vector<std::pair<int, int>> balls; // cell, code; row 1 is cells 10-19
    std::vector<int> rowsOf3;               // rows filled with colour 3 first
    double ready;
};

TEST(Readiness, CountsTheColoursABallCouldBurstThroughAnOpenWay)
{
    const std::vector<Case> cases = {
        // Colour 1 has open cells beside its pair; colour 2 is dealt but only off the screen.
        {"a pair open below", {{14, 1}, {15, 1}}, {}, 0.5},
        {"a lone ball", {{14, 1}}, {}, 0.0},
        // Row 1 is colour 3 around the pair and row 2 seals it in: only 3 can burst.
        {"a pair sealed in", {{14, 1}, {15, 1}}, {1, 2}, 1.0 / 3.0},
        // Cell 25 under the pair is the one way to it: half for 1, all for 3.
        {"a pair with one way in", {{14, 1}, {15, 1}, {25, 0}}, {1, 2}, 1.5 / 3.0},
    };
    for (const Case& c : cases) {
        game::test::PlayFixture f;
        f.fillRow(0, 2);
        for (int row : c.rowsOf3) f.fillRow(row, 3);
        for (const auto& [cell, code] : c.balls) f.put(cell, code);
        const game::PlayRules& rules = f.start();
        ASSERT_FALSE(rules.onScreenBelowTop(Board::cellAt(0, 0))) << "row 0 is meant to be off the screen";
        EXPECT_DOUBLE_EQ(game::ShotPlanner::readiness(rules), c.ready) << c.what;
    }
}

} // namespace
