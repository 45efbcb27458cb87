/*
 * Checks that timed actions end on the right frame and at the exact value, and that stopping,
 * removing, cloning or sharing them leaves nothing running or pointing at a dead node. Most tests
 * put an action on a node of a running scene, let a headless harness step whole frames of 1/60 s,
 * and then read the node and its count of running actions. A table of cases drives the end-value
 * checks, and one test steps a chain by hand, without a director, to vary the step size. Expected
 * frame numbers are the action's length times 60, rounded up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// A node on the running scene of a headless director; frames are real director steps.
class ActionsTest : public ::testing::Test {
protected:
    // The node must hang on the scene that the director runs, since its actions move on only when
    // frames are stepped.
    void SetUp() override
    {
        scene_ = Scene::create<Scene>();
        h_.run(scene_);
        node_ = Node::create();
        scene_->addChild(node_);
    }
    // Runs frames until the node has no action left; returns how many it took.
    int framesUntilIdle(const std::shared_ptr<Node>& node, int limit = 1000)
    {
        int frames = 0;
        // The limit keeps an action that never ends from hanging the test. The method then returns
        // the limit itself, so a caller that compares with a smaller number fails instead of
        // waiting.
        while (node->numberOfRunningActions() > 0 && frames < limit) {
            h_.runFrames(1);
            ++frames;
        }
        return frames;
    }

    // Declared first and so destroyed last: the scene and node pointers below are let go while the
    // harness still exists.
    fizztest::Harness h_{fizztest::HarnessOptions{.settings = false}};
    std::shared_ptr<Scene> scene_;
    std::shared_ptr<Node> node_;
};

// What a node looks like; only the fields a case sets are compared.
struct State {
    std::optional<Vec2> position = std::nullopt;
    std::optional<float> scaleX = std::nullopt, scaleY = std::nullopt, rotation = std::nullopt;
    std::optional<int> opacity = std::nullopt;
    std::optional<bool> visible = std::nullopt;
};

// Floats are compared with EXPECT_EQ, without tolerance. An expected value must therefore come
// from arithmetic that rounds the same way as the action's own; a decimal worked out by hand may
// differ in the last bit.
void expectExactly(const Node& n, const State& s)
{
    if (s.position) {
        EXPECT_EQ(n.position().x, s.position->x);
        EXPECT_EQ(n.position().y, s.position->y);
    }
    if (s.scaleX) {
        EXPECT_EQ(n.scaleX(), *s.scaleX);
    }
    if (s.scaleY) {
        EXPECT_EQ(n.scaleY(), *s.scaleY);
    }
    if (s.rotation) {
        EXPECT_EQ(n.rotation(), *s.rotation);
    }
    if (s.opacity) {
        EXPECT_EQ(n.opacity(), *s.opacity);
    }
    if (s.visible) {
        EXPECT_EQ(n.isVisible(), *s.visible);
    }
}

// Every node starts at (16, 32), scale 1.5 x 0.75, rotation 10, opacity 200, visible.
constexpr Vec2 kStart{16.0f, 32.0f};

struct EndCase {
    const char* name;
    // A function rather than a finished action: the table is static and lives on, while each run
    // of the test needs an action that has not been started.
    std::function<ActionIntervalPtr()> make;
    int frames; // the frame on which it must end (at 1/60 s per frame)
    State end;
};

// Takes the point first, unlike MoveTo::create, and fills in the 0.5 s (30 frames) that the plain
// ease cases share.
ActionIntervalPtr moveTo(Vec2 p, float d = 0.5f) { return MoveTo::create(d, p); }

const std::vector<EndCase>& endCases()
{
    // Relative ends build on the start values, absolute ones replace them. Four turns by 90 from
    // rotation 10 give 370, which is not folded back into one turn, while a turn to 1440 and then
    // by 1080 gives 2520 whatever the start was.
    static const std::vector<EndCase> cases = {
        {"move to",
         [] {
             return moveTo({123.4f, -56.7f});
         },
         30,
         {.position = Vec2{123.4f, -56.7f}}},
        {"move by",
         [] {
             return MoveBy::create(0.5f, {33.3f, -7.7f});
         },
         30,
         {.position = kStart + Vec2{33.3f, -7.7f}}},
        {"zero-length move ends in the first step",
         [] {
             return moveTo({1, 2}, 0.0f);
         },
         1,
         {.position = Vec2{1, 2}}},
        {"scale to one factor",
         [] { return ScaleTo::create(0.2f, 0.37f); },
         12,
         {.scaleX = 0.37f, .scaleY = 0.37f}},
        {"scale to two factors",
         [] { return ScaleTo::create(0.2f, 1.1f, 2.6f); },
         12,
         {.scaleX = 1.1f, .scaleY = 2.6f}},
        {"scale by",
         [] { return ScaleBy::create(1.3f, 0.93f, 1.07f); },
         78,
         {.scaleX = 1.5f * 0.93f, .scaleY = 0.75f * 1.07f}},
        {"rotate to is literal, four whole turns",
         [] { return Sequence::create(RotateTo::create(1.0f, 1440.0f), RotateBy::create(1.0f, 1080.0f)); },
         120,
         {.rotation = 2520.0f}},
        {"fade to", [] { return FadeTo::create(1.0f, 100); }, 60, {.opacity = 100}},
        {"fade in always ends opaque", [] { return FadeIn::create(0.3f); }, 18, {.opacity = 255}},
        {"fade out always ends transparent", [] { return FadeOut::create(0.7f); }, 42, {.opacity = 0}},
        {"jump by lands at start + offset",
         [] {
             return JumpBy::create(0.3f, {50.5f, -3.25f}, 20.0f, 3);
         },
         18,
         {.position = kStart + Vec2{50.5f, -3.25f}}},
        {"jump in place (the boss bob)",
         [] {
             // With no offset the arc is all the motion there is, so ending at kStart shows that
             // the last frame leaves none of the jump's height behind.
             return JumpBy::create(0.6f, {0, 0}, 5.0f, 1);
         },
         36,
         {.position = kStart}},
        {"jump to",
         [] {
             return JumpTo::create(0.3f, {200.1f, 100.7f}, 30.0f, 2);
         },
         18,
         {.position = Vec2{200.1f, 100.7f}}},
        {"bezier by",
         [] {
             // Of the three points only the last decides the end. It counts from the start
             // position here and is absolute in the next case.
             return BezierBy::create(0.4f, {{10.0f, 40.0f}, {60.3f, 40.0f}, {80.7f, -0.1f}});
         },
         24,
         {.position = kStart + Vec2{80.7f, -0.1f}}},
        {"bezier to",
         [] {
             return BezierTo::create(0.4f, {{10.0f, 40.0f}, {60.3f, 40.0f}, {300.3f, 400.9f}});
         },
         24,
         {.position = Vec2{300.3f, 400.9f}}},
        {"sequence of two 0.05 s moves",
         [] {
             // The expected end is summed in the order the moves run, because the second one
             // begins at the already rounded result of the first. Adding the two offsets together
             // first could give another last bit.
             return Sequence::create(MoveBy::create(0.05f, {3.3f, 1.1f}),
                                     MoveBy::create(0.05f, {-7.7f, 2.2f}));
         },
         6,
         {.position = (kStart + Vec2{3.3f, 1.1f}) + Vec2{-7.7f, 2.2f}}},
        {"short runs hand leftover time on: 4 x 0.025 s take 6 frames, not 8",
         [] {
             // One move lasts 1.5 frames. If each repetition waited for a new frame it would take
             // 2, and the four of them 8; with the unused half frame passed on, the whole 0.1 s
             // fits into 6.
             return Repeat::create(MoveBy::create(0.025f, {6.0f, 0.0f}), 4);
         },
         6,
         {.position = kStart + Vec2{24.0f, 0.0f}}},
        {"spawn: each part ends at its own value",
         [] {
             // The longest part sets the length: the scale's 0.5 s are 30 frames. The fade is over
             // at frame 12 and the move at frame 18, and both must hold their end values until the
             // spawn itself ends.
             return Spawn::create(moveTo({-5.5f, 9.25f}, 0.3f), ScaleTo::create(0.5f, 2.0f, 3.0f),
                                  FadeTo::create(0.2f, 77));
         },
         30,
         {.position = Vec2{-5.5f, 9.25f}, .scaleX = 2.0f, .scaleY = 3.0f, .opacity = 77}},
        {"repeat of a there-and-back sequence",
         [] {
             return Repeat::create(
                 Sequence::create(MoveBy::create(0.1f, {10.0f, 0.0f}), MoveBy::create(0.1f, {-10.0f, 0.0f})),
                 3);
         },
         36,
         {.position = kStart}},
        {"repeat of a rotation",
         [] { return Repeat::create(RotateBy::create(0.1f, 90.0f), 4); },
         24,
         {.rotation = 370.0f}},
        {"ease in",
         [] {
             return EaseIn::create(moveTo({7.7f, 8.8f}), 2.0f);
         },
         30,
         {.position = Vec2{7.7f, 8.8f}}},
        {"ease out",
         [] {
             return EaseOut::create(moveTo({7.7f, 8.8f}), 1.2f);
         },
         30,
         {.position = Vec2{7.7f, 8.8f}}},
        {"ease in-out",
         [] {
             return EaseInOut::create(moveTo({7.7f, 8.8f}), 1.5f);
         },
         30,
         {.position = Vec2{7.7f, 8.8f}}},
        {"sine in-out",
         [] {
             return EaseSineInOut::create(moveTo({7.7f, 8.8f}));
         },
         30,
         {.position = Vec2{7.7f, 8.8f}}},
        {"back out",
         [] { return EaseBackOut::create(ScaleTo::create(0.15f, 0.7f)); },
         9,
         {.scaleX = 0.7f, .scaleY = 0.7f}},
        {"back in-out (the dialog slide)",
         [] {
             return EaseBackInOut::create(moveTo({0.0f, 0.0f}));
         },
         30,
         {.position = Vec2{0.0f, 0.0f}}},
        {"ease over a sequence",
         [] {
             // The ease bends the progress of the whole 0.6 s chain, not of one part, so the
             // change from move to rotation falls at a bent time. Both parts must still reach
             // their full ends.
             return EaseInOut::create(
                 Sequence::create(MoveBy::create(0.3f, {0.0f, 15.0f}), RotateTo::create(0.3f, -8.0f)), 1.5f);
         },
         36,
         {.position = kStart + Vec2{0.0f, 15.0f}, .rotation = -8.0f}},
        {"eye blink: a 0.01 s step inside a 1 s chain",
         [] {
             // The middle step lasts 0.6 of a frame: it begins as frame 12 ends and is over within
             // frame 13. It has to reach its end value all the same and pass the rest of the frame
             // to the delay, or the chain would miss frame 60.
             return Sequence::create(EaseSineInOut::create(ScaleTo::create(0.2f, 1.0f, 0.0f)),
                                     ScaleTo::create(0.01f, 1.0f, 1.0f), DelayTime::create(0.79f));
         },
         60,
         {.scaleX = 1.0f, .scaleY = 1.0f}},
        {"arm swing of eased rotations, 1.04 s",
         [] {
             // Each pair is an angle and then its seconds, the reverse of what RotateTo::create
             // takes, hence s[1] before s[0] below. The seconds add up to 1.04.
             const float steps[][2] = {{-8, 0.18f}, {7, 0.35f}, {0, 0.17f},
                                       {-5, 0.09f}, {4, 0.17f}, {0, 0.08f}};
             std::vector<ActionIntervalPtr> v;
             for (auto& s : steps) v.push_back(EaseSineInOut::create(RotateTo::create(s[1], s[0])));
             return Sequence::create(v);
         },
         63,
         {.rotation = 0.0f}},
        {"hide, wait, show",
         [] { return Sequence::create(Hide::create(), DelayTime::create(0.1f), Show::create()); },
         6,
         {.visible = true}},
        {"a chain of instants ends in one step",
         [] {
             // Three parts without length must all take effect in the same step. One part per
             // frame would make this 3 frames instead of 1.
             return Sequence::create(Hide::create(), ScaleTo::create(0.0f, 2.0f), moveTo({4, 5}, 0.0f));
         },
         1,
         {.position = Vec2{4, 5}, .scaleX = 2.0f, .visible = false}},
    };
    return cases;
}

TEST_F(ActionsTest, FiniteActionsEndExactlyAtTheirEndValueOnTheRightFrame)
{
    for (const auto& tc : endCases()) {
        SCOPED_TRACE(tc.name);
        // A new node for each case, so that no value or action left by the case before can reach
        // this one.
        auto node = Node::create();
        node->setPosition(kStart);
        node->setScale(1.5f, 0.75f);
        node->setRotation(10.0f);
        node->setOpacity(200);
        scene_->addChild(node);
        node->runAction(tc.make());

        // Looking one frame early and again on the frame itself pins the end down from both sides.
        // For a case of 1 frame nothing is stepped here, so the check then says that runAction
        // alone does not finish the action.
        h_.runFrames(tc.frames - 1);
        EXPECT_EQ(node->numberOfRunningActions(), 1u) << "ended before frame " << tc.frames;
        h_.runFrames(1);
        EXPECT_EQ(node->numberOfRunningActions(), 0u) << "still running after frame " << tc.frames;
        expectExactly(*node, tc.end);
        node->removeFromParent();
    }
}

TEST_F(ActionsTest, BackEasesOvershootOnTheWayAndStillEndExactly)
{
    const struct {
        const char* name;
        ActionIntervalPtr (*make)(ActionIntervalPtr);
        bool undershootsFirst;
    } eases[] = {
        {"back out", [](ActionIntervalPtr a) -> ActionIntervalPtr { return EaseBackOut::create(a); }, false},
        {"back in-out", [](ActionIntervalPtr a) -> ActionIntervalPtr { return EaseBackInOut::create(a); },
         true},
    };
    for (const auto& e : eases) {
        SCOPED_TRACE(e.name);
        node_->setPosition({0.0f, 0.0f});
        node_->runAction(e.make(MoveTo::create(0.5f, {100.0f, 0.0f})));
        // Both start at 0, where the node starts, and are widened over the 30 frames that the 0.5
        // s move lasts. Frames only sample the curve, so the checks ask for more than 5 units past
        // either end of the 100 unit way, not for an exact peak.
        float lowest = 0.0f, highest = 0.0f;
        for (int frame = 0; frame < 30; ++frame) {
            h_.runFrames(1);
            lowest = std::min(lowest, node_->position().x);
            highest = std::max(highest, node_->position().x);
        }
        EXPECT_GT(highest, 105.0f) << "it goes past the end";
        // Compares two truths, so it works both ways: back in-out must dip below -5 first, and
        // back out must not.
        EXPECT_EQ(lowest < -5.0f, e.undershootsFirst);
        EXPECT_EQ(node_->position().x, 100.0f);
        EXPECT_EQ(node_->numberOfRunningActions(), 0u);
    }
}

// The same chain stepped directly at very different step sizes: always the same end.
TEST(ActionSteps, AChainEndsExactlyAtAnyStepSize)
{
    // The chain lasts 0.1 s, and steps is that length divided by dt and rounded up. At 0.007 s, 14
    // steps reach only 0.098 s and the 15th ends it; at 0.04 s the third step reaches 0.12 s; a
    // single step of 5 s must run all four parts.
    const struct {
        float dt;
        int steps;
    } sizes[] = {{1.0f / 60, 6}, {1.0f / 30, 3}, {0.007f, 15}, {0.04f, 3}, {0.1f, 1}, {5.0f, 1}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.dt);
        auto node = Node::create();
        node->setPosition(kStart);
        int calls = 0;
        auto chain =
            Sequence::create(MoveBy::create(0.05f, {3.3f, 1.1f}), CallFunc::create([&] { ++calls; }),
                             MoveTo::create(0.05f, {-7.7f, 2.2f}), CallFunc::create([&] { ++calls; }));
        // No director is involved here, so the test makes the calls itself and in this order:
        // start on the node, step until done, then stop.
        chain->start(*node);
        int steps = 0;
        float left = 0.0f;
        while (!chain->isDone() && steps < 100) {
            // Only the value of the last step counts in the end: the part of dt that the chain did
            // not use.
            left = chain->step(s.dt);
            ++steps;
        }
        chain->stop();
        EXPECT_EQ(steps, s.steps);
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(node->position(), (Vec2{-7.7f, 2.2f}));
        // Fifteen steps of 0.007 s leave 0.005 s over, and one step of 5 s leaves 4.9. The small
        // tolerance is for the rounding of the repeated float sums.
        EXPECT_NEAR(left, s.steps * s.dt - 0.1f, 1e-5f) << "the time past the end is handed back";
    }
}

TEST_F(ActionsTest, TheSecondPartOfASequenceStartsWithTheTimeTheFirstLeft)
{
    // 0.025 s then 0.05 s: at 1/60 s per frame the first part ends half-way through frame 2,
    // so the second has had 1/120 s (a sixth of its length) when frame 2 ends.
    node_->setPosition({0.0f, 0.0f});
    node_->runAction(
        Sequence::create(MoveTo::create(0.025f, {60.0f, 0.0f}), MoveBy::create(0.05f, {0.0f, 60.0f})));
    h_.runFrames(2);
    EXPECT_FLOAT_EQ(node_->position().x, 60.0f);
    EXPECT_NEAR(node_->position().y, 10.0f, 1e-3f);
    // Two frames have been run already, so three more make the five.
    EXPECT_EQ(framesUntilIdle(node_), 3); // 0.075 s = 4.5 frames: ends on frame 5
    EXPECT_EQ(node_->position(), (Vec2{60.0f, 60.0f}));
}

TEST_F(ActionsTest, CallBacksRunOnceInTheFrameTheyAreReachedWithTheNode)
{
    std::vector<std::string> calls;
    Node* seen = nullptr;
    node_->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                          // The count is read while the frame is being stepped.
                                          // The 0.05 s delay is 3 frames, so the expected before +
                                          // 3 also relies on the director having counted the frame
                                          // by the time its actions run.
                                          calls.push_back("a@" + std::to_string(h_.director().frameCount()));
                                      }),
                                      CallFuncN::create([&](Node* n) {
                                          seen = n;
                                          calls.push_back("b@" + std::to_string(h_.director().frameCount()));
                                      })));
    uint64_t before = h_.director().frameCount();
    // Seven frames more than the chain needs, so a call-back that ran twice would leave an extra
    // entry in calls.
    h_.runFrames(10);
    std::string at = std::to_string(before + 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@" + at, "b@" + at}));
    EXPECT_EQ(seen, node_.get());
}

struct CallBackChange {
    const char* name;
    std::function<void(Node*)> change;
};

// Where the call-back sits: `first` (a 0.05 s move by 10), then `callBack`, then `later`
// (which must never run once the call-back has stopped or removed the node).
struct Container {
    // Builds the enclosing action from the three parts, so that each way of nesting meets each
    // kind of change.
    const char* name;
    std::function<std::shared_ptr<Action>(ActionIntervalPtr first, ActionIntervalPtr callBack,
                                          ActionIntervalPtr later)>
        make;
};

TEST_F(ActionsTest, ACallBackThatRemovesOrStopsItsNodeEndsEveryEnclosingActionSafely)
{
    // The last change also takes the fixture's node_ off the scene. The later rounds do not
    // notice, since each adds a node of its own.
    const CallBackChange changes[] = {
        {"removes its node", [](Node* n) { n->removeFromParent(); }},
        {"stops all actions of its node", [](Node* n) { n->stopAllActions(); }},
        {"stops the running action by tag", [](Node* n) { n->stopActionByTag(42); }},
        {"removes every child of the parent", [](Node* n) { n->parent()->removeAllChildren(); }},
    };
    const Container containers[] = {
        {"sequence", [](auto first, auto cb, auto later) { return Sequence::create(first, cb, later); }},
        {"repeat", [](auto first, auto cb,
                      auto later) { return Repeat::create(Sequence::create(first, cb, later), 3); }},
        {"repeat forever",
         [](auto first, auto cb, auto later) {
             return RepeatForever::create(Sequence::create(first, cb, later));
         }},
        {"spawn",
         [](auto first, auto cb, auto later) {
             // Both branches come to their instant in frame 3, the call-back's branch being listed
             // first. The stop has to keep the other branch from running later within that very
             // step.
             return Spawn::create(Sequence::create(first, cb),
                                  Sequence::create(DelayTime::create(0.05f), later));
         }},
        {"ease over a sequence",
         [](auto first, auto cb, auto later) {
             // The extra move puts the call-back at the half of the eased 0.1 s instead of at its
             // end. There is then still motion ahead for the stop to cut off, and any of it that
             // ran would show in x.
             return EaseInOut::create(
                 Sequence::create(first, cb, later, MoveBy::create(0.05f, {10.0f, 0.0f})), 2.0f);
         }},
    };
    for (const auto& container : containers) {
        for (const auto& c : changes) {
            SCOPED_TRACE(std::string(container.name) + ": " + c.name);
            auto node = Node::create();
            scene_->addChild(node);
            bool laterStepRan = false;
            auto action = container.make(MoveBy::create(0.05f, {10.0f, 0.0f}), CallFuncN::create(c.change),
                                         CallFunc::create([&] { laterStepRan = true; }));
            // This is the tag that the third change looks for, and it must sit on the outermost
            // action for the whole of it to be stopped.
            action->setTag(42);
            node->runAction(action);
            std::weak_ptr<Node> weak = node;
            // The wording of the name picks the checks below: it has to contain "remove" for the
            // changes that take the node out of the scene, and must not for the others.
            bool removes = std::string(c.name).find("remove") != std::string::npos;
            if (removes) node.reset(); // only the scene holds it now

            // The call-back is due in frame 3. The other seven frames give a repeat time to begin
            // a new round, which would push x past 10.
            h_.runFrames(10);
            EXPECT_FALSE(laterStepRan);
            // The test holds action itself, so its target can still be read when the node is gone.
            EXPECT_EQ(action->target(), nullptr) << "the enclosing action was stopped";
            if (removes) {
                EXPECT_TRUE(weak.expired()) << "the removed node was released";
            } else {
                ASSERT_FALSE(weak.expired());
                EXPECT_EQ(weak.lock()->numberOfRunningActions(), 0u);
                EXPECT_EQ(weak.lock()->position().x, 10.0f);
                weak.lock()->removeFromParent();
            }
        }
    }
}

TEST_F(ActionsTest, RemoveSelfEndsTheNodeAndACallBackMayStartNewActions)
{
    std::weak_ptr<Node> weak;
    {
        // The inner scope drops the test's own pointer, leaving the scene to keep the node alive
        // until RemoveSelf runs.
        auto fading = Node::create();
        scene_->addChild(fading);
        fading->runAction(Sequence::create(FadeOut::create(0.3f), RemoveSelf::create()));
        weak = fading;
    }
    // The pose change: a call-back that stops the node's actions and starts new ones.
    node_->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([](Node* n) {
                                          // This stops the very sequence that is making the call.
                                          // The move started on the next line must survive that:
                                          // the end of the old sequence may not sweep it away.
                                          n->stopAllActions();
                                          n->runAction(MoveTo::create(0.1f, {5.0f, 5.0f}));
                                      })));
    // The fade's 0.3 s are 18 frames. The node is still there after 17, and RemoveSelf, having no
    // length, takes it away in the same frame in which the fade ends.
    h_.runFrames(17);
    EXPECT_FALSE(weak.expired());
    h_.runFrames(1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(scene_->childrenCount(), 1u);
    EXPECT_EQ(node_->position(), (Vec2{5.0f, 5.0f}));
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, StopActionByTagAndTheRunningCount)
{
    auto a = node_->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    auto b = node_->runAction(RepeatForever::create(RotateBy::create(0.5f, 30.0f)));
    auto c = node_->runAction(ScaleTo::create(0.1f, 3.0f));
    // a and c carry the same tag, but c lasts 0.1 s and is over after frame 6, so the later stop
    // of tag 5 finds only a.
    a->setTag(5);
    b->setTag(7);
    c->setTag(5);
    EXPECT_EQ(node_->numberOfRunningActions(), 3u);

    h_.runFrames(6); // c has ended by itself
    EXPECT_EQ(node_->numberOfRunningActions(), 2u);
    EXPECT_EQ(c->target(), nullptr);

    node_->stopActionByTag(99); // no such tag: nothing happens
    EXPECT_EQ(node_->numberOfRunningActions(), 2u);
    node_->stopActionByTag(5);
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
    EXPECT_EQ(a->target(), nullptr);
    float xWhenStopped = node_->position().x;
    h_.runFrames(30);
    EXPECT_EQ(node_->position().x, xWhenStopped) << "a stopped move does not move on";
    EXPECT_EQ(node_->numberOfRunningActions(), 1u) << "repeat forever keeps running";

    node_->stopAllActions();
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
    EXPECT_EQ(b->target(), nullptr);
    float r = node_->rotation();
    // Thirty frames are one full round of the 0.5 s rotation, so one that still ran would have
    // turned the node by about 30 more.
    h_.runFrames(30);
    EXPECT_EQ(node_->rotation(), r);
}

TEST_F(ActionsTest, RepeatForeverKeepsItsCycleExact)
{
    // The dead line's blink (1 s) and a tail's relative swings (1.2 s, summing to 0).
    auto blink = Node::create();
    scene_->addChild(blink);
    blink->runAction(RepeatForever::create(Sequence::create(FadeOut::create(0.2f), DelayTime::create(0.3f),
                                                            FadeIn::create(0.2f), DelayTime::create(0.3f))));
    // Added up, the swings take the tail to 8, -7, 0, 15, -15 and back to 0. They are relative, so
    // an error left by one round would be carried into the next.
    std::vector<ActionIntervalPtr> swings;
    for (float s : {8.0f, -15.0f, 7.0f, 15.0f, -30.0f, 15.0f})
        swings.push_back(EaseSineInOut::create(RotateBy::create(0.2f, s)));
    auto tail = Node::create();
    scene_->addChild(tail);
    tail->runAction(RepeatForever::create(Sequence::create(swings)));

    // 720 frames hold 12 rounds of the 60-frame blink and 10 of the 72-frame tail. The fade out
    // ends on frame 12 of its round, so a blink that had slipped a frame late would still show
    // some opacity there.
    for (int frame = 1; frame <= 720; ++frame) {
        h_.runFrames(1);
        if (frame % 60 == 12) {
            EXPECT_EQ(blink->opacity(), 0) << "frame " << frame;
        }
        if (frame % 60 == 0) {
            EXPECT_EQ(blink->opacity(), 255) << "frame " << frame;
        }
        if (frame % 72 == 0) { // 1.2 s per tail cycle
            EXPECT_EQ(tail->rotation(), 0.0f) << "frame " << frame;
        }
    }
    EXPECT_EQ(blink->numberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, OverlappingMoveBysAddUp)
{
    // The carousel: a second tap starts another move while the first is still running.
    node_->setPosition({400.0f, 100.0f});
    node_->runAction(MoveBy::create(0.5f, {-100.0f, 0.0f}));
    h_.runFrames(10);
    // After 10 frames x is about 366.7. If this move simply wrote its own start plus its share,
    // the node would end near 266.7; both moves have to add to the current position to reach 200.
    // The first has 20 frames left and this one 30, so 30 decides.
    node_->runAction(MoveBy::create(0.5f, {-100.0f, 0.0f}));
    EXPECT_EQ(framesUntilIdle(node_), 30);
    EXPECT_FLOAT_EQ(node_->position().x, 200.0f);
    EXPECT_FLOAT_EQ(node_->position().y, 100.0f);
}

TEST_F(ActionsTest, ACloneRunsOnItsOwnFromTheStart)
{
    auto original = Sequence::create(MoveBy::create(0.1f, {10.0f, 0.0f}), ScaleTo::create(0.1f, 2.0f));
    node_->runAction(original);
    h_.runFrames(9);
    auto other = Node::create();
    scene_->addChild(other);
    // The original is 9 frames into its 12 and already scaling. The copy must not take over that
    // progress: 3 frames later the original is done while the copy has 9 to go.
    other->runAction(original->clone());
    h_.runFrames(3);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
    EXPECT_EQ(node_->position().x, 10.0f);
    EXPECT_EQ(other->numberOfRunningActions(), 1u);
    EXPECT_EQ(framesUntilIdle(other), 9);
    EXPECT_EQ(other->position().x, 10.0f);
    EXPECT_EQ(other->scale(), 2.0f);
}

TEST_F(ActionsTest, TheSameActionTwiceInASequenceRunsTwice)
{
    auto step = MoveBy::create(0.05f, {4.0f, 0.0f});
    // One object fills three places, and each place needs a start and a progress of its own: three
    // times 3 frames make 9, and three times 4 make 12.
    node_->runAction(Sequence::create(step, step, step));
    EXPECT_EQ(framesUntilIdle(node_), 9);
    EXPECT_EQ(node_->position().x, 12.0f);
}

} // namespace

namespace {

// Game code may keep an action (to stop it later); once its node is destroyed the
// action and all its parts must no longer point at the node.
TEST(ActionLifetime, AHeldActionForgetsItsDestroyedNode)
{
    using namespace engine;
    auto move = MoveBy::create(1.0f, {10, 0});
    // move is kept apart from its wrappers so that the test can look at a part nested two levels
    // deep.
    auto composite = Sequence::create(EaseIn::create(move, 2.0f), DelayTime::create(1.0f));
    auto forever = RepeatForever::create(Repeat::create(Spawn::create(MoveBy::create(0.5f, {1, 1})), 3));
    fizztest::Harness h;
    auto scene = h.run(Scene::create<Scene>());
    {
        auto node = Node::create();
        scene->addChild(node);
        node->runAction(composite);
        node->runAction(forever);
        h.runFrames(1);
        // Shows that the nested part really was bound to the node. Otherwise the null checks at
        // the end could pass for an action that was never started.
        ASSERT_EQ(move->target(), node.get());
        // With false the actions are still on the node when its last pointer goes at the end of
        // this scope, so it is the node's destruction that has to clear their targets.
        node->removeFromParent(false); // no clean-up: the actions stay with the node
    }
    EXPECT_EQ(composite->target(), nullptr);
    EXPECT_EQ(move->target(), nullptr);
    EXPECT_EQ(forever->target(), nullptr);
}

} // namespace

namespace {

TEST(ActionLifetime, AnActionAlreadyRunningIsCopiedForASecondNode)
{
    using namespace engine;
    fizztest::Harness h;
    auto scene = h.run(Scene::create<Scene>());
    auto a = Node::create();
    auto b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    auto move = MoveBy::create(0.5f, {30, 0});
    EXPECT_EQ(a->runAction(move), move);
    // move is still bound to a, so b must be given another object; runAction returns the one that
    // really runs, which is the one to keep for tagging or stopping.
    auto second = b->runAction(move);
    EXPECT_NE(second, move);
    // One second is twice the move's length, so both moves are over, and each node must have
    // covered the full 30.
    h.runSeconds(1.0);
    EXPECT_FLOAT_EQ(a->positionX(), 30);
    EXPECT_FLOAT_EQ(b->positionX(), 30);
}

} // namespace
