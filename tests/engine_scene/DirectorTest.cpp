/*
 * Drives the director through a test harness that steps time by hand, then checks the harness
 * itself. Scene changes are requested first and take effect only when a step runs, so the tests
 * call runFrames before looking at the result. Steps last 1/60 s, which turns every fade time into
 * an exact count of steps. Scenes, timers and actions report into logs and counters that belong to
 * the test, and the order or number of entries is what gets compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Application.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Services.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine_scene/TestAction.h"
#include "tests/support/Harness.h"

using engine::Node;
using engine::Scene;
using fizztest::Harness;
using fizztest::HarnessOptions;

namespace {

// Logs entry before the base class handles it and exit after the base class is done, so the two
// lines enclose the scene's whole running time. The log is a plain pointer and must outlive the
// scene.
class NamedScene : public Scene {
public:
    NamedScene(std::string name, std::vector<std::string>* log)
        : name_(std::move(name))
        , log_(log)
    {}
    void onEnter() override
    {
        log_->push_back("enter " + name_);
        Scene::onEnter();
    }
    void onExit() override
    {
        Scene::onExit();
        log_->push_back("exit " + name_);
    }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

} // namespace

TEST(Director, WindowSizesAndPixelRatios)
{
    struct Case {
        float w, h, ratio;
    };
    // Window sizes are in points and the ratio gives the pixels: 720x1280 at 1.5 is 1080x1920. A
    // new layer takes the size in points.
    for (const Case& c : {Case{480, 800, 1}, Case{720, 1280, 1.5f}, Case{1200, 1920, 2}}) {
        Harness h({.window = {c.w, c.h}, .pixelRatio = c.ratio});
        EXPECT_EQ(h.director().winSize(), (engine::Size{c.w, c.h}));
        EXPECT_EQ(h.director().winSizeInPixels(), (engine::Size{c.w * c.ratio, c.h * c.ratio}));
        auto scene = h.run(Node::create<Scene>());
        auto layer = Node::create<engine::Layer>();
        scene->addChild(layer);
        EXPECT_EQ(layer->contentSize(), h.director().winSize());
    }
}

TEST(Director, FadeKeepsBothScenesUntilItEndsAndTheOldOneExitsThen)
{
    std::vector<std::string> log; // outlives the harness: scenes log as they leave
    Harness h;
    auto first = h.run(Node::create<NamedScene>("first", &log));
    auto second = Node::create<NamedScene>("second", &log);
    int firstTicks = 0, secondTicks = 0;
    first->schedule([&](float) { ++firstTicks; }, "t", 0.0f);
    second->schedule([&](float) { ++secondTicks; }, "t", 0.0f);

    // Interval 0 with a repeat count of 0 fires once, on the first step; the "t" timers above give
    // no count and tick on every step.
    first->schedule([&](float) { h.director().replaceScene(second, 0.5f); }, "go", 0.0f, 0);
    h.runFrames(1); // the request comes from a timer; it is applied at the end of the step
    EXPECT_EQ(log, (std::vector<std::string>{"enter first", "enter second"}));
    EXPECT_EQ(h.director().runningScene(), second.get());
    EXPECT_EQ(h.director().outgoingScene(), first.get());

    h.runFrames(15); // half way: black
    EXPECT_NEAR(h.director().fadeState().alpha, 1.0f, 1e-4);
    EXPECT_EQ(h.director().shownScene(), second.get());
    // Step 29 of the 30 that 0.5 s takes, so both scenes still run. The first has ticked 30 times
    // because it also ran the step that made the request; the second entered at the end of that
    // step and has 29.
    h.runFrames(14);
    EXPECT_TRUE(first->isRunning());
    EXPECT_EQ(firstTicks, 30);
    EXPECT_EQ(secondTicks, 29);
    EXPECT_GT(h.director().fadeState().alpha, 0.0f);
    h.runFrames(1); // 30 steps after the change: the fade ends
    EXPECT_EQ(log, (std::vector<std::string>{"enter first", "enter second", "exit first"}));
    EXPECT_FALSE(h.director().fadeState().active);
    EXPECT_FALSE(first->isScheduled("t")) << "the old scene's timers end with it";
    EXPECT_EQ(h.director().outgoingScene(), nullptr);
}

TEST(Director, FadeAlphaRisesThenFalls)
{
    Harness h;
    h.run(Node::create<Scene>());
    // Kept now because h.scene() gives the new scene once the change is applied.
    auto old = h.scene();
    h.director().replaceScene(Node::create<Scene>(), 0.2f); // 12 steps
    h.runFrames(1);
    std::vector<float> alphas;
    // Each alpha is sampled before its step, so alphas[i] is the value after i fade steps: i/6 up
    // to 6, then (12-i)/6. That gives 0.5 at 3, 1 at 6 and 0.5 at 9. The shown scene switches at
    // 6, where the cover is full.
    for (int i = 0; i < 12; ++i) {
        alphas.push_back(h.director().fadeState().alpha);
        EXPECT_EQ(h.director().shownScene(), i < 6 ? old : h.scene()) << i;
        h.runFrames(1);
    }
    EXPECT_FLOAT_EQ(alphas[0], 0.0f);
    EXPECT_NEAR(alphas[3], 0.5f, 1e-4);
    EXPECT_NEAR(alphas[6], 1.0f, 1e-4);
    EXPECT_NEAR(alphas[9], 0.5f, 1e-4);
    EXPECT_FALSE(h.director().fadeState().active);
}

TEST(Director, InstantReplacementExitsTheOldSceneBeforeTheNewEnters)
{
    std::vector<std::string> log; // outlives the harness: scenes log as they leave
    Harness h;
    h.run(Node::create<NamedScene>("a", &log));
    h.director().replaceScene(Node::create<NamedScene>("b", &log));
    EXPECT_EQ(log.size(), 1u) << "nothing happens until the step";
    h.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter b"}));
}

TEST(Director, StoppedAnimationRunsNothing)
{
    Harness h;
    auto scene = h.run(Node::create<Scene>());
    int ticks = 0;
    // Ten seconds is far longer than the two steps run below, so the action cannot finish and its
    // step count matches the timer's.
    auto action = std::make_shared<fizztest::TestAction>(10.0f);
    scene->runAction(action);
    scene->schedule([&](float) { ++ticks; }, "t", 0.0f);
    int draws = 0;
    h.platform().setFrameDrawer([&](engine::Director&) { ++draws; });
    int observed = 0;
    h.director().setStepObserver([&](double dt) {
        EXPECT_DOUBLE_EQ(dt, 1.0 / 60.0);
        ++observed;
    });
    h.director().stopAnimation();
    h.runFrames(10);
    // None of the four counters can go below zero, so a zero sum means each of them is zero.
    EXPECT_EQ(ticks + action->steps + draws + observed, 0);
    h.director().startAnimation();
    h.runFrames(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(action->steps, 2);
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(observed, 2);
}

TEST(Director, TheRealTimeLoopRunsTheStepsDueAndBoundsCatchUp)
{
    Harness h;
    h.run(Node::create<Scene>());
    int draws = 0;
    h.platform().setFrameDrawer([&](engine::Director&) { ++draws; });
    engine::Director& d = h.director();
    struct Case {
        double wall;
        int steps;
    };
    // 1/60 s is 16.67 ms: a short frame runs nothing, then the owed time adds up.
    for (const Case& c :
         {Case{0.010, 0}, Case{0.010, 1}, Case{1.0 / 60, 1}, Case{0.050, 3}, Case{2.0, 5}, Case{0.005, 0}}) {
        EXPECT_EQ(d.advance(c.wall, 5), c.steps) << c.wall;
    }
    EXPECT_EQ(d.frameCount(), 10u);
    EXPECT_EQ(draws, 4) << "one draw per advance that ran a step";
}

TEST(Director, BackgroundAndForegroundReachTheApplication)
{
    // The app is declared before the harness, so it is destroyed after it and stays valid for as
    // long as the harness may call it.
    struct App : engine::Application {
        std::vector<std::string> log;
        bool applicationDidFinishLaunching(engine::Services& s) override
        {
            log.push_back(s.director && s.clock ? "launched" : "no services");
            s.director->runWithScene(Node::create<Scene>());
            return true;
        }
        void applicationDidEnterBackground() override { log.push_back("background"); }
        void applicationWillEnterForeground() override { log.push_back("foreground"); }
    } app;
    Harness h;
    ASSERT_TRUE(h.launch(app));
    h.background();
    h.foreground();
    EXPECT_EQ(app.log, (std::vector<std::string>{"launched", "background", "foreground"}));
    EXPECT_NE(h.scene(), nullptr);
}

TEST(Harness, FindsNodesByTagAndPathAndKeepsTheCalendarFixed)
{
    Harness h({.epochSeconds = 1800000000, .dayOfMonth = 17});
    auto scene = h.run(Node::create<Scene>());
    auto dialog = Node::create();
    scene->addChild(dialog, 15, 15);
    auto panel = Node::create();
    dialog->addChild(panel, 0, 3);
    auto button = Node::create();
    panel->addChild(button, 0, 2);
    // A path names one tag per level, starting below the scene. {15, 2} finds nothing because the
    // button is not a direct child of the dialog, while a single tag is searched for at any depth.
    EXPECT_EQ(h.find({15, 3, 2}), button.get());
    EXPECT_EQ(h.find({15, 2}), nullptr);
    EXPECT_EQ(h.find(2), button.get());
    EXPECT_EQ(h.clock().localDayOfMonth(), 17);
    EXPECT_EQ(h.clock().secondsSinceEpoch(), 1800000000);
    // Two seconds are 120 steps, and the calendar moves with the stepped time, not with the real
    // clock.
    h.runSeconds(2.0);
    EXPECT_EQ(h.clock().secondsSinceEpoch(), 1800000002);
    EXPECT_EQ(h.director().frameCount(), 120u);
    // A second generator with the same seed gives the same first number only if nothing has drawn
    // from the harness's generator yet.
    engine::Random48 expected(h.seed());
    EXPECT_EQ(h.random().next(), expected.next());
}

TEST(Harness, GivesEachTestItsOwnSettingsStore)
{
    std::filesystem::path dir;
    {
        Harness h;
        ASSERT_NE(h.settings(), nullptr);
        EXPECT_EQ(h.services().settings, h.settings());
        EXPECT_EQ(h.settings()->getIntegerForKey("coin", 5), 5);
        h.settings()->setIntegerForKey("coin", 120);
        h.settings()->flush();
        // After reopening, reading 120 and not the default 5 shows that the value came back from
        // storage.
        h.reopenSettings();
        EXPECT_EQ(h.settings()->getIntegerForKey("coin", 5), 120);
        // Copied out of the block because the folder is checked again once the harness, whose
        // destruction removes it, is gone.
        dir = h.dataDir();
        EXPECT_TRUE(std::filesystem::exists(dir));
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}
