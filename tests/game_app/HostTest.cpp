// AdsManager's host calls, the reward entry logic and the desktop host, on a real store and
// notification centre.

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TempSettings.h"
#include "engine/store/NotificationCenter.h"
#include "game/app/AdsManager.h"
#include "game/app/CoinReward.h"
#include "game/app/DesktopHost.h"
#include "game/app/HostBridge.h"

namespace {

using namespace game;

// Records what reaches the host, as "app:method" / "helper:method(text)".
class RecordingHost final : public HostBridge {
public:
    std::vector<std::string> calls;
    // The prefix makes the target part of the comparison, so the right method sent to the wrong
    // target still fails.
    void call(Target t, const std::string& method) override { calls.push_back(prefix(t) + method); }
    void call(Target t, const std::string& method, const std::string& text) override
    {
        calls.push_back(prefix(t) + method + "(" + text + ")");
    }

private:
    static std::string prefix(Target t) { return t == Target::App ? "app:" : "helper:"; }
};

// Ties the installation to a scope, so the host is uninstalled even when an assertion leaves the
// test early. Declare it after the host it refers to: destruction runs in reverse, and the host
// must still exist when it is uninstalled.
class InstalledHost {
public:
    explicit InstalledHost(HostBridge& host) { AdsManager::install(host); }
    ~InstalledHost() { AdsManager::uninstall(); }
};

// Comparing the full list checks that each operation makes exactly one call. The two video
// requests go to the app target, everything else to the helper. OpenURL needs an argument, so a
// lambda without captures wraps it to fit the plain function pointer.
TEST(AdsManager, EachOperationCallsItsHostMethod)
{
    struct Case {
        void (*op)();
        const char* expected;
    };
    const std::vector<Case> cases = {
        {AdsManager::hideAddMob, "helper:hideAddMobView"},
        {AdsManager::showAddMob, "helper:showAddMobView"},
        {AdsManager::showFullAddMob, "helper:showFullAddMobView"},
        {AdsManager::showAddMobRectangle, "helper:showAddMobRectangleView"},
        {AdsManager::hideAddMobRectangle, "helper:hideAddMobRectangleView"},
        {AdsManager::showGiftiz, "helper:showGiftiz"},
        {AdsManager::hideGiftiz, "helper:hideGiftiz"},
        {AdsManager::showGPlusButton, "helper:showPlusOneButton"},
        {AdsManager::hideGPlusButton, "helper:hidePlusOneButton"},
        {AdsManager::missionComplete, "helper:missionComplete"},
        {AdsManager::showLocalNotification, "helper:showLocalNotification"},
        {AdsManager::cancelLocalNotification, "helper:cancelLocalNotification"},
        {AdsManager::onRate, "helper:onRate"},
        {AdsManager::showUnityAdGameOver, "app:showUnityAdGameOver"},
        {AdsManager::showUnityAd, "app:showUnityAd"},
        {[] { AdsManager::OpenURL("https://quillmere.example/more"); },
         "helper:OpenURL(https://quillmere.example/more)"},
    };
    RecordingHost host;
    InstalledHost installed(host);
    for (const Case& c : cases) {
        host.calls.clear();
        c.op();
        EXPECT_EQ(host.calls, std::vector<std::string>{c.expected});
    }
}

// Calls made without a host are dropped, not kept for later: of all the calls here, only the one
// inside the scope reaches the host.
TEST(AdsManager, CallsBeforeAnyHostIsInstalledAreSkipped)
{
    // AdsManager keeps its host between tests in the same process, so the test clears it first
    // instead of relying on the order of tests.
    AdsManager::uninstall();
    AdsManager::showFullAddMob();
    AdsManager::OpenURL("https://quillmere.example/");
    AdsManager::showUnityAd();
    RecordingHost host;
    {
        InstalledHost installed(host);
        AdsManager::onRate();
    }
    AdsManager::onRate(); // after uninstall: back to the null host
    EXPECT_EQ(host.calls, std::vector<std::string>{"helper:onRate"});
}

// --- Reward entry logic ----------------------------------------------------------------------

class Reward : public TempSettings {
protected:
    void SetUp() override
    {
        TempSettings::SetUp();
        for (const char* name : {kNotifyObserve, kNotifyObserveCoins}) {
            // The observer reads the coin while the notification is being posted. coinSeen
            // therefore shows that the new balance is already in the store at that moment, and
            // would hold the old one if the post came first.
            center.addObserver(this, name, [this, name](void*) {
                posted.push_back(name);
                coinSeen = store().getIntegerForKey("coin", -1);
            });
        }
    }

    engine::NotificationCenter center;
    std::vector<std::string> posted;
    int coinSeen = -1;
};

// The stored balance is cut to 999999 first, then the reward is added, and the sum stops at
// INT_MAX. So 1500000 + 50 becomes 999999 + 50 = 1000049, and a negative reward simply subtracts:
// 100 - 30 = 70.
TEST_F(Reward, AddsAfterCappingTheStoredCoinsAndPostsItsNotification)
{
    struct Case {
        RewardEntry entry;
        int stored; // -1: never written (only the first case, on the fresh store)
        int coins;
        int expected;
    };
    const std::vector<Case> cases = {
        {RewardEntry::Map, -1, 50, 250}, // default 200
        {RewardEntry::GameOver, 0, 50, 50},
        {RewardEntry::Map, 1000, 50, 1050},
        {RewardEntry::Map, 999999, 50, 1000049}, // cap first, so the sum passes 999999
        {RewardEntry::GameOver, 1500000, 50, 1000049},
        {RewardEntry::Map, 999950, 49, 999999},
        {RewardEntry::GameOver, 100, INT_MAX, INT_MAX}, // saturates, never wraps
        {RewardEntry::Map, 100, -30, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " + " + std::to_string(c.coins));
        if (c.stored >= 0) store().setIntegerForKey("coin", c.stored);
        posted.clear();
        payRewardCoins(store(), center, c.entry, c.coins);
        EXPECT_EQ(store().getIntegerForKey("coin", -1), c.expected);
        // The names are written out here, so a change to the constants the observers register
        // under is caught.
        const char* name =
            c.entry == RewardEntry::Map ? "NOTIFIACTION_OBSERVE" : "NOTIFIACTION_OBSERVE_COINS";
        // Exactly one notification per payment, and only the one that belongs to the entry.
        EXPECT_EQ(posted, std::vector<std::string>{name});
        EXPECT_EQ(coinSeen, c.expected) << "the observer re-reads the new coins";
    }
}

// Each entry logs under its own name, which tells the two payments apart. The second store opened
// at the end sees only what has reached the file.
TEST_F(Reward, LogsTheEntryAndLeavesTheFlushToTheStore)
{
    ::testing::internal::CaptureStderr();
    payRewardCoins(store(), center, RewardEntry::Map, 50);
    payRewardCoins(store(), center, RewardEntry::GameOver, 25);
    // Ends the capture as well, so the messages of failing checks below reach the real stderr.
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("rewardCoins : coins : 50"), std::string::npos) << log;
    EXPECT_NE(log.find("rewardCoinsGameOver : coins : 25"), std::string::npos) << log;
    // Not flushed: another store on the file does not see it yet.
    EXPECT_EQ(reopen()->getIntegerForKey("coin", -1), -1);
}

// --- Desktop host --------------------------------------------------------------------------

class Desktop : public Reward {
protected:
    // The base set-up comes first because the host is built on its store and notification centre.
    // The link opener is replaced by one that only notes the address, so no browser starts.
    void SetUp() override
    {
        Reward::SetUp();
        desktop = std::make_unique<DesktopHost>(store(), center, [this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }

    // Runs n fixed frame steps of 1/60 s.
    void frames(int n)
    {
        // Time moves only through these ticks: 60 of them make one second for the host, however
        // long the test really takes.
        for (int i = 0; i < n; ++i) desktop->tick(1.0 / 60.0);
    }

    std::vector<std::string> opened;
    // Destroyed before `center`, which the host was built on, because members of a derived class
    // go before those of its base.
    std::unique_ptr<DesktopHost> desktop;
};

// Runs each request to one frame short of the video's end, where nothing may be paid yet, and then
// over it. The entry that asked decides which notification is posted, while the amount is the same
// for both.
TEST_F(Desktop, RewardedVideoPlaysOnGameTimeThenPaysFiftyCoins)
{
    struct Case {
        void (*request)();
        const char* notification;
    };
    const std::vector<Case> cases = {
        {AdsManager::showUnityAd, "NOTIFIACTION_OBSERVE"},
        {AdsManager::showUnityAdGameOver, "NOTIFIACTION_OBSERVE_COINS"},
    };
    InstalledHost installed(*desktop);
    std::vector<std::string> overlay;
    desktop->setVideoListener(
        [&](bool started, RewardEntry) { overlay.push_back(started ? "start" : "end"); });
    // Nothing has been written yet, and an unset balance counts as 200. The first video makes it
    // 250 and the second, on the same store, 300.
    int coins = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notification);
        posted.clear();
        overlay.clear();
        c.request();
        EXPECT_TRUE(desktop->videoPlaying());
        // Derived from the host's constant, so the frame count follows when the video length
        // changes.
        const int videoFrames = static_cast<int>(DesktopHost::kVideoSeconds * 60);
        frames(videoFrames - 1);
        EXPECT_TRUE(desktop->videoPlaying());
        EXPECT_TRUE(posted.empty()) << "nothing paid before the video ends";
        EXPECT_EQ(store().getIntegerForKey("coin", 200), coins);
        frames(1);
        coins += DesktopHost::kVideoCoins;
        EXPECT_FALSE(desktop->videoPlaying());
        // With -1 as the default, this also proves that the key has now been written; the read
        // before the payment had to use 200, as the key could still be missing.
        EXPECT_EQ(store().getIntegerForKey("coin", -1), coins);
        EXPECT_EQ(posted, std::vector<std::string>{c.notification});
        EXPECT_EQ(overlay, (std::vector<std::string>{"start", "end"}));
        // Ten more seconds of ticks after the end must neither pay nor notify again.
        frames(600);
        EXPECT_EQ(store().getIntegerForKey("coin", -1), coins) << "paid once";
    }
}

// The second request is neither queued nor swapped in. After 180 frames from the first request no
// video is playing, only the first entry's notification has been posted, and the balance is 200 +
// 50 = 250.
TEST_F(Desktop, ASecondVideoRequestWhileOnePlaysIsIgnored)
{
    InstalledHost installed(*desktop);
    AdsManager::showUnityAd();
    frames(60);
    AdsManager::showUnityAdGameOver();
    frames(120);
    EXPECT_FALSE(desktop->videoPlaying());
    EXPECT_EQ(posted, std::vector<std::string>{"NOTIFIACTION_OBSERVE"});
    EXPECT_EQ(store().getIntegerForKey("coin", -1), 250);
}

// Only the link has an effect beyond the log. No video starts and no reward is posted for any of
// the four calls.
TEST_F(Desktop, OpensLinksAndOnlyLogsEverythingElse)
{
    InstalledHost installed(*desktop);
    ::testing::internal::CaptureStderr();
    AdsManager::OpenURL("https://quillmere.example/fizzpaw");
    AdsManager::showLocalNotification();
    AdsManager::showFullAddMob();
    AdsManager::onRate();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(opened, std::vector<std::string>{"https://quillmere.example/fizzpaw"});
    // These are the method names as the host receives them, which is why showFullAddMob is looked
    // for as showFullAddMobView.
    for (const char* name : {"OpenURL", "showLocalNotification", "showFullAddMobView", "onRate"}) {
        EXPECT_NE(log.find(name), std::string::npos) << name << " not logged in:\n" << log;
    }
    EXPECT_FALSE(desktop->videoPlaying());
    EXPECT_TRUE(posted.empty());
}

} // namespace
