// The player program's way through the menus, for the window's demo: it reads the running
// screen as --dump-state describes it (the buttons' places on the screen) and taps as a
// finger would, so the demo goes from the start menu to the map, the current level's start
// dialog, the game (which AutoPlayer plays) and its end dialog, and on to the next level.
//
//   start menu        Play (No on the exit dialog)
//   the map           closes whatever dialog is up (prize wheel, missions, shop, notices),
//                     then taps the frontier level's button; Start on the start dialog
//   level play        nothing while the game runs; on its dialogs: Next after a win (Later
//                     on the rating prompt), Retry after a loss, Skip on the save-me offer,
//                     Close on the free-coin offer and the item shop, Resume when paused
//
// It acts at most every `paceFrames` steps, once the screen has stood that long, so each
// screen is seen before it is left.
#pragma once

#include <string>
#include <vector>

#include "game/bot/AutoPlayer.h"

namespace engine {
class Director;
}

namespace game {

class MenuWalker {
public:
    explicit MenuWalker(int paceFrames = 45)
        : pace_(paceFrames)
    {}

    // Once before each step; the touches of at most one tap.
    std::vector<AutoPlayer::Touch> step(engine::Director& director);
    // Taps made so far (for tests).
    int taps() const { return taps_; }
    // What the last tap was for, e.g. "StartScene play" (for tests and the log).
    const std::string& lastTap() const { return lastTap_; }

private:
    int pace_;
    int waited_ = 0;
    const void* scene_ = nullptr; // the running scene when last looked at
    std::string screenSeen_;      // its name and open dialog then
    int taps_ = 0;
    std::string lastTap_;
};

} // namespace game
