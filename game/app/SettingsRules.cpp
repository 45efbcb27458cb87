/*
 * Applies the settings changes that scenes share, through GameSettings or, for saveKeyValue,
 * straight on the store. The daily reset and the mission step work on the same two values per
 * mission: the reset loads the step count and puts the state at 0, the step counts down and moves
 * the state to 1. Those two leave the flush to their caller; the other two flush themselves.
 */
#include "game/app/SettingsRules.h"

#include "engine/base/Clock.h"
#include "engine/store/SettingsStore.h"
#include "game/app/GameSettings.h"

namespace game {

bool runDailyReset(GameSettings& settings, int todayDayOfMonth)
{
    if (settings.lastDay() == todayDayOfMonth) return false;
    for (int m = 0; m < keys::kDailyMissionCount; ++m) {
        settings.setDailyMission(m, 0);
        settings.setDailyMissionComplete(m, keys::kDailyMissionSteps[m]);
    }
    settings.setLastDay(todayDayOfMonth);
    settings.setSpinCount(1);
    settings.setSpinbuyCount(0);
    settings.setUnlimitCount(0);
    return true;
}

bool runDailyReset(GameSettings& settings, engine::Clock& clock)
{
    return runDailyReset(settings, clock.localDayOfMonth());
}

void writeStartMenuSettings(GameSettings& settings)
{
    // The number of completed levels serves as a zero-based index: with 5 done the map centres on
    // index 5, which is level 6.
    settings.setMapCenterLevel(settings.completeLevel());
    settings.setLevelWillNext(false);
    settings.setGameoverShopShow(false);
    settings.flush();
}

void saveKeyValue(engine::SettingsStore& store, const std::string& type, const std::string& key, int intValue,
                  bool boolValue, double doubleValue)
{
    if (type == "int") {
        store.setIntegerForKey(key, intValue);
    } else if (type == "bool") {
        store.setBoolForKey(key, boolValue);
    } else if (type == "double") {
        store.setDoubleForKey(key, doubleValue);
    }
    store.flush();
}

void advanceDailyMission(GameSettings& settings, int m)
{
    const int remaining = settings.dailyMissionComplete(m);
    if (remaining >= 2) {
        settings.setDailyMissionComplete(m, remaining - 1);
        return;
    }
    settings.setDailyMissionComplete(m, 0);
    // Only state 0 moves on, so a further step after the reward was taken leaves the 2 in place.
    if (settings.dailyMission(m) == 0) settings.setDailyMission(m, 1);
}

} // namespace game
