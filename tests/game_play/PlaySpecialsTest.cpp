// Long runs of random play on the levels that hold the special balls: shots, swaps and
// every item pressed and used with touches, each action played out before the next. At
// rest after every action nothing flies and the board agrees with its sprites.
#include <gtest/gtest.h>

#include <set>

#include "engine/base/Random48.h"
#include "engine/render/SpriteBatchNode.h"
#include "game/play/goals/BoardDescent.h"
#include "tests/game_play/PlayScreen.h"

namespace playtest {
namespace {

bool busy(PlayScreen& s)
{
    game::PlayRules& r = s.rules();
    const auto* specials = r.extension<game::SpecialBalls>();
    const auto* items = r.extension<game::Items>();
    const auto* descent = r.extension<game::BoardDescent>();
    return r.flyingNodePresent() || r.matcher().burstRunning() || (specials && specials->busy(r)) ||
           (items && items->busy(r)) || (descent && (descent->movingDown() || descent->movingUp()));
}

// Plays until every effect has ended and 0.7 s more (fades, flights, labels) start nothing.
bool playOut(PlayScreen& s, int limit = 1800)
{
    // An effect may start another on its way out (a descent after the last burst).
    for (int i = 0; i < limit; ++i) {
        if (!busy(s)) {
            s.h.runSeconds(0.7);
            if (!busy(s)) return true;
        }
        s.h.runFrames(1);
    }
    return false;
}

void expectAtRest(PlayScreen& s, const std::string& where)
{
    SCOPED_TRACE(where);
    std::set<int> tags;
    for (const auto& child : s.scene->boardView().batch()->children()) {
        const int tag = child->tag();
        if (tag < 1000 || tag >= 2500) continue;
        EXPECT_TRUE(tags.insert(tag).second) << "two balls in cell " << tag - 1000;
    }
    int wrong = 0;
    for (int cell = 0; cell < Board::kCells; ++cell) {
        const bool sprite = tags.count(1000 + cell) == 1;
        if (sprite != (s.board().display(cell) != 0) || s.board().display(cell) != s.board().logical(cell) ||
            sprite != s.rules().nodes().has(cell)) {
            if (++wrong <= 3)
                ADD_FAILURE() << "cell " << cell << " display " << s.board().display(cell) << " logical "
                              << s.board().logical(cell) << " sprite " << sprite;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(s.scene->getChildByTag(GameScene::kFlyingTag), nullptr);
    EXPECT_EQ(s.scene->itemTools().cursor(), nullptr);
}

// A point on the board above the line, towards the balls.
Vec2 boardPoint(engine::Random48& rng)
{
    return {static_cast<float>(20 + rng.next() % 440), static_cast<float>(300 + rng.next() % 450)};
}

class SpecialLevels : public testing::TestWithParam<int> {};

TEST_P(SpecialLevels, RandomShotsAndItemsLeaveTheBoardAgreeingWithItsSprites)
{
    const int level = GetParam();
    PlayScreen s(level, [](game::GameSettings& settings) {
        settings.setCompleteLevel(130);
        settings.setCoin(20000);
        for (int k = 1; k <= 7; ++k) settings.setItemCount(k, 40);
    });
    ASSERT_TRUE(s.startPlay());
    engine::Random48 rng(1000 + level);
    for (int action = 0; action < 45 && s.scene->playing(); ++action) {
        const int kind = static_cast<int>(rng.next() % 10);
        if (kind < 4) {
            s.fireAt(boardPoint(rng));
        } else if (kind == 4) {
            s.h.tap(s.nextPoint());
        } else {
            const int item = 1 + static_cast<int>(rng.next() % 7);
            s.h.tap(fizztest::Harness::centreOf(*s.scene->hud().itemButton(item)));
            s.h.runFrames(2);
            if (s.scene->buyDialog()) {
                s.scene->closeBottomBuyItemDlg();
            } else if (s.scene->items().selectedTool() != game::Items::kNone) {
                const Vec2 to = boardPoint(rng);
                s.h.touchDown(240.0f, 700.0f);
                s.h.runFrames(1);
                s.h.touchMove(to.x, to.y);
                s.h.runFrames(1);
                s.h.touchUp(to.x, to.y);
            } else {
                s.fireAt(boardPoint(rng)); // an item ball or the guide: shoot it
            }
        }
        const bool rest = playOut(s);
        if (!rest) {
            game::PlayRules& r = s.rules();
            ADD_FAILURE() << "kind " << kind << " flying " << r.flyingNodePresent() << " burst "
                          << r.matcher().burstRunning() << " specials "
                          << r.extension<game::SpecialBalls>()->busy(r) << " items "
                          << r.extension<game::Items>()->busy(r) << " down "
                          << r.extension<game::BoardDescent>()->movingDown() << " up "
                          << r.extension<game::BoardDescent>()->movingUp() << " playing "
                          << s.scene->playing();
        }
        ASSERT_TRUE(rest) << "level " << level << " action " << action << " never came to rest";
        expectAtRest(s, "level " + std::to_string(level) + " action " + std::to_string(action));
        if (testing::Test::HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SpecialLevels, testing::Values(4, 7, 11, 14, 18, 22, 26, 30, 45, 64, 88));

} // namespace
} // namespace playtest
