#pragma once
// The catalogue of every key the game keeps in the settings store: its name, its type and the
// default that reads pass. Scenes read and write through these constants (or GameSettings), so a
// key name or a default is spelled once, here.

#include <climits>
#include <string>

namespace game {

namespace keys {

// The values an int key may hold. A read clamps what the store holds into it, so a value
// damaged or edited outside the game can never reach the game's arithmetic out of range.
struct Range {
    int lo = INT_MIN;
    int hi = INT_MAX;
    constexpr bool contains(int v) const { return v >= lo && v <= hi; }
};

// A key with a fixed name. `def` is what a read passes as its default; `range` bounds the
// values of an int key (bool keys leave it alone).
template <typename T> struct Key {
    const char* name;
    T def;
    Range range{};
};

// A family of keys formed by a prefix followed at once by a decimal number ("%s%d":
// "LevelStar" and 7 give "LevelStar7"). [first, last] is the range of numbers the game uses;
// `range` bounds the values of int keys.
template <typename T> struct KeyFamily {
    const char* prefix;
    T def;
    int first;
    int last;
    Range range{};

    std::string name(int n) const;
    constexpr bool contains(int n) const { return n >= first && n <= last; }
};

// "%s%d" of prefix and n: no separator, no leading zeros.
std::string compose(const char* prefix, int n);

template <typename T> std::string KeyFamily<T>::name(int n) const { return compose(prefix, n); }

// --- Ranges shared by the keys -------------------------------------------------------------
inline constexpr int kLevelCount = 130;      // levels 1..130; larger level numbers count as 130
inline constexpr int kMaxCoins = 999999;     // coins saturate here
inline constexpr int kMaxItemCount = 9999;   // item counts saturate here
inline constexpr int kItemCount = 7;         // items 1..7
inline constexpr int kCharacterCount = 5;    // cats 1..5
inline constexpr int kDailyMissionCount = 7; // missions 0..6
// Steps a daily mission needs after the daily reset, by mission 0..6.
inline constexpr int kDailyMissionSteps[kDailyMissionCount] = {2, 1, 1, 1, 3, 3, 2};
inline constexpr int kMaxDailyMissionSteps = 3;
// Values with no bound of their own (coins as stored, counts) are read at most this big,
// so a read plus any amount the game adds still fits an int.
inline constexpr int kMaxAddable = INT_MAX / 2;
inline constexpr Range kLevels{0, kLevelCount};
inline constexpr Range kNonNegative{0, INT_MAX};

// --- Preferences ---------------------------------------------------------------------------
inline constexpr Key<bool> music{"music", true};
inline constexpr Key<bool> soundEffect{"sound_effect", true};
inline constexpr Key<bool> isRated{"israted", false};

// --- Level progress ------------------------------------------------------------------------
inline constexpr Key<int> coin{"coin", 200, {0, kMaxAddable}};
inline constexpr Key<int> completeLevel{"complete_level", 0, kLevels};
// 1..130 the level chosen in the start dialog, 0 the challenge mode.
inline constexpr Key<int> currentLevel{"current_level", 1, kLevels};
// The fail dialog reads the same key with no default, so a fresh store reads as challenge (0).
inline constexpr Key<int> currentLevelFailDialog{"current_level", 0, kLevels};
inline constexpr KeyFamily<int> highscore{"highscore", 0, 1, kLevelCount, kNonNegative};
inline constexpr KeyFamily<int> levelStar{"LevelStar", 0, 1, kLevelCount, {0, 3}};
inline constexpr Key<int> challengeHighscore{"challenge_highscore", 0, kNonNegative};
inline constexpr Key<int> levelScore{"level_score", 0, kNonNegative};
inline constexpr Key<int> targetScore{"target_score", 0, kNonNegative};
inline constexpr Key<bool> levelWillNext{"level_will_next", false};
// Zero-based map index to centre on. Its default is not a constant: it is "complete_level"
// as the map reads it (see GameSettings::mapCenterLevel); `def` here is never used.
inline constexpr Key<int> mapCenterLevel{"mapcenter_level", 0, kLevels};
inline constexpr Key<bool> gameoverShopShow{"gameover_shop_show", false};

// --- Items and characters ------------------------------------------------------------------
inline constexpr KeyFamily<int> itemCount{"item_count", 0, 1, kItemCount, {0, kMaxItemCount}};
inline constexpr Key<int> characterId{"character_id", 0, {0, kCharacterCount - 1}}; // cat number - 1
inline constexpr Key<int> lastCharacter{
    "last_character", 4, {0, kCharacterCount - 1}}; // cat index the shop showed last
// True once cat n has been unlocked (the name reads backwards: true means unlocked).
// Cat 1 is always available and its key is never read.
inline constexpr KeyFamily<bool> locked{"Locked", false, 1, kCharacterCount};
inline constexpr KeyFamily<int> characterLevel{"character_level", 0, 1, kCharacterCount, {0, 3}};
// Written when a cat is obtained; nothing reads it, so `def` is never used.
inline constexpr KeyFamily<bool> characterTaken{"character_taken", false, 1, kCharacterCount};

// --- Daily state ---------------------------------------------------------------------------
inline constexpr Key<int> lastDay{"LastDay", 0, {0, 31}}; // day of month (1..31) of the last reset
// 0 under way, 1 done and reward waiting, 2 reward taken.
inline constexpr KeyFamily<int> dailyMission{"DailyMission", 0, 0, kDailyMissionCount - 1, {0, 2}};
// Steps still needed.
inline constexpr KeyFamily<int> dailyMissionComplete{
    "DailyMissionComplete", 0, 0, kDailyMissionCount - 1, {0, kMaxDailyMissionSteps}};
inline constexpr Key<int> spinCount{"spinCount", 0, {0, 1}};
inline constexpr Key<int> spinbuyCount{"spinbuyCount", 0, {0, kMaxAddable}};
inline constexpr Key<int> unlimitCount{"unlimit_count", 0, {0, 1}};
// Seconds since the epoch when the challenge entry was used; written, never read.
inline constexpr Key<int> unlimitTime{"unlimit_time", 0};

} // namespace keys

} // namespace game
