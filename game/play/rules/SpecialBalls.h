// The board's special balls: water and clear water recolour their row outwards from the
// touched ball (0.06 s a column each way), a hex ball takes the colour of a neighbour that
// is removed, a coin ball sends 3 coins to the counter, a broken ball takes the colour of a
// ball settling next to it and fills its empty ring with it (0.04 s a cell), a lightning
// ball clears its row (0.04 s a column) and a bomb ball blows up itself and its
// neighbours. The items reuse the lightning, the explosions and the hex conversion.
//
// Every step works on the two boards and the node model and reports what the scene shows
// through events; each timer tick tests for the node before it acts, since several of
// these effects (and the group burst) may run over the same cells at once.
#pragma once

#include "game/play/rules/BombRunner.h"
#include "game/play/rules/FlightExtension.h"
#include "game/play/rules/MatcherExtension.h"

#include <memory>

namespace game {

class PlayRules;

class SpecialBalls : public FlightExtension, public MatcherExtension {
public:
    static constexpr int kFirstWater = 8;
    static constexpr int kLastWater = 14;
    static constexpr int kHex = 15;
    static constexpr int kBroken = 17;
    static constexpr int kLightning = 18;
    static constexpr int kClearWater = 19;

    // Timer ids.
    static constexpr int kWaterLeftTimer = 200;
    static constexpr int kWaterRightTimer = 201;
    static constexpr int kBrokenTimer = 202;
    static constexpr int kLightningTimer = 203;
    static constexpr int kBombTimer = 204;
    static constexpr int kBombItemTimer = 205;

    std::unique_ptr<PlayExtension> clone() const override { return std::make_unique<SpecialBalls>(*this); }

    // ---- hooks ---------------------------------------------------------------------
    TouchResult onBallTouched(Flight& flight, int cell, engine::Vec2 ballPoint) override;
    void beforeGroupSearch(Matcher& matcher, int cell) override;
    void onBallBursting(Matcher& matcher, int cell) override;

    // ---- the rules the items share -------------------------------------------------
    // A ball takes a new code in both boards; the scene changes its frame.
    static void recolour(PlayRules& rules, int cell, int code);
    // The hex balls around `cell` take its display colour (before it is cleared).
    static void hexConvert(PlayRules& rules, int cell);
    // The row's lightning; `sweep` first clears stale nodes (the runners and the
    // piercing ball do, the hammer does not). The loose-ball check follows at once.
    void startLightning(PlayRules& rules, int row, bool sweep);
    // The bomb ball at `cell` explodes (removeBombBalls).
    void explodeBomb(PlayRules& rules, int cell);
    // The bomb item ball explodes on the ball at `cell` (removeBombBallsByBombItem).
    void explodeBombItem(PlayRules& rules, int cell);

    // ---- timer ticks ---------------------------------------------------------------
    void tickWater(PlayRules& rules, int direction); // -1 left, +1 right
    void tickBroken(PlayRules& rules);
    void tickLightning(PlayRules& rules);
    void tickRunner(PlayRules& rules, int timerId);

    // ---- state ---------------------------------------------------------------------
    struct Water {
        int row = -1;
        int startColumn = -1;
        int left = -1;
        int right = -1;
        int colour = 0;
    };
    struct Broken {
        int cell = Board::kNoCell;
        int colour = 0;
        int step = 0;
    };
    struct Lightning {
        int row = -1;
        int cursor = -1;
        bool running = false;
    };
    const Water& water() const { return water_; }
    const Broken& broken() const { return broken_; }
    const Lightning& lightning() const { return lightning_; }
    const BombRunner& bombRunner() const { return bomb_; }
    const BombRunner& bombItemRunner() const { return bombItem_; }
    // True while any of these effects still runs (a shot has not played out).
    bool busy(PlayRules& rules) const;

private:
    void startWater(PlayRules& rules, int cell, int colour);
    bool lightningNextTo(PlayRules& rules, int cell);
    void brokenNextTo(PlayRules& rules, int cell);

    Water water_;
    Broken broken_;
    Lightning lightning_;
    BombRunner bomb_{kBombTimer};
    BombRunner bombItem_{kBombItemTimer};
};

} // namespace game
