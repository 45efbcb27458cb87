// The map's scroll layer: the finger is followed in batched moves, a quick release flings
// the map on with an eased glide, and neither ever passes the bounds. The fling's 300 ms
// window is read from an injected wall clock, so each case sets the time of its release.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/actions/EaseOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/base/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "game/app/Globals.h"
#include "game/map/ScrollLayer.h"
#include "tests/support/Harness.h"

namespace {

using engine::Vec2;
using game::ScrollLayer;

// A layer on a scene at the origin, bounds 400 (upper) and -4100 (lower).
struct Map {
    fizztest::Harness h;
    engine::FixedClock wall;
    std::shared_ptr<ScrollLayer> layer;
    engine::Touch touch;

    explicit Map(float startY = 400)
    {
        game::setScreenMetrics({480, 800}, 480);
        auto scene = engine::Node::create<engine::Scene>();
        layer = ScrollLayer::create();
        layer->setClock(&wall);
        layer->setInitPosition({240, 400});
        layer->setViewHeight(5300);
        layer->setContentHeight(800);
        layer->setPositionY(startY);
        scene->addChild(layer);
        h.run(scene);
        wall.setWallMillis(1'000'000);
    }
    ~Map() { game::resetGlobals(); }

    void down(float y)
    {
        touch = engine::Touch(0, {240, y});
        EXPECT_TRUE(layer->touchBegan(touch));
    }
    void move(float y)
    {
        touch.moveTo({240, y});
        layer->touchMoved(touch);
    }
    void up() { layer->touchEnded(touch); }
    // The eased glide the fling started (tag 5), if any.
    engine::MoveTo* glide() const
    {
        auto* move = dynamic_cast<engine::MoveTo*>(layer->moveAction().get());
        return move && move->tag() == ScrollLayer::kGlideTag ? move : nullptr;
    }
};

TEST(ScrollLayer, BoundsComeFromTheInitPositionAndTheTwoHeights)
{
    Map m;
    EXPECT_FLOAT_EQ(m.layer->upperBound(), 400);
    EXPECT_FLOAT_EQ(m.layer->lowerBound(), -4100);
    EXPECT_FLOAT_EQ(m.layer->positionX(), 240);
}

TEST(ScrollLayer, EachFingerStepCountsTwiceAtHalfWeight)
{
    Map m(-1000);
    m.down(300);
    m.move(310); // against the point two events back: +10, half of it
    EXPECT_FLOAT_EQ(m.layer->targetY(), -995);
    m.move(310); // the same step seen again from the point before it
    EXPECT_FLOAT_EQ(m.layer->targetY(), -990);
    m.move(310);
    EXPECT_FLOAT_EQ(m.layer->targetY(), -990);
    EXPECT_EQ(m.layer->dragDirection(), 1);
}

TEST(ScrollLayer, TargetStaysWithinTheBoundsWhileDragging)
{
    struct Case {
        float start;
        std::vector<float> moves;
        float target;
    };
    const Case cases[] = {
        {390, {300, 400, 500}, 400},     // pushed above the upper bound: exactly 400
        {-4090, {500, 300, 100}, -4100}, // below the lower bound: exactly -4100
        {0, {300, 340}, 20},             // inside: 0 + 0.5 * 40 (the first move measures 0)
    };
    for (const Case& c : cases) {
        Map m(c.start);
        m.down(300);
        for (float y : c.moves) m.move(y);
        EXPECT_FLOAT_EQ(m.layer->targetY(), c.target) << c.start;
    }
}

TEST(ScrollLayer, FollowMovesAreBatchedByGatheredTime)
{
    Map m(-1000);
    m.down(300);
    // Many move events in the first 0.05 s start no move: less than 0.08 s has gathered.
    for (int i = 1; i <= 10; ++i) m.move(300.0f + float(i));
    EXPECT_EQ(m.layer->numberOfRunningActions(), 0u);
    m.h.runSeconds(0.1); // two follow ticks: 0.1 s gathered
    EXPECT_GE(m.layer->pendingTime(), ScrollLayer::kFollowBatch);
    m.move(320);
    ASSERT_EQ(m.layer->numberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(m.layer->pendingTime(), 0.0f);
    const float target = m.layer->targetY();
    m.h.runSeconds(0.2);
    EXPECT_NEAR(m.layer->positionY(), target, 0.01f);
}

TEST(ScrollLayer, AReleaseFlingsOnlyWithin300MsOfTheLastMove)
{
    struct Case {
        int64_t releaseAfterMs;
        bool flings;
    };
    for (const Case& c : {Case{0, true}, Case{299, true}, Case{300, false}, Case{1000, false}}) {
        Map m(-1000);
        m.down(300);
        m.move(320);
        m.move(340);
        m.wall.advanceMillis(c.releaseAfterMs);
        m.up();
        EXPECT_EQ(m.glide() != nullptr, c.flings) << c.releaseAfterMs;
        if (c.flings) {
            // 1.5 x the stroke (40 points) above where the layer is.
            EXPECT_FLOAT_EQ(m.layer->targetY(), -1000 + 60) << c.releaseAfterMs;
            EXPECT_NEAR(m.glide()->duration(), 60.0f / 800 * 1.3f, 1e-5f);
        }
        EXPECT_FALSE(m.layer->following());
    }
}

TEST(ScrollLayer, ATapWithoutMovingLeavesTheLayerWhereItIs)
{
    Map m(-1000);
    m.down(300);
    m.up();
    m.h.runSeconds(1);
    EXPECT_FLOAT_EQ(m.layer->positionY(), -1000);
    EXPECT_EQ(m.glide(), nullptr);
}

TEST(ScrollLayer, AFlingNeverPassesTheBounds)
{
    {
        // At the upper bound, upwards: a glide of no length to the same y.
        Map m(400);
        m.down(300);
        m.move(400);
        m.move(500);
        m.up();
        ASSERT_NE(m.glide(), nullptr);
        EXPECT_FLOAT_EQ(m.layer->targetY(), 400);
        EXPECT_FLOAT_EQ(m.glide()->duration(), 0.0f);
        m.h.runFrames(2);
        EXPECT_FLOAT_EQ(m.layer->positionY(), 400);
    }
    {
        // A long throw downwards near the lower bound stops at it.
        Map m(-4000);
        m.down(700);
        m.move(500);
        m.move(300);
        m.up();
        ASSERT_NE(m.glide(), nullptr);
        EXPECT_FLOAT_EQ(m.layer->targetY(), -4100);
        m.h.runSeconds(1);
        EXPECT_NEAR(m.layer->positionY(), -4100, 0.01f);
    }
}

TEST(ScrollLayer, AStrokeThatTurnsBackHasNoFlingDistance)
{
    Map m(-1000);
    m.down(300);
    m.move(250); // first down
    m.move(260); // then up: the anchor follows the finger
    m.move(280);
    EXPECT_EQ(m.layer->dragDirection(), -1);
    EXPECT_EQ(m.layer->anchorPointOfStroke(), Vec2(240, 280));
    m.up();
    ASSERT_NE(m.glide(), nullptr);
    EXPECT_FLOAT_EQ(m.layer->targetY(), m.layer->positionY());
}

TEST(ScrollLayer, ANewTouchOvertakesARunningGlide)
{
    Map m(-1000);
    m.down(300);
    m.move(400);
    m.move(500);
    m.up();
    m.h.runFrames(6);
    const float during = m.layer->positionY();
    EXPECT_GT(during, -1000);
    m.down(300);
    EXPECT_FLOAT_EQ(m.layer->targetY(), during);
    EXPECT_TRUE(m.layer->following());
    m.h.runSeconds(0.1);
    m.move(300);
    m.move(300);
    m.h.runSeconds(0.5);
    EXPECT_FLOAT_EQ(m.layer->positionY(), during);
}

TEST(ScrollLayer, WithTouchesSwitchedOffTheFieldsStayAsTheyWere)
{
    Map m(-1000);
    m.layer->setTouchEnabled(false);
    m.h.touchDown(240, 300);
    m.h.touchMove(240, 360);
    m.h.touchMove(240, 420);
    m.h.touchUp(240, 420);
    m.h.runFrames(5);
    EXPECT_FLOAT_EQ(m.layer->targetY(), 0);
    EXPECT_EQ(m.layer->dragDirection(), 0);
    EXPECT_EQ(m.layer->currentPoint(), Vec2());
    EXPECT_EQ(m.layer->lastMoveTime(), 0);
    EXPECT_FLOAT_EQ(m.layer->positionY(), -1000);
}

TEST(ScrollLayer, RealTouchesReachItThroughTheDispatcher)
{
    Map m(-1000);
    m.h.touchDown(240, 300);
    m.h.runSeconds(0.1);
    m.h.touchMove(240, 340);
    m.h.touchMove(240, 380);
    m.h.touchUp(240, 380);
    m.h.runSeconds(1.5);
    EXPECT_GT(m.layer->positionY(), -1000);
}

} // namespace
