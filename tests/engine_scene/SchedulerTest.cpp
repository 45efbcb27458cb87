/*
 * Checks when and in what order the scheduler runs updates, timers and actions, and that nodes may
 * be removed, timers replaced and work added while it is running. Each test sets up a Stage with a
 * running scene, schedules work on nodes in it, then steps frames of 1/60 s and compares logs or
 * counters. The expected frame numbers follow from that step: 0.1 s is six frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/engine_scene/TestAction.h"
#include "tests/support/Harness.h"

using engine::Node;
using engine::Scene;
using fizztest::Harness;
using fizztest::TestAction;

namespace {

// Shows the order of update calls by logging its name; update runs once scheduleUpdate has been
// called.
class Updater : public Node {
public:
    Updater(std::string name, std::vector<std::string>* log)
        : name_(std::move(name))
        , log_(log)
    {}
    void update(float) override { log_->push_back("update " + name_); }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

struct Stage {
    Harness h;
    // Initialised from h, so h must stay declared above it. The scene is already running when the
    // constructor ends, so whatever add() puts in it is on stage at once.
    std::shared_ptr<Scene> scene = h.run(Node::create<Scene>());
    std::shared_ptr<Node> add(std::shared_ptr<Node> n)
    {
        scene->addChild(n);
        return n;
    }
};

// Frames (1-based) on which a timer fires during `frames` steps.
std::vector<int> firingFrames(float interval, unsigned repeat, float delay, int frames)
{
    Stage s;
    auto n = s.add(Node::create());
    std::vector<int> fired;
    int frame = 0;
    // The callback reads frame by reference, and the loop sets it before running each frame, so
    // the recorded number is that of the frame in progress.
    n->schedule([&](float) { fired.push_back(frame); }, "t", interval, repeat, delay);
    for (frame = 1; frame <= frames; ++frame) s.h.runFrames(1);
    return fired;
}

} // namespace

TEST(Scheduler, UpdatesByPriorityThenTimersThenActions)
{
    Stage s;
    std::vector<std::string> log;
    auto collide = std::make_shared<Updater>("collision", &log);
    auto step = std::make_shared<Updater>("step", &log);
    auto late = std::make_shared<Updater>("same-priority-later", &log);
    s.add(collide);
    s.add(step);
    s.add(late);
    collide->scheduleUpdate(1); // scheduled first, but runs after the priority-0 step
    step->scheduleUpdate(0);
    late->scheduleUpdate(1);
    step->schedule([&](float) { log.push_back("timer"); }, "t", 0.0f);
    step->runAction(std::make_shared<TestAction>(1.0f, [&](TestAction&, Node&) { log.push_back("action"); }));
    s.h.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update step", "update collision", "update same-priority-later",
                                             "timer", "action"}));
}

// At 0.04 s a fire is due every 2.4 frames: 2.4, 4.8, 7.2, 9.6 and 12, each rounded up to a whole
// frame, give 3, 5, 8, 10, 12. The last falls exactly on a frame, so rounding error must not push
// it to 13.
TEST(Scheduler, IntervalsFireOnTheFramesTheAccumulatorReaches)
{
    struct Case {
        float interval;
        std::vector<int> frames;
    };
    const std::vector<Case> cases = {
        {0.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},  // every frame
        {0.01f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, // shorter than a frame: once per frame
        {0.04f, {3, 5, 8, 10, 12}},                       // carries the remainder over
        {0.05f, {3, 6, 9, 12}},                           // whole frames: exactly on them
        {0.1f, {6, 12}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firingFrames(c.interval, Node::kRepeatForever, 0, 12), c.frames) << c.interval;
}

// 3 / 0.04 = 75 and 10 / 0.04 = 250. A timer that dropped the remainder at each fire would go off
// every third frame, 60 times in the first 180 frames.
TEST(Scheduler, AFortyMillisecondTimerKeepsItsRateOverSeconds)
{
    Stage s;
    auto n = s.add(Node::create());
    int fires = 0;
    n->schedule([&](float) { ++fires; }, "burst", 0.04f);
    s.h.runSeconds(3.0);
    EXPECT_EQ(fires, 75);
    s.h.runSeconds(7.0);
    EXPECT_EQ(fires, 250);
}

TEST(Scheduler, DelayAndRepeatCount)
{
    // repeat 2 = three fires; the first after the delay, then every interval.
    EXPECT_EQ(firingFrames(0.1f, 2, 0.5f, 120), (std::vector<int>{30, 36, 42}));
    // Repeat 0 means a single fire, and without a delay the first wait is the interval itself.
    EXPECT_EQ(firingFrames(0.1f, 0, 0, 120), (std::vector<int>{6}));
}

TEST(Scheduler, ScheduleOnceAndUnscheduleFromItsOwnCallback)
{
    Stage s;
    auto n = s.add(Node::create());
    int once = 0, self = 0;
    n->scheduleOnce([&](float) { ++once; }, "once", 0.25f);
    n->schedule(
        [&](float) {
            // The timer takes itself out while its own callback is running, and must not fire
            // again in the frames left.
            if (++self == 2) n->unschedule("self");
        },
        "self", 0.0f);
    s.h.runSeconds(1.0);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(self, 2);
    EXPECT_FALSE(n->isScheduled("once"));
    EXPECT_FALSE(n->isScheduled("self"));
}

TEST(Scheduler, ReschedulingAKeyRestartsItWithTheNewInterval)
{
    Stage s;
    auto n = s.add(Node::create());
    std::vector<int> fired;
    int frame = 0;
    n->schedule([&](float) { fired.push_back(frame); }, "k", 0.5f);
    for (frame = 1; frame <= 20; ++frame) s.h.runFrames(1);
    // The old timer was due at frame 30 and must be gone, or a plain 30 would show up in the list.
    // The new one counts from here: six frames after 20 is 26, logged as 126, then 132.
    n->schedule([&](float) { fired.push_back(100 + frame); }, "k", 0.1f); // restart at frame 20
    for (; frame <= 33; ++frame) s.h.runFrames(1);
    EXPECT_EQ(fired, (std::vector<int>{126, 132}));

    // A timer that re-schedules itself from its call-back.
    int restarts = 0;
    std::function<void(float)> again = [&](float) {
        // Repeat 0 makes each timer a single shot, so the chain goes on only if ending the old one
        // leaves the new one under the same key alone. Three waits of three frames fit in the
        // twelve run below.
        if (++restarts < 3) n->schedule(again, "again", 0.05f, 0);
    };
    n->schedule(again, "again", 0.05f, 0);
    s.h.runFrames(12);
    EXPECT_EQ(restarts, 3);
}

TEST(Scheduler, PausingASubtreeFreezesUpdatesTimersAndActions)
{
    Stage s;
    std::vector<std::string> log;
    auto board = s.add(Node::create());
    auto ball = std::make_shared<Updater>("ball", &log);
    board->addChild(ball);
    ball->scheduleUpdate();
    int ticks = 0;
    ball->schedule([&](float) { ++ticks; }, "t", 0.0f);
    auto move = std::make_shared<TestAction>(10.0f);
    ball->runAction(move);

    // Pausing the parent must reach the ball's update, timer and action alike. The 30 frames
    // missed are not made up on resume: two frames then give two of each.
    board->pauseSubtree();
    s.h.runFrames(30);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(move->steps, 0);
    board->resumeSubtree();
    s.h.runFrames(2);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(move->steps, 2);
}

TEST(Scheduler, AnActionThatRemovesItsOwnNodeAndStopsTheOthers)
{
    Stage s;
    auto node = s.add(Node::create());
    // Watches the node without keeping it alive, so that expired() can tell when the last owner
    // let go.
    std::weak_ptr<Node> watch = node;
    auto other = std::make_shared<TestAction>(10.0f);
    auto killer = std::make_shared<TestAction>(10.0f, [](TestAction&, Node& n) {
        n.removeFromParent(); // cleanup stops every action, this one included
    });
    auto after = std::make_shared<TestAction>(10.0f);
    // Actions step in the order they were added: this one has had its step when the killer removes
    // the node, and the one behind it has not. All three are still stopped exactly once.
    node->runAction(other);
    node->runAction(killer);
    node->runAction(after);
    node.reset(); // only the scene holds it now
    s.h.runFrames(1);
    EXPECT_TRUE(watch.expired()) << "the node dies once its step returns";
    EXPECT_EQ(other->steps, 1);
    EXPECT_EQ(killer->steps, 1);
    EXPECT_EQ(after->steps, 0) << "removed during the tick: does not run again";
    EXPECT_EQ(other->stops, 1);
    EXPECT_EQ(killer->stops, 1);
    EXPECT_EQ(after->stops, 1);
    s.h.runFrames(2);
    EXPECT_EQ(s.h.director().scheduler().registeredCount(), 0u);
}

TEST(Scheduler, ACallbackThatRemovesItsNodeOrASibling)
{
    Stage s;
    auto a = s.add(Node::create());
    auto b = s.add(Node::create());
    std::weak_ptr<Node> wa = a, wb = b;
    int aFires = 0, bFires = 0;
    a->schedule(
        [&, raw = a.get()](float) {
            ++aFires;
            raw->removeFromParent();         // removes itself from its own timer
            s.scene->removeChild(wb.lock()); // and a sibling that still has a timer due this frame
        },
        "a", 0.0f);
    b->schedule([&](float) { ++bFires; }, "b", 0.0f);
    // With the local handles gone the scene's hold is what keeps the nodes alive, so removal from
    // it must free both.
    a.reset();
    b.reset();
    s.h.runFrames(3);
    EXPECT_EQ(aFires, 1);
    EXPECT_EQ(bFires, 0);
    EXPECT_TRUE(wa.expired());
    EXPECT_TRUE(wb.expired());
}

TEST(Scheduler, WorkAddedDuringATickStartsNextTick)
{
    Stage s;
    auto n = s.add(Node::create());
    std::shared_ptr<TestAction> second;
    // Shorter than a frame, so it finishes in its first step; a further step would replace second
    // with a fresh action and spoil the count.
    n->runAction(std::make_shared<TestAction>(0.001f, [&](TestAction&, Node& node) {
        second = std::make_shared<TestAction>(1.0f);
        node.runAction(second);
    }));
    s.h.runFrames(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->steps, 0);
    s.h.runFrames(1);
    EXPECT_EQ(second->steps, 1);
}
