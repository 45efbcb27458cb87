// The settings-key catalogue and the shared settings writes, against a real store.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TempSettings.h"
#include "engine/base/Clock.h"
#include "game/app/GameSettings.h"
#include "game/app/SettingsKeys.h"
#include "game/app/SettingsRules.h"

namespace {

using namespace game;

using Settings = TempSettings;

// Nothing has been written, so every value comes from a default. The booleans share the int
// column, true as 1 and false as 0. current_level is one key with two defaults: 1 for the general
// and play readers, 0 in the fail dialog.
TEST_F(Settings, FreshInstallReadsTheCatalogueDefaults)
{
    GameSettings s(store());
    struct Case {
        const char* what;
        int actual;
        int expected;
    };
    const std::vector<Case> cases = {
        {"coin", s.coin(), 200},
        {"current_level", s.currentLevel(), 1},
        {"current_level in play", s.currentLevelForPlay(), 1},
        {"current_level in the fail dialog", s.currentLevelFailDialog(), 0},
        {"complete_level", s.completeLevel(), 0},
        {"music", s.music(), true},
        {"sound_effect", s.soundEffect(), true},
        {"israted", s.isRated(), false},
        {"level_will_next", s.levelWillNext(), false},
        {"gameover_shop_show", s.gameoverShopShow(), false},
        {"last_character", s.lastCharacter(), 4},
        {"character_id", s.characterId(), 0},
        {"LastDay", s.lastDay(), 0},
        {"spinCount", s.spinCount(), 0},
        {"highscore1", s.highscore(1), 0},
        {"LevelStar130", s.levelStar(130), 0},
        {"item_count7", s.itemCount(7), 0},
        {"Locked2", s.characterUnlocked(2), false},
        {"character_level5", s.characterLevel(5), 0},
        {"DailyMission0", s.dailyMission(0), 0},
        {"mapcenter_level", s.mapCenterLevel(), 0},
        {"star total", s.starTotal(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

// A store damaged or edited outside the game can hold any int under any key: every read
// comes back within the key's range, so no reader's arithmetic (cat number = id + 1, coins
// plus a price) can overflow.
TEST_F(Settings, EveryIntKeyReadsWithinItsRangeWhateverTheStoreHolds)
{
    GameSettings s(store());
    struct Case {
        std::string key;
        // A function and not a value, because the store is rewritten between reads and each one
        // has to look again.
        std::function<int()> read;
        int lo, hi;
    };
    // lo and hi are the bounds each reader promises. current_level appears three times because its
    // readers differ: the one for play never goes below 1, the others allow 0. A new int key needs
    // its own row here to be covered.
    const std::vector<Case> cases = {
        {"coin", [&] { return s.coin(); }, 0, keys::kMaxAddable},
        {"complete_level", [&] { return s.completeLevel(); }, 0, 130},
        {"current_level", [&] { return s.currentLevel(); }, 0, 130},
        {"current_level", [&] { return s.currentLevelFailDialog(); }, 0, 130},
        {"current_level", [&] { return s.currentLevelForPlay(); }, 1, 130},
        {"highscore5", [&] { return s.highscore(5); }, 0, INT_MAX},
        {"LevelStar5", [&] { return s.levelStar(5); }, 0, 3},
        {"challenge_highscore", [&] { return s.challengeHighscore(); }, 0, INT_MAX},
        {"level_score", [&] { return s.levelScore(); }, 0, INT_MAX},
        {"target_score", [&] { return s.targetScore(); }, 0, INT_MAX},
        {"mapcenter_level", [&] { return s.mapCenterLevel(); }, 0, 130},
        {"item_count3", [&] { return s.itemCount(3); }, 0, 9999},
        {"character_id", [&] { return s.characterId(); }, 0, 4},
        {"last_character", [&] { return s.lastCharacter(); }, 0, 4},
        {"character_level2", [&] { return s.characterLevel(2); }, 0, 3},
        {"LastDay", [&] { return s.lastDay(); }, 0, 31},
        {"DailyMission4", [&] { return s.dailyMission(4); }, 0, 2},
        {"DailyMissionComplete4", [&] { return s.dailyMissionComplete(4); }, 0, 3},
        {"spinCount", [&] { return s.spinCount(); }, 0, 1},
        {"spinbuyCount", [&] { return s.spinbuyCount(); }, 0, keys::kMaxAddable},
        {"unlimit_count", [&] { return s.unlimitCount(); }, 0, 1},
    };
    for (const Case& c : cases) {
        // The two ends of int and the value just below zero. Every lower bound is 0 or 1, so -1 is
        // outside each range.
        for (int stored : {INT_MIN, -1, INT_MAX}) {
            store().setIntegerForKey(c.key, stored);
            const int v = c.read();
            EXPECT_GE(v, c.lo) << c.key << " holding " << stored;
            EXPECT_LE(v, c.hi) << c.key << " holding " << stored;
        }
        // A value in range reads back as it is.
        store().setIntegerForKey(c.key, c.lo + 1);
        // One above the lower bound fits even the narrowest range, 0 to 1 for spinCount; for the
        // play reader it comes to 2.
        EXPECT_EQ(c.read(), c.lo + 1) << c.key;
    }
    // The map's index falls back to complete_level, which is bounded too.
    store().setIntegerForKey("complete_level", INT_MAX);
    // A NaN has no integer form, so the stored centre is unusable and the fallback decides:
    // INT_MAX under complete_level, cut to 130.
    store().setDoubleForKey("mapcenter_level", std::nan(""));
    EXPECT_EQ(s.mapCenterLevel(), 130);
    // At most 3 stars on each of 130 levels, so 390 is the ceiling.
    EXPECT_EQ(s.starTotal() <= 3 * 130, true);
}

// A default outside its own range would break the promise the readers make as soon as a key is
// missing. Single keys and numbered families are different types, and a braced list takes only
// one, hence the two loops. current_level is listed twice because of its two defaults.
TEST(SettingsKeys, EveryDefaultLiesInItsKeysRange)
{
    for (const auto& k : {keys::coin, keys::completeLevel, keys::currentLevel, keys::currentLevelFailDialog,
                          keys::challengeHighscore, keys::levelScore, keys::targetScore, keys::mapCenterLevel,
                          keys::characterId, keys::lastCharacter, keys::lastDay, keys::spinCount,
                          keys::spinbuyCount, keys::unlimitCount})
        EXPECT_TRUE(k.range.contains(k.def)) << k.name;
    for (const auto& f : {keys::highscore, keys::levelStar, keys::itemCount, keys::characterLevel,
                          keys::dailyMission, keys::dailyMissionComplete})
        EXPECT_TRUE(f.range.contains(f.def)) << f.prefix;
}

// The number is appended in plain decimal with no padding: 5 gives "LevelStar5", not
// "LevelStar05". Progress in existing saves is found by these exact names, so changing a prefix
// would make it read as never written.
TEST(SettingsKeys, CompositeKeysArePrefixAndNumberWithNoSeparator)
{
    struct Case {
        std::string actual;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {keys::levelStar.name(15), "LevelStar15"},
        {keys::highscore.name(15), "highscore15"},
        {keys::levelStar.name(5), "LevelStar5"},
        {keys::highscore.name(5), "highscore5"},
        {keys::highscore.name(130), "highscore130"},
        {keys::itemCount.name(3), "item_count3"},
        {keys::locked.name(2), "Locked2"},
        {keys::characterLevel.name(4), "character_level4"},
        {keys::characterTaken.name(5), "character_taken5"},
        {keys::dailyMission.name(0), "DailyMission0"},
        {keys::dailyMissionComplete.name(6), "DailyMissionComplete6"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST_F(Settings, AccessorsUseTheCatalogueKeyNames)
{
    // Written through the typed helpers, read back by the literal names other code and old
    // saves use.
    GameSettings s(store());
    s.setCoin(1234);
    s.setHighscore(15, 9000);
    s.setLevelStar(15, 2);
    s.setItemCount(3, 7);
    s.setCharacterUnlocked(2, true);
    s.setCharacterLevel(4, 3);
    s.setCharacterTaken(5);
    s.setDailyMissionComplete(6, 1);
    // Fits a signed 32-bit int, whose largest value is 2147483647, which matters because the key
    // is read back as an int below.
    s.setUnlimitTime(1767225600);
    EXPECT_EQ(store().getIntegerForKey("coin"), 1234);
    EXPECT_EQ(store().getIntegerForKey("highscore15"), 9000);
    EXPECT_EQ(store().getIntegerForKey("LevelStar15"), 2);
    EXPECT_EQ(store().getIntegerForKey("item_count3"), 7);
    EXPECT_TRUE(store().getBoolForKey("Locked2"));
    EXPECT_EQ(store().getIntegerForKey("character_level4"), 3);
    EXPECT_TRUE(store().getBoolForKey("character_taken5"));
    EXPECT_EQ(store().getIntegerForKey("DailyMissionComplete6"), 1);
    EXPECT_EQ(store().getIntegerForKey("unlimit_time"), 1767225600);
}

// Readers of the same key can differ on purpose. With 1500000 coins stored, coinShown stops at
// 999999 while coin returns the full amount; with current_level at 0, the play reader answers 1
// and the general one 0. Swapping one reader for another changes what its caller gets.
TEST_F(Settings, ReadersSaturateWhereTheirCallersDo)
{
    GameSettings s(store());
    struct Case {
        const char* key;
        int stored;
        std::function<int()> read;
        int expected;
    };
    const std::vector<Case> cases = {
        {"item_count5", 12000, [&] { return s.itemCount(5); }, 9999},
        {"item_count5", 9999, [&] { return s.itemCount(5); }, 9999},
        {"item_count5", 3, [&] { return s.itemCount(5); }, 3},
        {"current_level", 131, [&] { return s.currentLevelForPlay(); }, 130},
        {"current_level", 130, [&] { return s.currentLevelForPlay(); }, 130},
        {"current_level", 0, [&] { return s.currentLevelForPlay(); }, 1},
        {"current_level", 0, [&] { return s.currentLevel(); }, 0}, // challenge
        // Even the readers that take the value as stored keep it within the key's range.
        {"current_level", 200, [&] { return s.currentLevel(); }, 130},
        {"complete_level", 150, [&] { return s.completeLevelCapped(); }, 130},
        {"complete_level", 150, [&] { return s.completeLevel(); }, 130},
        {"coin", 1500000, [&] { return s.coinShown(); }, 999999},
        {"coin", 1500000, [&] { return s.coin(); }, 1500000},
    };
    for (const Case& c : cases) {
        // Written straight to the store, because the typed setters would cut some of these values
        // before the reader sees them.
        store().setIntegerForKey(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected) << c.key << " stored as " << c.stored;
    }
}

// The results are read from the store and not through GameSettings, whose readers apply limits of
// their own and would hide a setter that stored too much. Levels above 130 become 130, item counts
// stay within 0 to 9999.
TEST_F(Settings, WritersKeepTheirRanges)
{
    GameSettings s(store());
    s.setCurrentLevel(200);
    EXPECT_EQ(store().getIntegerForKey("current_level"), 130);
    s.setCurrentLevel(0);
    // The default of -1 tells a stored 0 from a key that was never written; level 0 is a legal
    // value and is not raised to 1 on writing.
    EXPECT_EQ(store().getIntegerForKey("current_level", -1), 0);
    s.setItemCount(2, 10005);
    EXPECT_EQ(store().getIntegerForKey("item_count2"), 9999);
    s.setItemCount(2, -1);
    EXPECT_EQ(store().getIntegerForKey("item_count2", -1), 0);
}

// The cleared level stands in only while the centre has never been set. Once it is written the
// key's own value wins, even though 3 is lower than 17.
TEST_F(Settings, MapCentreDefaultsToTheClearedLevelCount)
{
    GameSettings s(store());
    s.setCompleteLevel(17);
    EXPECT_EQ(s.mapCenterLevel(), 17);
    s.setMapCenterLevel(3);
    EXPECT_EQ(s.mapCenterLevel(), 3);
}

// Levels 1 and 130 are the two ends of the sum, so a loop that stops one short at either side
// loses stars: 3 + 2 + 1 = 6.
TEST_F(Settings, StarTotalSumsEveryLevel)
{
    GameSettings s(store());
    s.setLevelStar(1, 3);
    s.setLevelStar(64, 2);
    s.setLevelStar(130, 1);
    s.setLevelStar(131, 3); // no such level: not counted
    EXPECT_EQ(s.starTotal(), 6);
}

// --- Daily reset --------------------------------------------------------------------------

// Leaves every daily key away from what a reset writes, so a reset (or none) shows.
void dirtyDailyState(GameSettings& s, int lastDay)
{
    s.setLastDay(lastDay);
    for (int m = 0; m < keys::kDailyMissionCount; ++m) {
        // A reset writes 0 here and between 1 and 3 below, so 2 and 0 cannot be mistaken for its
        // work. The three counters that follow differ from their reset values of 1, 0 and 0 in the
        // same way.
        s.setDailyMission(m, 2);
        s.setDailyMissionComplete(m, 0);
    }
    s.setSpinCount(0);
    s.setSpinbuyCount(4);
    s.setUnlimitCount(1);
}

// Only the day number is compared, so coming back exactly a month later, on the 5th again, does
// not reset. On a first run the last day reads as 0, which is no day of a month, so the reset
// always happens.
TEST_F(Settings, DailyResetComparesOnlyTheDayOfTheMonth)
{
    struct Case {
        const char* what;
        int lastDay; // 0: never written (only the first case, on the fresh store)
        int today;
        bool resets;
    };
    const std::vector<Case> cases = {
        {"first run", 0, 5, true},
        {"5 March, then 5 April", 5, 5, false},
        {"5 March, then 6 March", 5, 6, true},
        {"31 January, then 1 February", 31, 1, true},
        {"later the same day", 17, 17, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSettings s(store());
        // The first case must leave the store untouched, as it is about keys that do not exist
        // yet. The cases after it share the store and overwrite what the one before left.
        if (c.lastDay != 0) {
            dirtyDailyState(s, c.lastDay);
        }
        // The time is the same in every case and only the day of the month changes, so the outcome
        // depends on the day alone.
        engine::FixedClock clock(1767225600, c.today);
        EXPECT_EQ(runDailyReset(s, clock), c.resets);
        if (c.resets) {
            // Steps each of the seven missions needs, by mission number. The reset stores them as
            // the steps remaining, which advanceDailyMission then counts down.
            const int steps[] = {2, 1, 1, 1, 3, 3, 2};
            for (int m = 0; m < 7; ++m) {
                EXPECT_EQ(s.dailyMission(m), 0) << m;
                EXPECT_EQ(s.dailyMissionComplete(m), steps[m]) << m;
            }
            EXPECT_EQ(s.lastDay(), c.today);
            EXPECT_EQ(s.spinCount(), 1);
            EXPECT_EQ(s.spinbuyCount(), 0);
            EXPECT_EQ(s.unlimitCount(), 0);
        } else {
            // Without a reset the values from dirtyDailyState must all still be there; mission 3
            // stands for the seven.
            EXPECT_EQ(s.dailyMission(3), 2);
            EXPECT_EQ(s.dailyMissionComplete(3), 0);
            EXPECT_EQ(s.spinCount(), 0);
            EXPECT_EQ(s.spinbuyCount(), 4);
            EXPECT_EQ(s.unlimitCount(), 1);
        }
    }
}

// Mission 0 starts the day with 2 steps, and one advance leaves 1. A second reset on the same day
// would put it back to 2 and wipe out that progress.
TEST_F(Settings, DailyResetRunsOncePerDay)
{
    GameSettings s(store());
    engine::FixedClock clock(1767225600, 9);
    EXPECT_TRUE(runDailyReset(s, clock));
    advanceDailyMission(s, 0);
    EXPECT_FALSE(runDailyReset(s, clock));
    EXPECT_EQ(s.dailyMissionComplete(0), 1) << "progress made today survives the second map visit";
}

// State 0 is under way, 1 is done with the reward waiting, 2 is reward taken. The remaining count
// stops at 0, and reaching it moves only state 0 on to 1. A taken reward therefore stays taken,
// even from 1 step remaining, and cannot be collected again.
TEST_F(Settings, DailyMissionStepCountsDownThenMarksDone)
{
    struct Case {
        int remaining, state;
        int expectedRemaining, expectedState;
    };
    const std::vector<Case> cases = {
        {3, 0, 2, 0},               // still under way
        {2, 0, 1, 0}, {1, 0, 0, 1}, // last step: done, reward waiting
        {0, 0, 0, 1}, {0, 1, 0, 1}, // already done: stays
        {0, 2, 0, 2},               // reward taken: stays taken
        {1, 2, 0, 2},
    };
    GameSettings s(store());
    for (const Case& c : cases) {
        // Both values are set afresh for each case, so the rows do not depend on one another.
        s.setDailyMissionComplete(4, c.remaining);
        s.setDailyMission(4, c.state);
        advanceDailyMission(s, 4);
        EXPECT_EQ(s.dailyMissionComplete(4), c.expectedRemaining) << c.remaining << "/" << c.state;
        EXPECT_EQ(s.dailyMission(4), c.expectedState) << c.remaining << "/" << c.state;
    }
}

// --- Start menu and saveKeyValue ------------------------------------------------------------

TEST_F(Settings, StartMenuWritesAreFlushed)
{
    GameSettings s(store());
    s.setCompleteLevel(12);
    // Set to 40 so that the write has something to change: it must bring the centre back to the
    // cleared level, 12.
    s.setMapCenterLevel(40);
    s.setLevelWillNext(true);
    s.setGameoverShopShow(true);
    writeStartMenuSettings(s);

    // A second store on the same file sees only what was flushed, so reading through it tests the
    // flush and not just the values.
    auto other = reopen();
    GameSettings seen(*other);
    EXPECT_EQ(seen.mapCenterLevel(), 12);
    // The read above would give 12 even with the key missing, because it falls back to
    // complete_level. This one goes to the key itself, with -1 if absent, and so proves it was
    // written.
    EXPECT_EQ(other->getIntegerForKey("mapcenter_level", -1), 12);
    EXPECT_FALSE(seen.levelWillNext());
    EXPECT_FALSE(seen.gameoverShopShow());
    EXPECT_EQ(other->getIntegerForKey("complete_level"), 12);
}

// The type string picks which of the three values is stored. It must match exactly: "float", "Int"
// and the empty string match none and store nothing.
TEST_F(Settings, SaveKeyValueWritesByTypeAndAlwaysFlushes)
{
    struct Case {
        const char* type;
        // What a second store on the same file then reads for the key.
        int expectedInt;
        bool expectedBool;
        double expectedDouble;
    };
    // Sentinels as defaults show whether anything was written.
    const std::vector<Case> cases = {
        {"int", 41, false, -1.0},   {"bool", -1, true, -1.0}, {"double", -1, false, 2.5},
        {"float", -1, false, -1.0}, {"Int", -1, false, -1.0}, {"", -1, false, -1.0},
    };
    for (const Case& c : cases) {
        // Each type gets a key of its own, so a value written by one case cannot pass for the
        // result of another. The empty type uses "value_empty".
        const std::string key = std::string("value_") + (c.type[0] ? c.type : "empty");
        // All three values go in every time: 41, true and 2.5. Only the one that matches the type
        // may come out.
        saveKeyValue(store(), c.type, key, 41, true, 2.5);
        // The flush made the write (or no write) visible to another store at once.
        auto other = reopen();
        // A known type is read back only with its own getter. For an unknown one all three getters
        // must return their defaults, since a write of any kind would be wrong.
        if (std::string(c.type) == "int") {
            EXPECT_EQ(other->getIntegerForKey(key, -1), c.expectedInt);
        } else if (std::string(c.type) == "bool") {
            EXPECT_EQ(other->getBoolForKey(key, false), c.expectedBool);
        } else if (std::string(c.type) == "double") {
            EXPECT_DOUBLE_EQ(other->getDoubleForKey(key, -1.0), c.expectedDouble);
        } else {
            EXPECT_EQ(other->getIntegerForKey(key, -1), -1) << "type '" << c.type << "'";
            EXPECT_FALSE(other->getBoolForKey(key, false)) << "type '" << c.type << "'";
            EXPECT_DOUBLE_EQ(other->getDoubleForKey(key, -1.0), -1.0) << "type '" << c.type << "'";
        }
    }
}

// The flush covers the whole store and not just the key passed in. A call that stores nothing
// itself still puts earlier pending writes in the file, here the 777 coins, and a caller may
// depend on that.
TEST_F(Settings, SaveKeyValueWithAnUnknownTypeStillFlushesEarlierWrites)
{
    GameSettings s(store());
    s.setCoin(777); // left pending by its writer
    saveKeyValue(store(), "text", "anything", 1, true, 1.0);
    auto other = reopen();
    EXPECT_EQ(other->getIntegerForKey("coin", -1), 777);
}

} // namespace
