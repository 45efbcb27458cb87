// The rules fixture with the goals added: the cats, the boss (on a boss level) and the
// descent, as level play adds them, and the scene's part of a board move played by hand.
#pragma once

#include "game/play/goals/BoardDescent.h"
#include "game/play/goals/BossFight.h"
#include "game/play/goals/CatRescue.h"
#include "tests/game_play_rules/PlayFixture.h"

namespace game::test {

class GoalsFixture : public PlayFixture {
public:
    static constexpr engine::Vec2 kCounter{140.0f, 786.0f};
    static constexpr float kLauncherY = 112.0f;

    PlayRules& startWithGoals(bool bossLevel, int shots = 20, BossStrength strength = {})
    {
        PlayRules& r = start(shots);
        descent = &r.addExtension(std::make_unique<BoardDescent>(bossLevel));
        if (bossLevel) boss = &r.addExtension(std::make_unique<BossFight>(strength));
        cats = &r.addExtension(std::make_unique<CatRescue>(bossLevel, kCounter, kLauncherY));
        return r;
    }

    // What the scene does with a move: the board top goes there, then the move ends.
    void playMoves()
    {
        for (const LoggedEvent& e : of(PlayEventKind::BoardMoved)) {
            if (e.frame < movesPlayedUpTo_) continue;
            board.setBoardTop(board.boardTop() + e.event.moveDistance());
            descent->finishMove(e.event.boardMove());
        }
        movesPlayedUpTo_ = frame + 1;
    }

    BoardDescent* descent = nullptr;
    BossFight* boss = nullptr;
    CatRescue* cats = nullptr;

private:
    int movesPlayedUpTo_ = 0;
};

} // namespace game::test
