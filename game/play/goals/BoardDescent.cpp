/*
 * Decides when the board moves and reports it as events, without moving anything itself. Each move
 * sets a flag that holds until finishMove is called, so a move that is never finished blocks later
 * ones of its kind, and for a descent firing too.
 */
#include "game/play/goals/BoardDescent.h"

#include "game/play/goals/BossFight.h"
#include "game/play/rules/PlayRules.h"

namespace game {

float BoardDescent::descentDistance(const Board& board, const PlayConfig& config, bool bossLevel)
{
    const BoardGeometry& g = board.geometry();
    const float H = config.winHeight;
    const float limit = (bossLevel ? 150.0f : 90.0f) * config.fScaleX;
    const float lowest = board.lowestRowY();
    if (board.boardTop() <= H - limit) return 0.0f;
    if (lowest <= g.halfHeight + 2.0f * g.rowHeight) return 0.0f;
    // With window height 960, scale 1 and an ordinary level the ceiling may sink to 870. A board
    // top of 1000 allows 130; a lowest row at 600 with the middle at 480 asks for 120, so the
    // result is 120.
    const float excess = lowest - g.halfHeight;
    const float allowed = board.boardTop() - (H - limit);
    return excess > allowed ? allowed : excess;
}

float BoardDescent::descentSeconds(float distance, const PlayConfig& config)
{
    return 2.0f * distance / (250.0f * config.fScaleN);
}

void BoardDescent::afterFlightStep(Flight& flight)
{
    PlayRules& rules = flight.rules();
    if (movingDown_ || flight.nodePresent() || !rules.shooter().turnFinished()) return;
    if (bossLevel_) {
        const BossFight* boss = rules.extension<BossFight>();
        if (boss && boss->spreading()) return;
    }
    const float dist = descentDistance(rules.board(), rules.config(), bossLevel_);
    if (dist <= 0.0f) return;
    // Set before the event goes out, so firing is already barred when it is handled.
    movingDown_ = true;
    ++descents_;
    rules.emit(PlayEvent::boardMoved(BoardMove::Down, -dist, descentSeconds(dist, rules.config())));
}

void BoardDescent::onBallSettledStep(Flight& flight, int)
{
    PlayRules& rules = flight.rules();
    const Board& board = rules.board();
    if (movingUp_ || board.lowestRowY() >= board.geometry().deadLineY) return;
    movingUp_ = true;
    ++pushBacks_;
    rules.emit(PlayEvent::boardMoved(
        BoardMove::Up, static_cast<float>(kPushRows) * board.geometry().rowHeight, kPushSeconds));
}

void BoardDescent::finishMove(BoardMove how)
{
    if (how == BoardMove::Down) movingDown_ = false;
    else movingUp_ = false;
}

} // namespace game
