// A cat's progression as the shop, the start dialog and level play see it: what a fresh
// install holds, what each step stores, what things cost and what the level does in play.
#include <gtest/gtest.h>

#include "game/app/GameSettings.h"
#include "game/characters/CharacterProgress.h"
#include "tests/support/Harness.h"

using game::CharacterProgress;
using game::GameSettings;

namespace {

struct Store {
    fizztest::Harness h;
    GameSettings s{*h.settings()};
};

} // namespace

TEST(CharacterProgress, FreshInstallHasOnlyCatOneAtTopLevel)
{
    Store st;
    // Whatever the store says about cat 1, it stays unlocked at level 3.
    st.s.setCharacterUnlocked(1, false);
    st.s.setCharacterLevel(1, 0);
    struct Case {
        int cat;
        bool unlocked;
        int level;
    };
    for (const Case c :
         {Case{1, true, 3}, Case{2, false, 0}, Case{3, false, 0}, Case{4, false, 0}, Case{5, false, 0}}) {
        const auto p = CharacterProgress::load(&st.s, c.cat);
        EXPECT_EQ(p.isUnlocked(), c.unlocked) << "cat " << c.cat;
        EXPECT_EQ(p.level(), c.level) << "cat " << c.cat;
    }
    // Without any store the same holds.
    EXPECT_EQ(CharacterProgress::load(nullptr, 1).level(), 3);
    EXPECT_FALSE(CharacterProgress::load(nullptr, 4).isUnlocked());
}

TEST(CharacterProgress, StepsStoreTheirKeys)
{
    Store st;
    // Unlocking resets an older stored level to 0.
    st.s.setCharacterLevel(3, 2);
    auto p3 = CharacterProgress::load(&st.s, 3);
    EXPECT_EQ(p3.level(), 2);
    EXPECT_FALSE(p3.isUnlocked());
    p3.unlock(&st.s);
    EXPECT_TRUE(st.s.characterUnlocked(3));
    EXPECT_EQ(st.s.characterLevel(3), 0);
    EXPECT_EQ(p3.level(), 0);

    p3.buy(&st.s);
    EXPECT_EQ(st.s.characterLevel(3), 1);
    EXPECT_TRUE(st.s.get(game::keys::characterTaken, 3));
    // Another cat's keys are untouched.
    EXPECT_FALSE(st.s.characterUnlocked(2));
    EXPECT_EQ(st.s.characterLevel(2), 0);

    // A later load sees what was stored; the coins are never touched.
    const auto again = CharacterProgress::load(&st.s, 3);
    EXPECT_TRUE(again.isUnlocked());
    EXPECT_EQ(again.level(), 1);
    EXPECT_EQ(st.s.coin(), 200);
}

TEST(CharacterProgress, LevellingUpAdvancesMissionThreeOncePerLevel)
{
    struct Case {
        const char* what;
        int fromLevel;
        int missionSteps; // "DailyMissionComplete3" before
        int missionState; // "DailyMission3" before
        int toLevel;
        int stepsAfter;
        int stateAfter;
    };
    const Case cases[] = {
        {"2 -> 3, last step: mission done", 2, 1, 0, 3, 0, 1},
        {"1 -> 2, steps left: counted down", 1, 3, 0, 2, 2, 0},
        {"0 -> 1, reward already taken stays taken", 0, 1, 2, 1, 0, 2},
        {"3 stays 3, mission untouched", 3, 1, 0, 3, 1, 0},
    };
    for (const Case& c : cases) {
        Store st;
        st.s.setCharacterUnlocked(4, true);
        st.s.setCharacterLevel(4, c.fromLevel);
        st.s.setDailyMissionComplete(3, c.missionSteps);
        st.s.setDailyMission(3, c.missionState);
        auto p = CharacterProgress::load(&st.s, 4);
        EXPECT_EQ(p.increaseLevel(&st.s), c.fromLevel < 3) << c.what;
        EXPECT_EQ(p.level(), c.toLevel) << c.what;
        EXPECT_EQ(st.s.characterLevel(4), c.toLevel) << c.what;
        EXPECT_EQ(st.s.dailyMissionComplete(3), c.stepsAfter) << c.what;
        EXPECT_EQ(st.s.dailyMission(3), c.stateAfter) << c.what;
    }
    // 2 -> 3 then once more: the second call changes nothing at all.
    Store st;
    st.s.setCharacterLevel(5, 2);
    auto p = CharacterProgress::load(&st.s, 5);
    p.increaseLevel(&st.s);
    st.s.setDailyMissionComplete(3, 2); // a new day's mission
    EXPECT_FALSE(p.increaseLevel(&st.s));
    EXPECT_EQ(p.level(), 3);
    EXPECT_EQ(st.s.characterLevel(5), 3);
    EXPECT_EQ(st.s.dailyMissionComplete(3), 2);
}

TEST(CharacterProgress, PricesSpecialBallsAndPower)
{
    struct Price {
        int cat, level, coins;
    };
    for (const Price c :
         {Price{2, 0, 79}, Price{2, 1, 99}, Price{2, 2, 198}, Price{3, 0, 399}, Price{3, 1, 199},
          Price{3, 2, 398}, Price{4, 0, 599}, Price{4, 1, 299}, Price{4, 2, 598}, Price{5, 0, 799},
          Price{5, 1, 399}, Price{5, 2, 798}, Price{1, 0, 0}, Price{4, 3, 0}, Price{6, 0, 0}})
        EXPECT_EQ(game::characterPrice(c.cat, c.level), c.coins) << "cat " << c.cat << " level " << c.level;

    const int balls[] = {31, 33, 35, 36, 37}, items[] = {1, 3, 5, 6, 7}, unlockAt[] = {0, 6, 15, 30, 50};
    for (int cat = 1; cat <= 5; ++cat) {
        EXPECT_EQ(game::characterSpecialBall(cat), balls[cat - 1]);
        EXPECT_EQ(game::characterItem(cat), items[cat - 1]);
        EXPECT_EQ(game::characterUnlockLevel(cat), unlockAt[cat - 1]);
    }

    const int power[] = {180, 180, 150, 100};
    for (int level = 0; level <= 3; ++level) EXPECT_EQ(game::characterPowerNeeded(level), power[level]);
    // Through a cat: cat 1 plays at level 3, a freshly bought cat at level 1.
    Store st;
    EXPECT_EQ(CharacterProgress::load(&st.s, 1).powerNeeded(), 100);
    st.s.setCharacterLevel(4, 1);
    const auto p4 = CharacterProgress::load(&st.s, 4);
    EXPECT_EQ(p4.powerNeeded(), 180);
    EXPECT_EQ(p4.nextPrice(), 299);
}
