// The removal of an explosion's list of cells, one cell per 0.04 s tick: a bomb ball's
// list (itself and its neighbours) or the bomb item's two rings. Each removed ball scores
// 10, frees its cat and converts the hex balls around it; a coin ball sends its coins, a
// lightning ball strikes its row and another bomb ball explodes in turn (which takes the
// runner over with its own list). At the end comes the praise for the list's length.
#pragma once

#include "engine/base/Vec2.h"
#include "game/play/Board.h"

namespace game {

class PlayRules;
class SpecialBalls;

class BombRunner {
public:
    explicit BombRunner(int timerId)
        : timerId_(timerId)
    {}

    // A bomb ball at `cell`: itself, then each neighbour in direction order that has a node.
    void listBomb(const PlayRules& rules, int cell);
    // The bomb item ball touching the ball at `cell`: the cell itself, then the balls of
    // its row two either side, the four nearest of the rows above and below, and three of
    // the rows two above and two below; at most 19 cells.
    void listBombItem(const PlayRules& rules, int cell);

    // Empties the listed cells of the logical board and starts the 0.04 s ticks.
    void start(PlayRules& rules);
    void stop(PlayRules& rules);
    // One tick (the runner's timer calls it through the SpecialBalls extension).
    void tick(PlayRules& rules, SpecialBalls& specials);

    bool running() const { return running_; }
    const CellList& list() const { return list_; }
    int step() const { return step_; }
    // The bomb ball whose explosion this is (none for the bomb item): every other bomb
    // ball of the list explodes in turn.
    int exploding() const { return exploding_; }

private:
    void take(const PlayRules& rules, int row, int column);

    int timerId_;
    CellList list_;
    int step_ = 0;
    int exploding_ = Board::kNoCell;
    bool running_ = false;
    engine::Vec2 praisePos_{};
};

} // namespace game
