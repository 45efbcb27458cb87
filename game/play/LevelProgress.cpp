/*
 * Rates a finished level's score against its target and stores what the result improves: the
 * furthest completed level, the best score and its stars.
 */
#include "game/play/LevelProgress.h"

#include <algorithm>

#include "game/app/GameSettings.h"
#include "game/app/SettingsKeys.h"
#include "game/app/SettingsRules.h"

namespace game {

int starsForScore(int score, int target)
{
    // With a target of 1001 the second star starts at 1501.5, so 1501 earns one star and 1502
    // earns two.
    const double s = score;
    const double t = target;
    if (s < t) return 0;
    if (s < 1.5 * t) return 1;
    if (s < 2.0 * t) return 2;
    return 3;
}

SavedProgress saveWonLevel(GameSettings& settings, const LevelResult& r)
{
    SavedProgress out;
    out.completedLevels = r.completedLevels;
    out.highScore = r.highScore;
    if (r.level > r.completedLevels) {
        advanceDailyMission(settings, 6);
        out.newLevelCompleted = true;
        // The count rises by one and stops at the last level.
        out.completedLevels = std::min(r.completedLevels + 1, keys::kLevelCount);
        settings.setCompleteLevel(out.completedLevels);
        settings.flush();
    }
    out.newBest = saveBestScore(settings, r);
    if (out.newBest) out.highScore = r.score;
    settings.flush();
    return out;
}

bool saveBestScore(GameSettings& settings, const LevelResult& r)
{
    // An equal score passes and is written again.
    if (r.score < r.highScore) return false;
    settings.setHighscore(r.level, r.score);
    if (const int stars = starsForScore(r.score, r.target)) settings.setLevelStar(r.level, stars);
    return true;
}

} // namespace game
