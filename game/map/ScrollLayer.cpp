/*
 * Moves the map layer vertically after the finger and lets it glide on after a quick release.
 * Touch events update targetY_ and the last points; the scheduled timer merely adds up time, which
 * updateTouchMove spends on straight moves. touchEnded stops the timer and, when the last move is
 * recent, hands over to onMoveTimer, which sets a new target for the eased glide of updateMove.
 */
#include "game/map/ScrollLayer.h"

#include <cmath>

#include "engine/actions/EaseOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"
#include "game/app/GameContext.h"
#include "game/app/Globals.h"

namespace game {

namespace {
constexpr const char* kFollowTimer = "ScrollLayer::onScrollTimer";
}

bool ScrollLayer::init()
{
    if (!engine::Layer::init()) return false;
    setTouchPriority(0);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    moveAction_.reset();
    return true;
}

void ScrollLayer::setInitPosition(engine::Vec2 p)
{
    setPosition(p);
    initPosition_ = p;
}

engine::Vec2 ScrollLayer::touchInParent(const engine::Touch& touch) const
{
    // Points are taken in the parent's space because this layer moves under the finger; in its own
    // space a resting finger would seem to travel.
    return parent() ? parent()->convertToNodeSpace(touch.location()) : touch.location();
}

int64_t ScrollLayer::wallMillis() const
{
    engine::Clock* clock = clock_ ? clock_ : gameContext().clock;
    return clock ? clock->wallMillis() : 0;
}

float ScrollLayer::halfWidth() const
{
    if (director()) return director()->winSize().width * 0.5f;
    return winSize.width * 0.5f;
}

bool ScrollLayer::following() const { return isScheduled(kFollowTimer); }

bool ScrollLayer::touchBegan(engine::Touch& touch)
{
    const engine::Vec2 p = touchInParent(touch);
    dragDirection_ = 0;
    anchor_ = current_ = previous_ = p;
    targetY_ = positionY();
    pendingTime_ = 0.0f;
    unschedule(kFollowTimer);
    schedule([this](float dt) { onScrollTimer(dt); }, kFollowTimer, kFollowInterval);
    return true;
}

void ScrollLayer::touchMoved(engine::Touch& touch)
{
    const engine::Vec2 p = touchInParent(touch);
    lastMoveTime_ = wallMillis();
    // Against the point two events back: every finger step is counted twice and halved.
    const float dy = p.y - previous_.y;
    if (dragDirection_ == 0) {
        dragDirection_ = dy > 0 ? 1 : -1;
    } else if ((dy > 0 && dragDirection_ == -1) || (dy < 0 && dragDirection_ == 1)) {
        anchor_ = p;
    }
    // Finger at 100, 110, 120: dy is 10 and then 20, so the target rises by 5 and then 10.
    float target = targetY_ + 0.5f * dy;
    if (target > upperBound()) target = upperBound();
    if (target < lowerBound()) target = lowerBound();
    if (target != targetY_) targetY_ = target;
    previous_ = current_;
    current_ = p;
    updateTouchMove();
}

void ScrollLayer::touchEnded(engine::Touch&)
{
    unschedule(kFollowTimer);
    const int64_t now = wallMillis();
    // A tap without a move can also pass this test, but current_ and previous_ are then equal and
    // onMoveTimer returns at once.
    if (now - lastMoveTime_ < kFlingWindowMs) onMoveTimer();
}

void ScrollLayer::onScrollTimer(float dt) { pendingTime_ += dt; }

void ScrollLayer::updateTouchMove()
{
    // One move per 0.08 s gathered, however many move events arrive.
    if (pendingTime_ < kFollowBatch) return;
    stopAllActions();
    moveAction_ = runAction(engine::MoveTo::create(pendingTime_, {halfWidth(), targetY_}));
    pendingTime_ = 0.0f;
}

void ScrollLayer::onMoveTimer()
{
    const float diff = current_.y - previous_.y;
    if (diff == 0) return;
    // A stroke of 200 units from the anchor carries the map on by 300, before the bound cuts it.
    const float distance = std::fabs(current_.y - anchor_.y) * kFlingFactor;
    if (diff > 0) {
        targetY_ = positionY() + distance;
        if (targetY_ > upperBound()) targetY_ = upperBound();
    } else {
        targetY_ = positionY() - distance;
        if (targetY_ < lowerBound()) targetY_ = lowerBound();
    }
    updateMove();
}

void ScrollLayer::updateMove()
{
    if (moveAction_) {
        stopAllActions();
        moveAction_.reset();
    }
    const float height = director() ? director()->winSize().height : winSize.height;
    // A glide of 300 on a view 1200 high takes 300 / 1200 * 1.3, about 0.33 s.
    const float duration =
        height > 0 ? std::fabs(positionY() - targetY_) / height * kGlideSecondsPerScreen : 0.0f;
    auto move = engine::MoveTo::create(duration, {halfWidth(), targetY_});
    move->setTag(kGlideTag);
    // moveAction_ keeps the inner move while the EaseOut wrapper is what runs, so the stop above
    // goes through stopAllActions.
    moveAction_ = move;
    runAction(engine::EaseOut::create(move, kGlideEaseRate));
}

} // namespace game
