// The meta-game's rules on a real settings store: daily-mission steps and rewards, the prize
// wheel's prices, payment, draws and prizes, the cats' prices and levels, and the item packs.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Random48.h"
#include "game/app/GameSettings.h"
#include "game/app/SettingsRules.h"
#include "game/characters/CharacterProgress.h"
#include "game/map/DailyMissions.h"
#include "game/map/PreGameItems.h"
#include "game/map/ShopRules.h"
#include "game/map/SpinRules.h"
#include "tests/game_app/TempSettings.h"

namespace {

using game::DailyMissions;
using game::GameSettings;
using game::ShopRules;
using game::SpinRules;

class MetaRules : public TempSettings {
protected:
    void SetUp() override
    {
        TempSettings::SetUp();
        auto st = s();
        game::runDailyReset(st, 1);
    }
    GameSettings s() { return GameSettings(store()); }
};

TEST_F(MetaRules, MissionStepsCountDownToDoneAndGivingBackUndoesOne)
{
    auto st = s();
    // Mission 4 needs three steps: the third makes it done; more change nothing.
    struct Step {
        int remaining, state;
    };
    const Step expected[] = {{2, 0}, {1, 0}, {0, 1}, {0, 1}};
    for (const Step& e : expected) {
        game::advanceDailyMission(st, 4);
        EXPECT_EQ(st.dailyMissionComplete(4), e.remaining);
        EXPECT_EQ(st.dailyMission(4), e.state);
    }
    EXPECT_EQ(DailyMissions::stepsDone(st, 4), 3);
    // A taken mission stays taken.
    st.setDailyMission(4, DailyMissions::kTaken);
    game::advanceDailyMission(st, 4);
    EXPECT_EQ(st.dailyMission(4), DailyMissions::kTaken);

    // Mission 6's first step from play, its second from buying item 7: giving the item back
    // takes the second step back, and the waiting reward with it.
    st.setCoin(1000);
    game::advanceDailyMission(st, 6);
    game::PreGameItems::MissionBefore before;
    game::PreGameItems::choose(st, 7, &before);
    EXPECT_EQ(st.dailyMission(6), DailyMissions::kDone);
    game::PreGameItems::giveBack(st, 7, before);
    EXPECT_EQ(st.dailyMission(6), DailyMissions::kUnderWay);
    EXPECT_EQ(st.dailyMissionComplete(6), 1);
    // Mission 1 was done before the item was bought: giving it back leaves it done.
    game::advanceDailyMission(st, 1);
    game::PreGameItems::choose(st, 2, &before);
    game::PreGameItems::giveBack(st, 2, before);
    EXPECT_EQ(st.dailyMission(1), DailyMissions::kDone);
    EXPECT_EQ(st.dailyMissionComplete(1), 0);
}

TEST_F(MetaRules, RewardsPayOnceWithTheirItemAndTheCaps)
{
    struct Case {
        int m, coinsBefore, itemBefore, coinsAfter, itemAfter;
    };
    const Case cases[] = {
        {0, 200, 0, 219, 1},             // coins and one of item 1
        {1, 200, 9999, 219, 9999},       // item 2 stays at its cap
        {6, 200, 0, 259, 0},             // coins only
        {2, 1000050, 0, 999999 + 29, 0}, // a stored count above the cap counts as 999999
    };
    for (const Case& c : cases) {
        auto st = s();
        st.setCoin(c.coinsBefore);
        const int item = c.m == 1 ? 2 : 1;
        st.setItemCount(item, c.itemBefore);
        st.setDailyMission(c.m, DailyMissions::kDone);
        EXPECT_EQ(DailyMissions::waiting(st), 1);
        EXPECT_TRUE(DailyMissions::collect(st, c.m));
        EXPECT_EQ(st.coin(), c.coinsAfter) << c.m;
        EXPECT_EQ(st.itemCount(item), c.itemAfter) << c.m;
        EXPECT_EQ(st.dailyMission(c.m), DailyMissions::kTaken);
        // A second collection, or one of a mission under way, pays nothing.
        EXPECT_FALSE(DailyMissions::collect(st, c.m));
        EXPECT_FALSE(DailyMissions::collect(st, 5));
        EXPECT_EQ(st.coin(), c.coinsAfter);
        EXPECT_EQ(DailyMissions::waiting(st), 0);
    }
    auto st = s();
    for (int m = 0; m < 7; ++m) st.setDailyMission(m, DailyMissions::kTaken);
    EXPECT_TRUE(DailyMissions::allTaken(st));
}

TEST_F(MetaRules, SpinPricesRiseByFiftyToFiveHundredAndArePaidOnlyWithMoreCoins)
{
    using P = SpinRules::Payment;
    struct Case {
        int spinbuy, coins;
        P payment;
        int coinsAfter, spinbuyAfter, spinCountAfter;
    };
    const Case cases[] = {
        {0, 0, P::Free, 0, 1, 1}, // the day's first spin costs nothing
        {1, 51, P::Paid, 1, 2, 1},      {1, 50, P::TooFewCoins, 50, 1, 0}, // exactly the price is not enough
        {3, 151, P::Paid, 1, 4, 1},     {3, 150, P::TooFewCoins, 150, 3, 0},
        {9, 1000, P::Paid, 550, 10, 1}, {10, 1000, P::Paid, 500, 10, 1}, // the price stays at 500
        {25, 501, P::Paid, 1, 25, 1},                                    // counts above ten count as ten
    };
    for (const Case& c : cases) {
        auto st = s();
        st.setSpinbuyCount(c.spinbuy);
        st.setCoin(c.coins);
        EXPECT_EQ(SpinRules::price(st), 50 * std::min(c.spinbuy, 10));
        EXPECT_EQ(SpinRules::pay(st), c.payment) << c.spinbuy << " " << c.coins;
        EXPECT_EQ(st.coin(), c.coinsAfter) << c.spinbuy << " " << c.coins;
        EXPECT_EQ(st.spinbuyCount(), c.spinbuyAfter) << c.spinbuy << " " << c.coins;
        EXPECT_EQ(st.spinCount(), c.spinCountAfter) << c.spinbuy << " " << c.coins;
    }
}

TEST_F(MetaRules, TheDrawIsTheGeneratorModuloNineAndTheWheelStopsMidSector)
{
    engine::Random48 a(7), b(7);
    for (int i = 0; i < 50; ++i) {
        const int r = SpinRules::draw(a);
        EXPECT_EQ(r, b.next() % 9);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 9);
    }
    for (int r = 0; r < 9; ++r) {
        EXPECT_EQ(SpinRules::stopAngle(r), 20 + 40 * r);
        // Ten whole turns, then the easing steps (0.4, 0.3, 0.2, 0.1, 0 of the angle).
        float total = 3600;
        const auto steps = SpinRules::finishingSteps(r);
        EXPECT_FLOAT_EQ(steps[4], 0.0f);
        for (float step : steps) total += step;
        EXPECT_NEAR(std::fmod(total, 360.0f), float(20 + 40 * r), 1e-3f) << r;
    }
}

TEST_F(MetaRules, PrizesByTheirSector)
{
    struct Case {
        int r, coinsAfter, item;
    };
    const Case cases[] = {{0, 299, 0}, {8, 399, 0}, {5, 200, 5}, {1, 200, 1}, {7, 200, 7}};
    for (const Case& c : cases) {
        auto st = s();
        st.setCoin(200);
        for (int n = 1; n <= 7; ++n) st.setItemCount(n, 0);
        SpinRules::grant(st, c.r);
        EXPECT_EQ(st.coin(), c.coinsAfter) << c.r;
        for (int n = 1; n <= 7; ++n) EXPECT_EQ(st.itemCount(n), n == c.item ? 1 : 0) << c.r << " item " << n;
    }
}

// A cat's progression with the figure's operation names, as the shop calls them.
struct CatModel {
    GameSettings& settings;
    game::CharacterProgress state;
    const game::CharacterProgress& progress() const { return state; }
    int nextPrice() const { return state.nextPrice(); }
    int level() const { return state.level(); }
    void getCharacter() { state.buy(&settings); }
    void increaseCharacterLevel() { state.increaseLevel(&settings); }
};

TEST_F(MetaRules, CatsAreBoughtAndLevelledForTheirNextPriceOrNotAtAll)
{
    using C = ShopRules::CatPurchase;
    struct Case {
        int cat, level, coins;
        C result;
        int levelAfter, coinsAfter;
    };
    const Case cases[] = {
        {4, 1, 299, C::LevelledUp, 2, 0},
        {4, 1, 298, C::TooFewCoins, 1, 298},
        {5, 0, 799, C::Bought, 1, 0},
        {2, 2, 200, C::LevelledUp, 3, 2},
        {2, 3, 5000, C::NothingToBuy, 3, 5000},
        {1, 3, 5000, C::NothingToBuy, 3, 5000},
        // Above the cap the purchase is based on 999999.
        {2, 0, 1200000, C::Bought, 1, 999999 - 79},
    };
    int day = 10;
    for (const Case& c : cases) {
        auto st = s();
        game::runDailyReset(st, ++day); // a fresh mission 3 for each case
        st.setCoin(c.coins);
        st.setCharacterUnlocked(c.cat, true);
        st.setCharacterLevel(c.cat, c.level);
        CatModel cat{st, game::CharacterProgress::load(&st, c.cat)};
        EXPECT_EQ(ShopRules::buyOrRaise(st, cat), c.result) << c.cat << "/" << c.level;
        EXPECT_EQ(cat.level(), c.levelAfter);
        EXPECT_EQ(game::CharacterProgress::load(&st, c.cat).level(), c.levelAfter);
        EXPECT_EQ(st.coin(), c.coinsAfter) << c.cat << "/" << c.level;
        // Only a level raised is a step of mission 3.
        EXPECT_EQ(st.dailyMission(3), c.result == C::LevelledUp ? 1 : 0) << c.cat << "/" << c.level;
    }
    // A locked cat cannot be bought.
    auto st = s();
    st.setCoin(5000);
    st.setCharacterUnlocked(3, false);
    CatModel locked{st, game::CharacterProgress::load(&st, 3)};
    EXPECT_EQ(ShopRules::buyOrRaise(st, locked), C::NothingToBuy);
    EXPECT_EQ(st.coin(), 5000);
}

TEST_F(MetaRules, PacksAddTheirUsesForTheirPriceAndStepTheirMission)
{
    struct Case {
        int k, price, uses, mission;
    };
    const Case cases[] = {{0, 239, 3, -1}, {1, 239, 3, 1},  {2, 259, 3, 2}, {3, 259, 3, 3},
                          {4, 259, 3, 4},  {5, 209, 2, -1}, {6, 139, 1, -1}};
    for (const Case& c : cases) {
        auto st = s();
        game::runDailyReset(st, c.k + 10);
        // One coin short buys nothing; exactly the price buys the pack.
        st.setCoin(c.price - 1);
        EXPECT_FALSE(ShopRules::buyPack(st, c.k));
        EXPECT_EQ(st.coin(), c.price - 1);
        EXPECT_EQ(st.itemCount(c.k + 1), 0);
        st.setCoin(c.price);
        EXPECT_TRUE(ShopRules::buyPack(st, c.k)) << c.k;
        EXPECT_EQ(st.coin(), 0);
        EXPECT_EQ(st.itemCount(c.k + 1), c.uses) << c.k;
        for (int m = 0; m < 7; ++m) {
            const int stepsLeft = game::keys::kDailyMissionSteps[m] - (m == c.mission ? 1 : 0);
            EXPECT_EQ(st.dailyMissionComplete(m), stepsLeft) << "pack " << c.k << " mission " << m;
        }
    }
}

} // namespace
