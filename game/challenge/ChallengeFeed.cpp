/*
 * Times the sinking of the challenge board and judges from its lowest row when it is lost, needs a
 * warning or should be pulled down and refilled; distances are only returned, for the caller to
 * apply.
 */
#include "game/challenge/ChallengeFeed.h"

namespace game {

void ChallengeFeed::loadStart(Board& board, engine::Random48& rng)
{
    board.loadLayout(kFirstLevel + rng.nextInt(kStartLevels));
}

float ChallengeFeed::advance(float dt)
{
    float sink = 0.0f;
    // The test comes before dt is added and the excess is dropped, so even a long frame yields at
    // most one step, on the next call.
    if (timer_ >= kDescentInterval) {
        if (!refilling_) sink = step_;
        timer_ = 0.0f;
    }
    timer_ += dt;
    return sink;
}

bool ChallengeFeed::lost(const Board& board)
{
    return board.getAllBallHeight() > 0 && board.lowestRowY() < board.geometry().deadLineY;
}

bool ChallengeFeed::warning(const Board& board)
{
    return board.getAllBallHeight() > 0 && board.lowestRowY() < board.geometry().warningY;
}

float ChallengeFeed::pullDownDistance(const Board& board, bool turnFinished) const
{
    if (refilling_ || !turnFinished || board.getAllBallHeight() == 0) return 0.0f;
    const BoardGeometry& g = board.geometry();
    const float lowest = board.lowestRowY();
    // With halfHeight 400 and rowHeight 50, a lowest row at 520 gives 120, while one at 500 gives
    // 0.
    return lowest > g.halfHeight + 2.0f * g.rowHeight ? lowest - g.halfHeight : 0.0f;
}

bool ChallengeFeed::finishRefill(Board& board, engine::Random48& rng)
{
    refilling_ = false;
    if (board.getAllBallHeight() >= kRefillBelowRows) return false;
    board.shiftRowsDown(kRefillRows);
    board.setBoardTop(board.boardTop() + kRefillRows * board.geometry().rowHeight);
    board.loadLayoutRows(kFirstLevel + rng.nextInt(kRefillLevels), kRefillRows);
    return true;
}

} // namespace game
