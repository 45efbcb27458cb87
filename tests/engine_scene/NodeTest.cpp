/*
 * Pins down what the engine's node tree promises to game code: the order of children, the order of
 * enter and exit calls, how positions turn into world coordinates, and when actions and timers run
 * or stop. Tree and transform checks mostly work on bare nodes. Those about stage life run a scene
 * in a Harness and step frames, with a Recorder logging calls or a TestAction counting its steps
 * and stops.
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
using engine::Vec2;
using fizztest::Harness;
using fizztest::TestAction;

namespace {

class Recorder : public Node {
public:
    Recorder(std::string name, std::vector<std::string>* log)
        : name_(std::move(name))
        , log_(log)
    {}
    void onEnter() override
    {
        // Logged before the base call, so that children entered inside that call land after their
        // parent in the log.
        log_->push_back("enter " + name_);
        Node::onEnter();
    }
    void onExit() override
    {
        // The base call comes first here: it takes the children off stage, so their exits are
        // logged before this one.
        Node::onExit();
        log_->push_back("exit " + name_);
    }

private:
    std::string name_;
    // Not owned: the vector must outlive every onEnter and onExit of the node.
    std::vector<std::string>* log_;
};

std::vector<int> childTags(const Node& n)
{
    std::vector<int> tags;
    for (auto& c : n.children()) tags.push_back(c->tag());
    return tags;
}

} // namespace

// Tags 1 to 4 go in with z 5, -1, 5 and 0, which sorts to 2, 4, 1, 3; the tie at 5 keeps insertion
// order. A node given a new z joins the end of its group: tag 2 lands behind 1 and 3, and tag 3
// behind 4.
TEST(NodeTree, ChildrenSortByZThenInsertionAndReorderGoesLast)
{
    auto root = Node::create();
    root->addChild(Node::create(), 5, 1);
    root->addChild(Node::create(), -1, 2);
    root->addChild(Node::create(), 5, 3);
    root->addChild(Node::create(), 0, 4);
    EXPECT_EQ(childTags(*root), (std::vector<int>{2, 4, 1, 3}));
    root->reorderChild(root->getChildByTag(2), 5);
    EXPECT_EQ(childTags(*root), (std::vector<int>{4, 1, 3, 2}));
    root->getChildByTag(3)->setZOrder(0);
    EXPECT_EQ(childTags(*root), (std::vector<int>{4, 3, 1, 2}));
}

TEST(NodeTree, AddingANodeThatHasAParentIsRefused)
{
    auto a = Node::create();
    auto b = Node::create();
    auto child = Node::create();
    a->addChild(child, 0, 7);
    // The refused call must leave both sides as they were: the child stays under its first parent
    // and the second gains nothing.
    b->addChild(child);
    EXPECT_EQ(child->parent(), a.get());
    EXPECT_EQ(b->childrenCount(), 0u);
}

TEST(NodeTree, EnterIsParentFirstAndExitIsChildrenFirst)
{
    Harness h;
    std::vector<std::string> log;
    auto scene = Node::create<Scene>();
    auto parent = Node::create<Recorder>("parent", &log);
    parent->addChild(Node::create<Recorder>("child", &log));
    // The child was added without a tag, and looking up -1 finds it.
    parent->getChildByTag(-1)->addChild(Node::create<Recorder>("grandchild", &log));
    scene->addChild(parent);
    h.run(scene);
    EXPECT_TRUE(parent->children()[0]->children()[0]->isRunning());
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"enter parent", "enter child", "enter grandchild",
                                             "exit grandchild", "exit child", "exit parent"}));
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(parent->director(), nullptr);
}

TEST(NodeTree, AChildAddedToARunningNodeEntersAtOnce)
{
    Harness h;
    auto scene = h.run(Node::create<Scene>());
    auto late = Node::create();
    // No frame is run before the checks: entering happens inside addChild.
    scene->addChild(late);
    EXPECT_TRUE(late->isRunning());
    EXPECT_EQ(late->director(), &h.director());
}

TEST(NodeTransform, AnchorScaleRotationAndSpaceConversions)
{
    auto parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    parent->addChild(child);

    // The anchor (centre) sits at the position.
    Vec2 centre = child->convertToWorldSpace({10, 5});
    // The centre is at (10, 10) in the parent, which doubles it and adds its own position: 100 + 2
    // * 10 = 120 and 50 + 2 * 10 = 70. The bounding box stays in the parent's space, unscaled by
    // the parent.
    EXPECT_FLOAT_EQ(centre.x, 120);
    EXPECT_FLOAT_EQ(centre.y, 70);
    EXPECT_EQ(child->boundingBox(), (engine::Rect{0, 5, 20, 10}));

    child->setRotation(90); // clockwise: the child's +x now points down the screen
    // The right edge's middle is 10 from the anchor, so after the turn it lies 10 * 2 = 20 below
    // the centre: y 70 - 20 = 50. The box's width and height swap.
    Vec2 right = child->convertToWorldSpace({20, 5});
    EXPECT_NEAR(right.x, 120, 1e-4);
    EXPECT_NEAR(right.y, 50, 1e-4);
    engine::Rect box = child->boundingBox();
    EXPECT_NEAR(box.size.width, 10, 1e-4);
    EXPECT_NEAR(box.size.height, 20, 1e-4);

    Vec2 local = child->convertToNodeSpace({133, 61});
    Vec2 again = child->convertToWorldSpace(local);
    EXPECT_NEAR(again.x, 133, 1e-3);
    EXPECT_NEAR(again.y, 61, 1e-3);
}

TEST(NodeTransform, LayerLikeNodesKeepPositionAtTheCornerButScaleAboutTheAnchor)
{
    auto n = Node::create();
    n->setContentSize({100, 100});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setIgnoreAnchorPointForPosition(true);
    n->setPosition(10, 10);
    EXPECT_EQ(n->convertToWorldSpace({0, 0}), (Vec2{10, 10}));
    n->setScale(0.5f);
    // The anchor at (50, 50) stays at world (60, 60) whatever the scale, while the corner moves in
    // towards it: 60 - 50 * 0.5 = 35.
    Vec2 c = n->convertToWorldSpace({50, 50});
    EXPECT_FLOAT_EQ(c.x, 60);
    EXPECT_FLOAT_EQ(c.y, 60);
    EXPECT_FLOAT_EQ(n->convertToWorldSpace({0, 0}).x, 35);
}

TEST(NodeActions, ActionsOffStageWaitAndRemovalWithCleanupStopsThem)
{
    Harness h;
    auto scene = h.run(Node::create<Scene>());
    auto node = Node::create();
    // Ten seconds is far longer than the test runs, so any stop counted below comes from the
    // removal and not from finishing.
    auto action = std::make_shared<TestAction>(10.0f);
    node->runAction(action);
    node->schedule([](float) {}, "tick", 0.1f);
    h.runFrames(3);
    EXPECT_EQ(action->steps, 0) << "not on stage yet";
    scene->addChild(node);
    h.runFrames(3);
    EXPECT_EQ(action->steps, 3);

    // Removed without cleanup: paused off stage, resumes when added back.
    node->removeFromParent(false);
    h.runFrames(2);
    EXPECT_EQ(action->steps, 3);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    scene->addChild(node);
    h.runFrames(1);
    EXPECT_EQ(action->steps, 4);

    node->removeFromParent(); // cleanup
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_EQ(action->stops, 1);
    EXPECT_EQ(action->target(), nullptr);
}

TEST(NodeActions, StopByTagAndFinishedActionsLeave)
{
    Harness h;
    auto scene = h.run(Node::create<Scene>());
    auto node = Node::create();
    scene->addChild(node);
    // Two frames of 1/60 s: it finishes by itself in the run below, and finishing counts as a stop
    // just as stopActionByTag does.
    auto shortOne = std::make_shared<TestAction>(2.0f / 60.0f);
    auto tagged = std::make_shared<TestAction>(5.0f);
    tagged->setTag(9);
    node->runAction(shortOne);
    node->runAction(tagged);
    EXPECT_EQ(node->getActionByTag(9), tagged);
    h.runFrames(2);
    EXPECT_EQ(shortOne->stops, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    node->stopActionByTag(9);
    EXPECT_EQ(tagged->stops, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
}
