/*
 * Works out mission progress and totals from the settings and pays a finished mission. No state is
 * kept here: the mark kTaken in the settings is what stops a second payment.
 */
#include "game/map/DailyMissions.h"

#include <algorithm>

#include "game/app/GameSettings.h"

namespace game {

int DailyMissions::stepsNeeded(int m) { return keys::kDailyMissionSteps[m]; }

int DailyMissions::stepsDone(const GameSettings& settings, int m)
{
    // The stored number counts the steps still to go: 5 needed with 2 left gives 3 done, and a
    // stored 7 is clamped to 0.
    return std::clamp(stepsNeeded(m) - settings.dailyMissionComplete(m), 0, stepsNeeded(m));
}

int DailyMissions::waiting(const GameSettings& settings)
{
    int n = 0;
    for (int m = 0; m < kCount; ++m)
        if (settings.dailyMission(m) == kDone) ++n;
    return n;
}

bool DailyMissions::allTaken(const GameSettings& settings)
{
    for (int m = 0; m < kCount; ++m)
        if (settings.dailyMission(m) != kTaken) return false;
    return true;
}

bool DailyMissions::collect(GameSettings& settings, int m)
{
    if (m < 0 || m >= kCount || settings.dailyMission(m) != kDone) return false;
    const Reward r = reward(m);
    // The cap applies before the reward is added, so the sum can exceed it by that reward.
    settings.setCoin(std::min(settings.coin(), keys::kMaxCoins) + r.coins);
    if (r.itemCount > 0) {
        const int item = r.itemBall - 30;
        settings.setItemCount(item, settings.itemCount(item) + r.itemCount);
    }
    settings.setDailyMission(m, kTaken);
    return true;
}

} // namespace game
