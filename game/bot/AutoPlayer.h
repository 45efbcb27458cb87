// The player program at a running level: each step it looks at the level play scene and
// answers with the touches a finger would make (in window points, origin bottom left), so
// the game, a recording and its replay see nothing but touches. When the shooter is ready
// it asks the ShotPlanner for a shot, taps the next ball first if the plan swaps, then
// presses, moves and lifts at the aim. With items it taps an item button first: an item
// ball is then fired like any ball, a board tool is put down on its ball (down and up
// there), and the aiming guide is switched on at the first shot. It watches for the end of the game (the success
// dialog, or the save-me offer or fail dialog of a loss) and then says what happened.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Vec2.h"
#include "game/bot/ShotPlanner.h"

namespace engine {
class Director;
}

namespace game {

class GameScene;

// With items the program starts with at least this many of each item the level has
// unlocked: the smallest package the item shop sells.
inline constexpr int kBotItemStock = 3;

struct AutoPlayOptions {
    BotSkill skill = BotSkill::Perfect;
    uint64_t seed = 1;
    // Steps to wait once the shooter is ready before the next shot: 1 plays as fast as the
    // rules allow, a window's demo waits as a person would.
    int thinkFrames = 1;
    // Take up the items the game holds (see ShotPlanner); off, the item pad is never touched.
    bool useItems = false;
    // A game still running after this many steps is given up as stuck.
    int64_t frameLimit = 60 * 60 * 30;
};

struct AutoPlayResult {
    int level = 0;
    bool won = false;
    bool stuck = false;
    int shotsGiven = 0; // as play started
    int shotsFired = 0;
    int shotsLeft = 0; // at the moment the game was decided
    int score = 0;
    int stars = 0;
    int catsRescued = 0, catTotal = 0;
    int64_t frames = 0; // steps from the first one of the level to its end dialog
    int itemsUsed = 0;  // item buttons taken up (the guide, item balls fired, tools put down)
};

class AutoPlayer {
public:
    struct Touch {
        enum class Phase { Down, Move, Up } phase;
        engine::Vec2 point;
    };

    explicit AutoPlayer(AutoPlayOptions options);

    // Once before each step. Outside level play it does nothing.
    std::vector<Touch> step(engine::Director& director);
    // Set once the game has ended (or was given up); cleared when another game starts.
    const std::optional<AutoPlayResult>& result() const { return result_; }
    const AutoPlayOptions& options() const { return options_; }

private:
    void watchTheEnd(GameScene& scene);
    // The touches of a tap on `p` (window points).
    static void tap(std::vector<Touch>& out, engine::Vec2 p);
    // Taps item button `item`; false when the button is not there to tap.
    bool tapItem(std::vector<Touch>& out, GameScene& scene, int item);
    engine::Vec2 toWindow(const GameScene& scene, engine::Vec2 p) const;

    AutoPlayOptions options_;
    ShotPlanner planner_;
    const GameScene* scene_ = nullptr; // the game being played; a new one starts afresh
    std::optional<AutoPlayResult> result_;
    int64_t frames_ = 0;
    int readyFor_ = 0;
    std::optional<PlannedShot> pending_; // waiting for the swap or the item to show
    int itemsUsed_ = 0;
    int shotsFired_ = 0;
    int toolsUsed_ = 0;
    int shotsGiven_ = 0;
    std::optional<int> shotsLeftAtEnd_;
};

} // namespace game
