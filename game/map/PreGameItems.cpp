/*
 * Buys a pre-game item and takes a purchase back, working on the settings it is handed. choose can
 * record the item's daily mission in a MissionBefore, and giveBack uses that record to put the
 * mission back, or counts one step back up without it.
 */
#include "game/map/PreGameItems.h"

#include "game/app/GameSettings.h"
#include "game/app/SettingsRules.h"

namespace game {

PreGameItems::Choice PreGameItems::choose(GameSettings& settings, int item, MissionBefore* before)
{
    const int coins = settings.coin();
    const int p = price(item);
    if (coins < p) return Choice::TooFewCoins;
    if (const int m = mission(item); m >= 0) {
        // Read before advanceDailyMission changes both values.
        if (before) *before = {settings.dailyMissionComplete(m), settings.dailyMission(m)};
        advanceDailyMission(settings, m);
    }
    settings.setCoin(coins - p);
    settings.setItemCount(item, settings.itemCount(item) + 1);
    return Choice::Bought;
}

void PreGameItems::giveBack(GameSettings& settings, int item, const MissionBefore& before)
{
    if (const int m = mission(item); m >= 0 && before.remaining >= 0) {
        settings.setDailyMissionComplete(m, before.remaining);
        settings.setDailyMission(m, before.state);
    } else if (m >= 0) {
        const int remaining = settings.dailyMissionComplete(m);
        const int target = keys::kDailyMissionSteps[m];
        // With a target of 3, one step left becomes 2; two steps left become the full 3 through
        // the other branch.
        if (remaining + 1 < target) {
            settings.setDailyMissionComplete(m, remaining + 1);
        } else {
            settings.setDailyMissionComplete(m, target);
            if (settings.dailyMission(m) == 1) settings.setDailyMission(m, 0);
        }
    }
    settings.setCoin(settings.coin() + price(item));
    settings.setItemCount(item, settings.itemCount(item) - 1);
}

} // namespace game
