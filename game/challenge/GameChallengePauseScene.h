#pragma once
// The pause dialog of a challenge run: level play's pause dialog, whose restart starts a
// new run (a new board, 100 shots, no entry used) instead of replaying a level.

#include <memory>

#include "game/play/GamePauseScene.h"

namespace game {

class GameChallengePauseScene : public GamePauseScene {
public:
    static std::shared_ptr<GameChallengePauseScene> create();
    void backCallBack(engine::MenuItem& sender) override;

private:
    bool restarting_ = false;
};

} // namespace game
