// A copy of the rules over copies of the board and the generator (a bot's probe shot):
// it carries on exactly as the original would, and nothing it does reaches the original.
#include "PlayFixture.h"

#include "game/data/LevelTables.h"

#include <algorithm>

namespace game::test {
namespace {

// Counts the hooks of the rules it belongs to; a copy counts its own.
class HookCounter : public FlightExtension, public MatcherExtension {
public:
    int frames = 0;
    int bursts = 0;
    std::unique_ptr<PlayExtension> clone() const override { return std::make_unique<HookCounter>(*this); }
    void afterFlightStep(Flight&) override { ++frames; }
    void onBallBursting(Matcher&, int) override { ++bursts; }
};

// A real level after a few shots, stopped with a ball in flight and a burst, drops and
// settle timers pending, so the copy has every kind of state to carry.
struct MidGame {
    PlayFixture f{4242};
    PlayRules* rules = nullptr;
    HookCounter* counter = nullptr;

    MidGame()
    {
        f.board.loadLevel(3);
        // The start slide: the lowest row comes to rest one row above the middle.
        const float slide = f.board.getAllBallHeight() * f.board.geometry().rowHeight - 400.0f;
        if (slide > 0.0f) f.board.setBoardTop(f.board.boardTop() + slide);
        rules = &f.start(gLevelMaxBallCount[2]);
        counter = &rules->addExtension(std::make_unique<HookCounter>());
        // Shots until one bursts a group; stop at its first burst tick, when a burst,
        // drops and the settle timer are pending.
        for (int shot = 0; shot < 20; ++shot) {
            EXPECT_TRUE(rules->shooter().fire({100.0f + 35.0f * static_cast<float>(shot % 9), 600.0f}));
            for (int i = 0; i < 300 && rules->flyingNodePresent(); ++i) {
                f.stepFrames(1);
                if (rules->matcher().burstRunning()) return;
            }
            f.runUntilIdle();
        }
    }
};

TEST(ProbeCopy, ACopyStepsAsTheOriginalWouldFrameByFrame)
{
    MidGame game;
    PlayRules& rules = *game.rules;
    ASSERT_TRUE(rules.matcher().burstRunning() || rules.flying()) << "the game should be mid-shot";

    Board board = rules.board();
    engine::Random48 rng = rules.random();
    PlayRules probe(rules, board, rng);
    EXPECT_EQ(probe.stateHash(), rules.stateHash());
    for (int frame = 0; frame < 200; ++frame) {
        if (frame == 60) { // the next shot, fired in both
            ASSERT_EQ(probe.shooter().fire({100, 650}), rules.shooter().fire({100, 650}));
        }
        rules.step();
        probe.step();
        ASSERT_EQ(probe.stateHash(), rules.stateHash()) << "frame " << frame;
        ASSERT_EQ(probe.events().size(), rules.events().size()) << "frame " << frame;
        rules.clearEvents();
        probe.clearEvents();
    }
    EXPECT_EQ(probe.extension<HookCounter>()->frames, game.counter->frames);
}

TEST(ProbeCopy, SteppingTheCopyLeavesTheOriginalAlone)
{
    MidGame game;
    PlayRules& rules = *game.rules;
    const uint64_t hash = rules.stateHash();
    const auto logical = rules.board().logicalBoard();
    const int frames = game.counter->frames;
    const size_t events = rules.events().size();
    engine::Random48 rngBefore = rules.random();

    Board board = rules.board();
    engine::Random48 rng = rules.random();
    {
        PlayRules probe(rules, board, rng);
        HookCounter* copied = probe.extension<HookCounter>();
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, game.counter);
        for (int shot = 0; shot < 3; ++shot) {
            for (int i = 0; i < 300 && (probe.flyingNodePresent() || probe.matcher().burstRunning()); ++i)
                probe.step();
            probe.shooter().fire({120.0f + 90.0f * shot, 640});
        }
        for (int i = 0; i < 300; ++i) probe.step();
        EXPECT_NE(probe.stateHash(), hash);
        EXPECT_GT(copied->frames, frames);
    } // the probe and its extensions end here; the original must not notice

    EXPECT_EQ(rules.stateHash(), hash);
    EXPECT_EQ(rules.board().logicalBoard(), logical);
    EXPECT_EQ(game.counter->frames, frames);
    EXPECT_EQ(rules.events().size(), events);
    EXPECT_EQ(rules.random().next(), rngBefore.next());
    // And the original plays on with its own pending timers.
    for (int i = 0; i < 120; ++i) rules.step();
    EXPECT_FALSE(rules.matcher().burstRunning());
}

// The nodes keep (and a copy copies) only the cells up to the highest one written; every
// cell past it, and every cell after a clear, reads as no node at rest.
TEST(ProbeCopy, NodesCopyTheirUsedCellsAndReadTheRestAsEmpty)
{
    BallNodes nodes;
    const uint32_t id5 = nodes.create(5);
    const uint32_t id300 = nodes.create(300);
    nodes.setBusyUntil(700, 90);
    nodes.setOffset(800, {3.0f, -2.0f});
    EXPECT_EQ(nodes.usedEnd(), 801);

    BallNodes copy = nodes;
    EXPECT_EQ(copy.id(5), id5);
    EXPECT_EQ(copy.id(300), id300);
    EXPECT_TRUE(copy.busy(700, 89));
    EXPECT_FALSE(copy.has(700));
    EXPECT_EQ(copy.offset(800).x, 3.0f);
    EXPECT_EQ(copy.count(), 2);
    for (int cell : {801, 1000, 1499}) {
        EXPECT_FALSE(copy.has(cell) || copy.busy(cell, 0)) << cell;
        EXPECT_EQ(copy.offset(cell).y, 0.0f) << cell;
    }

    // A node past the used end takes in the cells before it as empty ones.
    const uint32_t id1200 = copy.create(1200);
    EXPECT_NE(id1200, id300);
    EXPECT_FALSE(copy.has(1100) || copy.busy(1100, 0));
    EXPECT_FALSE(nodes.has(1200));

    copy.clear();
    EXPECT_EQ(copy.count(), 0);
    copy.create(900);
    for (int cell : {5, 300, 700, 800, 1200}) {
        EXPECT_FALSE(copy.has(cell) || copy.busy(cell, 0)) << cell;
        EXPECT_EQ(copy.offset(cell).x, 0.0f) << cell;
    }
    EXPECT_EQ(nodes.id(300), id300);
}

} // namespace
} // namespace game::test
