// Launch metrics, the first scene, and the background/foreground hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"
#include "game/app/AdsManager.h"
#include "game/app/AppDelegate.h"
#include "game/app/Globals.h"
#include "game/app/HostBridge.h"
#include "tests/support/Harness.h"

namespace {

// Launches the application inside the test harness and checks what it leaves behind at three
// moments: just after launch, across a trip to the background and back, and when the application
// object is destroyed. Each test resets the globals before building its harness. The audio tests
// hand the engine a null backend that records its calls and keep a plain pointer to it, so the
// calls can be read after ownership has moved. RecordingHost does the same for host calls, keeping
// the method names and dropping the target.
class RecordingHost : public game::HostBridge {
public:
    void call(Target, const std::string& method) override { calls.push_back(method); }
    void call(Target, const std::string& method, const std::string& text) override
    {
        calls.push_back(method + "(" + text + ")");
    }
    std::vector<std::string> calls;
};

// The window size and pixel ratio go in, the other four factors are expected out. They are
// measured against a 480 x 800 base: 720 x 1280 gives 720 / 480 = 1.5 and 1280 / 800 = 1.6, and
// scaleN is the smaller of the two.
struct LaunchCase {
    float width, height, pixelRatio;
    float scaleX, scaleY, scaleN, retina;
};

class AppLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(AppLaunch, SetsScreenMetricsAndRunsTheFirstScene)
{
    const LaunchCase c = GetParam();
    game::resetGlobals();
    fizztest::Harness h({.window = {c.width, c.height}, .pixelRatio = c.pixelRatio});
    auto first = engine::Node::create<engine::Scene>();
    game::AppDelegate app([&] { return first; });
    // Switched on beforehand, so that the check for false further down shows launch itself turned
    // it off.
    h.director().setDisplayStats(true);
    ASSERT_TRUE(h.launch(app));

    EXPECT_FLOAT_EQ(winSize.width, c.width);
    EXPECT_FLOAT_EQ(winSize.height, c.height);
    EXPECT_FLOAT_EQ(fScaleX, c.scaleX);
    EXPECT_FLOAT_EQ(fScaleY, c.scaleY);
    EXPECT_FLOAT_EQ(fScaleN, c.scaleN);
    EXPECT_FLOAT_EQ(fScaleRetina, c.retina);
    EXPECT_FALSE(h.director().isDisplayStats());
    EXPECT_DOUBLE_EQ(h.director().animationInterval(), 1.0 / 60.0);
    EXPECT_EQ(h.scene(), first.get());
}

// The first and last cases share a window and differ only in pixel ratio: it moves the retina
// factor from 1 to 2 and leaves the other three at 1.
INSTANTIATE_TEST_SUITE_P(Windows, AppLaunch,
                         ::testing::Values(LaunchCase{480, 800, 1, 1.0f, 1.0f, 1.0f, 1.0f},
                                           LaunchCase{720, 1280, 1, 1.5f, 1.6f, 1.5f, 1.0f},
                                           // The height's factor is the smaller here.
                                           LaunchCase{1200, 1920, 1, 2.5f, 2.4f, 2.4f, 1.0f},
                                           LaunchCase{480, 800, 2, 1.0f, 1.0f, 1.0f, 2.0f}),
                         [](const auto& info) {
                             // The ratio belongs in the name because 480x800 occurs twice and
                             // gtest needs parameter names to be unique.
                             const LaunchCase& c = info.param;
                             return std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)) +
                                    "_ratio" + std::to_string(int(c.pixelRatio));
                         });

// The app going away and coming back, with "music" stored as on, off, or never written.
struct LifecycleCase {
    const char* name;
    int storedMusic; // -1: never written
    bool expectMusicCalls;
};

class AppLifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(AppLifecycle, PausesAndResumesMusicOnlyWhenItIsOn)
{
    const LifecycleCase c = GetParam();
    game::resetGlobals();
    fizztest::Harness h;
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // Taken before the move below. The engine owns the backend from then on, so this pointer is
    // good only while `audio` lives.
    engine::NullAudioBackend* calls = backend.get();
    engine::AudioEngine audio(std::move(backend), "");
    h.services().audio = &audio;
    h.services().settings = h.settings();
    // For -1 nothing is written and the key's default decides; that case expects the music calls,
    // so unset counts as on.
    if (c.storedMusic >= 0) h.settings()->setBoolForKey("music", c.storedMusic == 1);

    RecordingHost host;
    game::AdsManager::install(host);
    game::AppDelegate app([] { return engine::Node::create<engine::Scene>(); });
    ASSERT_TRUE(h.launch(app));
    // Drops whatever audio calls the launch made, leaving only those from the background and
    // foreground steps to compare.
    calls->clear();

    h.background();
    EXPECT_FALSE(h.director().isAnimating());
    const uint64_t framesBefore = h.director().frameCount();
    h.runFrames(10);
    EXPECT_EQ(h.director().frameCount(), framesBefore) << "no steps while in the background";

    h.foreground();
    EXPECT_TRUE(h.director().isAnimating());
    // One frame after the return counts as exactly one: the ten asked for in the background are
    // not made up.
    h.runFrames(1);
    EXPECT_EQ(h.director().frameCount(), framesBefore + 1);

    std::vector<std::string> ops;
    for (const auto& call : calls->calls()) ops.push_back(call.op);
    if (c.expectMusicCalls) {
        // The whole list is compared, so a second pause or any other audio call fails as well.
        EXPECT_EQ(ops, (std::vector<std::string>{"pauseMusic", "resumeMusic"}));
    } else {
        EXPECT_TRUE(ops.empty());
    }
    // Expected in all three cases: the local notification does not depend on the music setting.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"showLocalNotification", "cancelLocalNotification"}));
    game::AdsManager::uninstall();
}

INSTANTIATE_TEST_SUITE_P(Music, AppLifecycle,
                         ::testing::Values(LifecycleCase{"On", 1, true}, LifecycleCase{"Off", 0, false},
                                           LifecycleCase{"NeverStored", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppShutdown, DestroyingTheApplicationShutsTheAudioDown)
{
    game::resetGlobals();
    fizztest::Harness h;
    auto backend = std::make_unique<engine::NullAudioBackend>();
    engine::NullAudioBackend* calls = backend.get();
    engine::AudioEngine audio(std::move(backend), "");
    h.services().audio = &audio;
    {
        // The inner scope ends the application before `audio`, which keeps the backend alive to be
        // read afterwards.
        game::AppDelegate app([] { return engine::Node::create<engine::Scene>(); });
        ASSERT_TRUE(h.launch(app));
        h.runFrames(2);
        for (const auto& call : calls->calls())
            EXPECT_NE(call.op, "shutdown") << "audio shut down while running";
    }
    // Stops here on an empty list, on which back() below would be undefined.
    ASSERT_FALSE(calls->calls().empty());
    // Being last also means that no audio call follows the shutdown.
    EXPECT_EQ(calls->calls().back().op, "shutdown");
}

} // namespace
