#pragma once
// The settings writes that several scenes share: the map's daily reset, the start menu's
// start-up writes, the play scenes' saveKeyValue and the daily-mission step.

#include <string>

namespace engine {
class Clock;
class SettingsStore;
} // namespace engine
namespace game {

class GameSettings;

// Resets the daily missions, the spin machine and the challenge entry when today's day of the
// month differs from "LastDay" (a first run reads 0, so it always resets). Only the day of the
// month is compared: 5 March then 5 April does not reset. Returns whether it reset. No flush.
bool runDailyReset(GameSettings& settings, int todayDayOfMonth);
bool runDailyReset(GameSettings& settings, engine::Clock& clock);

// What the start menu writes each time it is built, then flushes.
void writeStartMenuSettings(GameSettings& settings);

// Writes one key by its type text: "int" writes intValue, "bool" boolValue, "double"
// doubleValue; any other text writes nothing. Flushes in every case.
void saveKeyValue(engine::SettingsStore& store, const std::string& type, const std::string& key, int intValue,
                  bool boolValue, double doubleValue);

// One step of daily mission m (0..6): counts "DailyMissionComplete" + m down; when it reaches
// 0 a mission still under way becomes done (1, reward waiting). No flush.
void advanceDailyMission(GameSettings& settings, int m);

} // namespace game
