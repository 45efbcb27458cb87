#pragma once
// The layer that carries the whole level map and lets the player drag it up and down.
//
// While the finger is down a follow timer gathers time every 0.05 s; each move event
// moves the target y by half the finger's step (measured against the point two events
// back, so each step counts twice) and, once 0.08 s have gathered, starts one straight
// move to the target lasting that time. A release within 300 ms of the last move flings
// the map on by 1.5 times the stroke with an eased glide. It moves only vertically,
// between the init position's y (upper bound) and init y - view height + content height
// (lower bound, applied last so it wins when the bounds cross). It takes touches as a
// non-swallowing targeted handler at priority 0, so the map scene sees them too; menus
// answer first, so a touch that starts on a button does not scroll.
//
// The wall clock (for the fling's 300 ms) comes from gameContext() unless set.

#include <cstdint>
#include <memory>

#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "game/app/SceneFactory.h"

namespace engine {
class Action;
class Clock;
} // namespace engine

namespace game {

class ScrollLayer : public engine::Layer, public SceneFactory<ScrollLayer, BuildFailure::Dropped> {
public:
    using SceneFactory<ScrollLayer, BuildFailure::Dropped>::create;

    static constexpr float kFollowInterval = 0.05f;
    static constexpr float kFollowBatch = 0.08f;
    static constexpr int64_t kFlingWindowMs = 300;
    static constexpr float kFlingFactor = 1.5f;
    static constexpr float kGlideSecondsPerScreen = 1.3f;
    static constexpr float kGlideEaseRate = 1.2f;
    static constexpr int kGlideTag = 5;

    bool init() override;
    // The keyboard scrolls the map with drags too.
    bool scrollsByDrag(bool horizontal) const override { return !horizontal; }

    void setInitPosition(engine::Vec2 p);
    void setViewHeight(float h) { viewHeight_ = h; }
    void setContentHeight(float h) { contentHeight_ = h; }
    // The wall clock the fling reads (tests inject a fixed one); not owned.
    void setClock(engine::Clock* clock) { clock_ = clock; }

    float upperBound() const { return initPosition_.y; }
    float lowerBound() const { return initPosition_.y - viewHeight_ + contentHeight_; }

    bool touchBegan(engine::Touch& touch) override;
    void touchMoved(engine::Touch& touch) override;
    void touchEnded(engine::Touch& touch) override;
    void touchCancelled(engine::Touch& touch) override { touchEnded(touch); }

    void onScrollTimer(float dt);
    void updateTouchMove();
    void onMoveTimer();
    void updateMove();

    // State, for the map's --dump-state and for tests.
    float pendingTime() const { return pendingTime_; }
    engine::Vec2 initPosition() const { return initPosition_; }
    float targetY() const { return targetY_; }
    int dragDirection() const { return dragDirection_; }
    engine::Vec2 anchorPointOfStroke() const { return anchor_; }
    engine::Vec2 currentPoint() const { return current_; }
    engine::Vec2 previousPoint() const { return previous_; }
    int64_t lastMoveTime() const { return lastMoveTime_; }
    bool following() const;
    const std::shared_ptr<engine::Action>& moveAction() const { return moveAction_; }

private:
    engine::Vec2 touchInParent(const engine::Touch& touch) const;
    int64_t wallMillis() const;
    float halfWidth() const;

    float pendingTime_ = 0.0f;
    engine::Vec2 initPosition_;
    float contentHeight_ = 0.0f;
    float viewHeight_ = 0.0f;
    float targetY_ = 0.0f;
    int dragDirection_ = 0;
    engine::Vec2 anchor_;
    engine::Vec2 current_;
    engine::Vec2 previous_;
    std::shared_ptr<engine::Action> moveAction_;
    int64_t lastMoveTime_ = 0;
    engine::Clock* clock_ = nullptr;
};

} // namespace game
