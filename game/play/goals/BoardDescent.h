// The board's motion during play. As balls are cleared the board comes down, so that its
// lowest row stays near the middle of the screen (never lowering the ceiling below its
// limit); when a settled ball hangs below the dead line the board is pushed back up two
// rows. The rules decide and report each move (BoardMoved); the scene moves the ceiling
// panel and the sprites, the board top follows the panel, and the scene says when the
// move has ended (finishMove). No shot is fired while the board comes down.
#pragma once

#include "game/play/rules/FlightExtension.h"
#include "game/play/rules/PlayEvent.h"
#include "game/play/rules/ShooterExtension.h"

#include <memory>

namespace game {

class Board;
class PlayRules;
struct PlayConfig;

class BoardDescent : public ShooterExtension, public FlightExtension {
public:
    // The push-back lifts the board this many rows over this time.
    static constexpr int kPushRows = 2;
    static constexpr float kPushSeconds = 0.05f;

    explicit BoardDescent(bool bossLevel)
        : bossLevel_(bossLevel)
    {}
    std::unique_ptr<PlayExtension> clone() const override { return std::make_unique<BoardDescent>(*this); }

    // How far the board may come down now: the lowest row to the middle of the screen,
    // the ceiling's base no lower than H - 90 (H - 150 on a boss level) * fScaleX. 0 when
    // the lowest row is not more than two rows above the middle, or the ceiling is at its
    // limit.
    static float descentDistance(const Board& board, const PlayConfig& config, bool bossLevel);
    // The seconds a descent of `distance` takes.
    static float descentSeconds(float distance, const PlayConfig& config);

    // Every frame: a descent starts when the shot has played out, nothing flies, the boss
    // is not spreading and the board is not already coming down.
    void afterFlightStep(Flight& flight) override;
    // The ball-settled step: the push-back.
    void onBallSettledStep(Flight& flight, int cell) override;
    bool allowsFiring(const Shooter&) const override { return !movingDown_; }

    // onBallsFastMoveDownEnd / onBallsMoveUpEnd: the scene's move has ended.
    void finishMove(BoardMove how);
    bool movingDown() const { return movingDown_; }
    bool movingUp() const { return movingUp_; }
    int descents() const { return descents_; }
    int pushBacks() const { return pushBacks_; }

private:
    bool bossLevel_;
    bool movingDown_ = false;
    bool movingUp_ = false;
    int descents_ = 0;
    int pushBacks_ = 0;
};

} // namespace game
