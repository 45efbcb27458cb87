// The boss of a boss level. It hangs under the ceiling at row 0, column 5 (over the board's
// inert anchor ball), behind a cover. It sleeps until row 0 comes onto the screen; awake,
// it throws a few balls into the board every few shots, starting from the lowest ball it
// finds in the middle columns. A ball that reaches the cover costs the boss a life (the
// cover goes with the last life but one) and sticks beside it; a ball that reaches the
// uncovered boss defeats it and wins the level.
#pragma once

#include "engine/base/Vec2.h"
#include "game/play/rules/FlightExtension.h"
#include "game/play/rules/MatcherExtension.h"
#include "game/play/rules/ShooterExtension.h"

#include <array>
#include <memory>

namespace game {

class PlayRules;

// The boss's strength, by level number.
struct BossStrength {
    int lives = 2;
    int shotInterval = 4;   // counted shots between two spreads
    int ballsPerSpread = 4; // at most 8
    int colours = 1;        // a spread ball is one of codes 1..colours

    static BossStrength forLevel(int level);
};

class BossFight : public ShooterExtension, public FlightExtension, public MatcherExtension {
public:
    static constexpr int kMaxSpread = 10;
    // A spread ball flies from the boss to its cell in this time.
    static constexpr double kSpreadSeconds = 0.5;

    explicit BossFight(const BossStrength& strength);
    std::unique_ptr<PlayExtension> clone() const override { return std::make_unique<BossFight>(*this); }

    // ---- hooks ------------------------------------------------------------------------
    // Wakes the boss on the first frame that row 0 is below the window's top.
    void afterFlightStep(Flight& flight) override;
    // The hit test, before the flying ball meets any ball of the board.
    bool onCollisionBeforeScan(Flight& flight, engine::Vec2 ball) override;
    void onShotFired(Shooter&) override { countShot(); }
    void onToolUsed(Shooter&) override { countShot(); }
    // Once per counted shot the loose-ball check lets the boss throw.
    void onLooseBallCheck(Matcher& matcher) override;
    // A removal that reaches a cell of the spread in flight leaves its node alone.
    bool keepsNode(const Matcher&, int cell) const override;

    // ---- the rules ----------------------------------------------------------------------
    // A shot, or a hammer, brush or colour-removal use: counted while the boss is awake.
    void countShot();
    // bossShootBalls: the spread, on every shot-interval-th counted shot.
    void spread(PlayRules& rules);
    // onBossSpreadBallEnd: one spread ball has reached its cell.
    void spreadBallArrived(PlayRules& rules);

    // ---- state --------------------------------------------------------------------------
    const BossStrength& strength() const { return strength_; }
    int lives() const { return lives_; }
    bool present() const { return present_; }
    bool covered() const { return covered_; }
    bool awake() const { return awake_; }
    bool alarmShown() const { return alarmShown_; }
    bool spreading() const { return spreading_; }
    bool armed() const { return armed_; }
    int shotsSinceWaking() const { return shotsSinceWaking_; }
    const std::array<int, kMaxSpread>& spreadCells() const { return spreadCells_; }
    // Where the boss and its cover are: the centre of row 0, column 5.
    static engine::Vec2 position(const PlayRules& rules);

private:
    // A ball that hit the cover sticks in the free cell next to the boss nearest to it.
    void stickShotBall(Flight& flight, engine::Vec2 ball);
    void clearSpreadCells() { spreadCells_.fill(-1); }

    BossStrength strength_;
    int lives_;
    bool present_ = true;
    bool covered_ = true;
    bool awake_ = false;
    bool alarmShown_ = false;
    bool spreading_ = false;
    bool armed_ = false;
    int shotsSinceWaking_ = 0;
    std::array<int, kMaxSpread> spreadCells_{};
};

} // namespace game
