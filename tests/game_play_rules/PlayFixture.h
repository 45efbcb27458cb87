// A small headless play set-up for the rules tests: a 480 x 800 window at scale 1, a
// board written cell by cell (or loaded from a real level), the rules, and a log of every
// event with the frame it came in.
#pragma once

#include "game/play/Board.h"
#include "game/play/rules/PlayRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace game::test {

struct LoggedEvent {
    int frame = 0;
    PlayEvent event;
};

class PlayFixture {
public:
    static constexpr float kW = 480.0f;
    static constexpr float kH = 800.0f;

    explicit PlayFixture(long seed = 1234)
        : board(BoardGeometry::forLevelPlay(kW, kH, 1.0f, 1.0f))
        , rng(seed)
    {}

    // Straight above the shooter (x = 240): the ball rises vertically.
    static engine::Vec2 straightUp() { return {240.0f, 600.0f}; }

    void put(int cell, int code) { board.setBoth(cell, code); }
    void fillRow(int row, int code)
    {
        for (int c = 0; c < Board::kColumns; ++c) put(row * Board::kColumns + c, code);
    }

    // Builds the rules on the board as it stands and starts play.
    PlayRules& start(int shots = 20, PlayConfig config = {})
    {
        config.winWidth = kW;
        config.winHeight = kH;
        rules = std::make_unique<PlayRules>(board, rng, config);
        rules->createBoardNodes();
        rules->setShotsLeft(shots);
        rules->chooseFirstBalls();
        rules->setPlaying(true);
        collect();
        return *rules;
    }

    void collect()
    {
        for (const PlayEvent& e : rules->events()) log.push_back({frame, e});
        rules->clearEvents();
    }

    void stepFrames(int n)
    {
        for (int i = 0; i < n; ++i) {
            rules->step();
            ++frame;
            collect();
        }
    }

    // Steps until the shot has resolved (no flying node, no burst running), then half a
    // second more for fades and labels; returns the frames until it resolved, or -1 when
    // it did not within `limit`.
    int runUntilIdle(int limit = 600)
    {
        for (int i = 0; i < limit; ++i) {
            if (!rules->flyingNodePresent() && !rules->matcher().burstRunning()) {
                stepFrames(30);
                return i;
            }
            stepFrames(1);
        }
        return -1;
    }

    // Loads `code` into the shooter and fires at `target`.
    void shoot(engine::Vec2 target, int code)
    {
        rules->setLoadedCode(code);
        ASSERT_TRUE(rules->shooter().fire(target));
        collect();
    }

    // Places a settled ball in `cell` without a flight and runs its matching.
    void settleAt(int cell, int code)
    {
        board.setBoth(cell, code);
        rules->nodes().create(cell);
        rules->matcher().matchFrom(cell);
        collect();
    }

    std::vector<LoggedEvent> of(PlayEventKind kind) const
    {
        std::vector<LoggedEvent> out;
        for (const LoggedEvent& e : log)
            if (e.event.kind == kind) out.push_back(e);
        return out;
    }
    int count(PlayEventKind kind) const { return static_cast<int>(of(kind).size()); }
    std::vector<int> sounds() const
    {
        std::vector<int> out;
        for (const LoggedEvent& e : of(PlayEventKind::Sound)) out.push_back(e.event.value);
        return out;
    }
    int snappedCell() const
    {
        const auto snaps = of(PlayEventKind::BallSnapped);
        return snaps.empty() ? -1 : snaps.back().event.cell;
    }

    Board board;
    engine::Random48 rng;
    std::unique_ptr<PlayRules> rules;
    std::vector<LoggedEvent> log;
    int frame = 0;
};

inline int countSound(const PlayFixture& f, int sound)
{
    int n = 0;
    for (int s : f.sounds()) n += s == sound;
    return n;
}

} // namespace game::test
