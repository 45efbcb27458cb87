#pragma once
// Typed reads and writes of the game's settings keys over the engine's settings store. Each
// reader passes the catalogue's default and clamps the stored value into the key's range
// (plus the clamps its readers share); writers never flush unless their name says so (the
// caller decides when to flush).

#include "game/app/SettingsKeys.h"

namespace engine {
class SettingsStore;
}

namespace game {

class GameSettings {
public:
    explicit GameSettings(engine::SettingsStore& store)
        : store_(store)
    {}

    engine::SettingsStore& store() const { return store_; }
    void flush();

    // Generic access through the catalogue.
    int get(const keys::Key<int>& key) const;
    bool get(const keys::Key<bool>& key) const;
    int get(const keys::KeyFamily<int>& family, int n) const;
    bool get(const keys::KeyFamily<bool>& family, int n) const;
    void set(const keys::Key<int>& key, int value);
    void set(const keys::Key<bool>& key, bool value);
    void set(const keys::KeyFamily<int>& family, int n, int value);
    void set(const keys::KeyFamily<bool>& family, int n, bool value);

    // Preferences.
    bool music() const { return get(keys::music); }
    void setMusic(bool on) { set(keys::music, on); }
    bool soundEffect() const { return get(keys::soundEffect); }
    void setSoundEffect(bool on) { set(keys::soundEffect, on); }
    bool isRated() const { return get(keys::isRated); }
    void setIsRated(bool rated) { set(keys::isRated, rated); }

    // Coins as stored (default 200; 0..kMaxAddable). Writers saturate at 999999 themselves where their Part
    // says so; the host's reward entry deliberately adds after the cap.
    int coin() const { return get(keys::coin); }
    // Coins as the counters show them: at most 999999.
    int coinShown() const;
    void setCoin(int coins) { set(keys::coin, coins); }

    // Levels cleared as stored, within 0..130 (the map and the start menu read it so).
    int completeLevel() const { return get(keys::completeLevel); }
    // Levels cleared as level play and challenge play read it: above 130 counts as 130.
    int completeLevelCapped() const;
    void setCompleteLevel(int levels) { set(keys::completeLevel, levels); }

    // The chosen level, default 1, within 0..130 (map, start dialog, success dialog read it so).
    int currentLevel() const { return get(keys::currentLevel); }
    // The level level play plays: kept within 1..130.
    int currentLevelForPlay() const;
    // The fail dialog's read: no default, so a never-written key reads 0 (challenge).
    int currentLevelFailDialog() const { return get(keys::currentLevelFailDialog); }
    // Stores the level, a level above 130 as 130; 0 selects the challenge mode.
    void setCurrentLevel(int level);

    int highscore(int level) const { return get(keys::highscore, level); }
    void setHighscore(int level, int score) { set(keys::highscore, level, score); }
    int levelStar(int level) const { return get(keys::levelStar, level); }
    void setLevelStar(int level, int stars) { set(keys::levelStar, level, stars); }
    // Sum of "LevelStar" + n over levels 1..130: the map's star total.
    int starTotal() const;

    int challengeHighscore() const { return get(keys::challengeHighscore); }
    void setChallengeHighscore(int score) { set(keys::challengeHighscore, score); }
    int levelScore() const { return get(keys::levelScore); }
    void setLevelScore(int score) { set(keys::levelScore, score); }
    int targetScore() const { return get(keys::targetScore); }
    void setTargetScore(int score) { set(keys::targetScore, score); }
    bool levelWillNext() const { return get(keys::levelWillNext); }
    void setLevelWillNext(bool next) { set(keys::levelWillNext, next); }
    // Default: "complete_level" as the map reads it.
    int mapCenterLevel() const;
    void setMapCenterLevel(int index) { set(keys::mapCenterLevel, index); }
    bool gameoverShopShow() const { return get(keys::gameoverShopShow); }
    void setGameoverShopShow(bool show) { set(keys::gameoverShopShow, show); }

    // Item n (1..7): stored counts above 9999 read as 9999; writes saturate at 0..9999 too.
    int itemCount(int item) const;
    void setItemCount(int item, int count);

    int characterId() const { return get(keys::characterId); }
    void setCharacterId(int index) { set(keys::characterId, index); }
    int lastCharacter() const { return get(keys::lastCharacter); }
    void setLastCharacter(int index) { set(keys::lastCharacter, index); }
    // Cat n (1..5) unlocked: the key "Locked" + n holding true.
    bool characterUnlocked(int cat) const { return get(keys::locked, cat); }
    void setCharacterUnlocked(int cat, bool unlocked) { set(keys::locked, cat, unlocked); }
    int characterLevel(int cat) const { return get(keys::characterLevel, cat); }
    void setCharacterLevel(int cat, int level) { set(keys::characterLevel, cat, level); }
    void setCharacterTaken(int cat) { set(keys::characterTaken, cat, true); }

    int lastDay() const { return get(keys::lastDay); }
    void setLastDay(int day) { set(keys::lastDay, day); }
    int dailyMission(int m) const { return get(keys::dailyMission, m); }
    void setDailyMission(int m, int state) { set(keys::dailyMission, m, state); }
    int dailyMissionComplete(int m) const { return get(keys::dailyMissionComplete, m); }
    void setDailyMissionComplete(int m, int steps) { set(keys::dailyMissionComplete, m, steps); }
    int spinCount() const { return get(keys::spinCount); }
    void setSpinCount(int count) { set(keys::spinCount, count); }
    int spinbuyCount() const { return get(keys::spinbuyCount); }
    void setSpinbuyCount(int count) { set(keys::spinbuyCount, count); }
    int unlimitCount() const { return get(keys::unlimitCount); }
    void setUnlimitCount(int count) { set(keys::unlimitCount, count); }
    void setUnlimitTime(int secondsSinceEpoch) { set(keys::unlimitTime, secondsSinceEpoch); }

private:
    engine::SettingsStore& store_;
};

} // namespace game
