// Chooses a shot for the player program: every aim of a fan is flown through the game's own
// rules on a probe copy (the same flight, bounces, snapping, matching, drops, specials,
// cats and boss), each outcome is scored, and the best few are looked at one shot further
// with the ball that comes next. Firing the next ball first (the swap) is tried as well.
// No scene, no clock: given the same rules and the same generator it chooses the same shot.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Random48.h"
#include "engine/base/Vec2.h"
#include "game/play/rules/PlayRules.h"

namespace game {

enum class BotSkill { Perfect, Human };

// "perfect" / "human"; false for anything else.
bool parseBotSkill(const std::string& name, BotSkill& out);
const char* botSkillName(BotSkill skill);

struct PlannedShot {
    float degrees = 90.0f; // the aim, 90 straight up, measured from the shooter
    bool swapFirst = false;
    double value = 0.0; // the score of the chosen outcome (for tests and the log)
};

struct PlannerSettings {
    float fanStep = 0.5f;   // degrees between probe aims
    float lowest = 8.0f;    // the fan runs from here to 180 - lowest
    int lookAheadShots = 6; // best first shots looked at one shot further; 0: none
    float nextFanStep = 2.0f;
    float aimNoise = 0.0f; // degrees (standard deviation) added to the chosen aim
    bool trySwap = true;   // also fire the next ball first
    static PlannerSettings forSkill(BotSkill skill);
};

class ShotPlanner {
public:
    ShotPlanner(PlannerSettings settings, uint64_t seed)
        : settings_(settings)
        , noise_(static_cast<long>(seed * 2654435761ULL + 17))
    {}

    // The shot to take from `rules` at rest (ready to fire). Leaves `rules` untouched.
    PlannedShot plan(const PlayRules& rules);

    // Where a touch must be for an aim of `degrees` from the shooter point `from`.
    static engine::Vec2 aimPoint(engine::Vec2 from, float degrees, float reach);

    // Probes flown by the last plan (for the benchmark and tests).
    int probesFlown() const { return probes_; }

private:
    struct Outcome {
        bool fired = false;
        int snapCell = -1;
        double value = 0.0;
    };
    // Flies one shot on `probe` (already a copy) and scores what it did.
    Outcome fly(PlayRules& probe, float degrees);
    double bestFollowUp(const PlayRules& after);
    float gaussian();

    PlannerSettings settings_;
    engine::Random48 noise_;
    int probes_ = 0;
};

} // namespace game
