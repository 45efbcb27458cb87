// The way into a challenge run from the map (its button is hidden, so it is pressed
// directly): today's open run through the start dialog, and the offer of a further run
// with its price.
#include <gtest/gtest.h>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/challenge/GameChallengeScene.h"
#include "game/map/ChallengeOffer.h"
#include "game/map/SelectLevelScene.h"
#include "game/map/StartDialog.h"
#include "tests/game_map/FlowScreen.h"

namespace {

using flowtest::FlowScreen;
using game::ChallengeOffer;
using game::Screen;
using game::SelectLevelScene;

FlowScreen::Prepare day(int unlimitCount, int coins)
{
    // The lambda copies both numbers because it is returned and runs after this function's
    // parameters are gone. A count of 0 leaves today's run open, and 1 means it has been used.
    return FlowScreen::onSpunDay([=](game::GameSettings& s) {
        s.setUnlimitCount(unlimitCount);
        s.setCoin(coins);
        s.setCompleteLevel(10);
    });
}

TEST(ChallengeEntry, TodaysRunGoesThroughTheStartDialogIntoChallengePlay)
{
    FlowScreen f(Screen::LevelMap, day(0, 500), {}, true);
    auto* map = f.layer<SelectLevelScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(f.state()["challenge_badge"]);
    FlowScreen::press(map->challengeButton());
    // Time has to pass between the press and the checks, so that the dialog is open when it is
    // looked up.
    f.h.runSeconds(0.6);
    ASSERT_NE(map->startDialog(), nullptr);
    EXPECT_EQ(f.state()["open_dialog"], "start");
    // Level 0 marks the challenge run in the start dialog, which is shared with the numbered
    // levels.
    EXPECT_EQ(f.state()["start_dialog"]["level"], 0);
    FlowScreen::press(map->startDialog()->startButton());
    // The run is counted as soon as Start is pressed, before a frame has run and before the scene
    // changes.
    EXPECT_EQ(f.settings().unlimitCount(), 1);
    EXPECT_TRUE(f.runUntil("GameChallengeScene", 2));
    EXPECT_EQ(f.settings().coin(), 500); // today's run is free
}

TEST(ChallengeEntry, AFurtherRunCostsThreeHundredWhenTheCoinsAreMore)
{
    struct Case {
        int coins;
        bool bought;
    };
    // The price is 300 but the coins must exceed it: 301 buys and leaves 1, exactly 300 is
    // refused, and 1000 leaves 700. The case at 300 guards the strict comparison.
    for (const Case& c : {Case{301, true}, Case{300, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.coins);
        FlowScreen f(Screen::LevelMap, day(1, c.coins), {}, true);
        auto* map = f.layer<SelectLevelScene>();
        ASSERT_NE(map, nullptr);
        EXPECT_FALSE(f.state()["challenge_badge"]);
        FlowScreen::press(map->challengeButton());
        f.h.runSeconds(0.6);
        ChallengeOffer* offer = map->challengeOffer();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(f.state()["open_dialog"], "challenge_offer");
        // With today's run used, the same button leads to the offer in place of the start dialog.
        EXPECT_EQ(map->startDialog(), nullptr);
        FlowScreen::press(offer->okButton());
        f.h.runSeconds(0.6);
        EXPECT_EQ(map->challengeOffer(), nullptr);
        EXPECT_EQ(f.settings().coin(), c.bought ? c.coins - 300 : c.coins);
        // Buying puts the count back to 0, the same state as an unused day, so the badge returns
        // and the button opens the start dialog again. A refusal leaves it at 1.
        EXPECT_EQ(f.settings().unlimitCount(), c.bought ? 0 : 1);
        EXPECT_EQ(f.state()["challenge_badge"], c.bought);
        // Buying does not start the run; too few coins open the shop's free coins.
        EXPECT_EQ(f.sceneName(), "SelectLevelScene");
        EXPECT_EQ(f.state()["open_dialog"], c.bought ? "none" : "shop");
        if (c.bought) {
            FlowScreen::press(map->challengeButton());
            f.h.runSeconds(0.6);
            EXPECT_EQ(f.state()["open_dialog"], "start");
        }
    }
}

TEST(ChallengeEntry, ClosingTheOfferChangesNothing)
{
    // With 900 coins the run could be paid for, so an unchanged balance shows that closing does
    // not buy, and not merely that the coins were too few.
    FlowScreen f(Screen::LevelMap, day(1, 900), {}, true);
    auto* map = f.layer<SelectLevelScene>();
    FlowScreen::press(map->challengeButton());
    f.h.runSeconds(0.6);
    ASSERT_NE(map->challengeOffer(), nullptr);
    FlowScreen::press(map->challengeOffer()->closeButton());
    f.h.runSeconds(0.6);
    EXPECT_EQ(map->challengeOffer(), nullptr);
    EXPECT_EQ(f.settings().coin(), 900);
    EXPECT_EQ(f.settings().unlimitCount(), 1);
    EXPECT_EQ(f.state()["open_dialog"], "none");
    // The level menu must take touches again once the offer is gone, or the player would be stuck
    // on the map.
    EXPECT_TRUE(map->levelMenu()->isEnabled());
}

} // namespace
