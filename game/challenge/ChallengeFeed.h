#pragma once
// The endless board of challenge play, as a rule over the shared board: the run starts on
// the top 40 rows of a late level, the board sinks 0.5 * fScaleX every 0.1 s, it is lost
// when its lowest row passes the dead line, and once the lowest row has risen well above
// the middle of the screen it is pulled down to the middle and, when it has grown short,
// 20 more rows of a late level are put on top. No shot is fired while that happens.
// Headless: the scene moves the sprites as this rule moves the board.

#include <memory>

#include "engine/base/Random48.h"
#include "game/play/Board.h"
#include "game/play/rules/ShooterExtension.h"

namespace game {

class ChallengeFeed : public ShooterExtension {
public:
    static constexpr float kDescentInterval = 0.1f;
    static constexpr int kRefillRows = 20;
    // A board this many rows deep or more gets no new rows.
    static constexpr int kRefillBelowRows = 18;
    static constexpr int kFirstLevel = 71;
    static constexpr int kStartLevels = 30;  // levels 71-100 start a run
    static constexpr int kRefillLevels = 60; // levels 71-130 refill it

    explicit ChallengeFeed(float fScaleX)
        : step_(0.5f * fScaleX)
    {}
    std::unique_ptr<PlayExtension> clone() const override { return std::make_unique<ChallengeFeed>(*this); }

    // The run's first board: rows 0-39 of a random level among the start levels.
    static void loadStart(Board& board, engine::Random48& rng);

    // One frame of dt seconds: how far the board sinks in it (0, or one step every 0.1 s;
    // nothing while a refill is under way). The caller lowers the board top and the sprites.
    float advance(float dt);

    // The lowest row below the dead line: the run is lost.
    static bool lost(const Board& board);
    // The lowest row below the warning line: the dead line shows.
    static bool warning(const Board& board);
    // How far the board should be pulled down now (the lowest row to the middle of the
    // screen), or 0. Only between shots, with no refill under way.
    float pullDownDistance(const Board& board, bool turnFinished) const;

    // The pull-down has started: no descent and no shot until finishRefill.
    void startRefill() { refilling_ = true; }
    // After the pull-down: a short board gets 20 rows of a random refill level on top,
    // every ball 20 rows lower and the board top 20 rows higher, so nothing moves on
    // screen. True when rows were added. The descent resumes.
    bool finishRefill(Board& board, engine::Random48& rng);
    bool refilling() const { return refilling_; }
    float descentTimer() const { return timer_; }

    bool allowsFiring(const Shooter&) const override { return !refilling_; }

private:
    float step_;
    float timer_ = 0.0f;
    bool refilling_ = false;
};

} // namespace game
