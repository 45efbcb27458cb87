// The player program's choice of aim for scripted games: every 3 degrees from `lowest` to
// 180 - `lowest` flown on probe copies of the rules, one shot deep and without the swap, so
// a test's fixture decides what the loaded ball can do.
#pragma once

#include "game/bot/ShotPlanner.h"
#include "game/play/rules/PlayRules.h"
#include "tests/game_play/PlayScreen.h"

namespace playtest {

inline Vec2 aimAtDegrees(const PlayScreen& s, double degrees)
{
    return game::ShotPlanner::aimPoint(s.shooter(), static_cast<float>(degrees), 300.0f);
}

inline Vec2 bestAim(PlayScreen& s, int lowest = 12)
{
    game::PlannerSettings settings;
    settings.fanStep = 3.0f;
    settings.lowest = static_cast<float>(lowest);
    settings.lookAheadShots = 0;
    settings.trySwap = false;
    game::ShotPlanner planner(settings, 1);
    return aimAtDegrees(s, planner.plan(s.rules()).degrees);
}

} // namespace playtest
