// ActionInterval and the actions that animate one property of a node.
#include <algorithm>
#include <cmath>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/BezierBy.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RelativeMove.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Progress is exactly 1 on the step that ends an action (and after an ease, which pins
// its ends); that step sets the end value itself. Values past 1 are an ease's overshoot
// and extrapolate like any other.
float lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
// Tests for exactly 1 because a + (b - a) can round to something other than b in floating point.
Vec2 lerp(Vec2 a, Vec2 b, float t) { return t == 1.0f ? b : a + (b - a) * t; }

} // namespace

// --- ActionInterval -------------------------------------------------------------

void ActionInterval::start(Node& target)
{
    Action::start(target);
    elapsed_ = 0.0;
    done_ = false;
}

// Returns the part of dt this action did not use, which a caller can pass on to a following
// action. With duration 1, elapsed 0.75 and dt 0.5, next is 1.25, so 0.25 comes back. A finished
// action, or one without a target, hands back all of dt. Negative dt counts as zero.
float ActionInterval::step(float dt)
{
    if (done_ || target_ == nullptr) return dt;
    double next = elapsed_ + static_cast<double>(std::max(dt, 0.0f));
    float left = 0.0f;
    // The epsilon lets accumulated steps that land a hair short of the duration still finish here;
    // next - duration_ is then negative, so the leftover is held at 0.
    if (next >= duration_ - kActionTimeEpsilon) {
        left = static_cast<float>(std::max(0.0, next - duration_));
        elapsed_ = duration_;
        done_ = true;
    } else {
        elapsed_ = next;
    }
    advanceTo(elapsed_);
    return left;
}

void ActionInterval::advanceTo(double time)
{
    // Taking this branch for a zero duration also keeps the division below from dividing by zero.
    if (duration_ <= 0.0 || time >= duration_) {
        update(1.0f);
    } else {
        update(static_cast<float>(std::max(0.0, time) / duration_));
    }
}

// --- moves ------------------------------------------------------------------------

void MoveTo::start(Node& target)
{
    ActionInterval::start(target);
    start_ = target.position();
}

void MoveTo::update(float t)
{
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

void RelativeMove::start(Node& target)
{
    ActionInterval::start(target);
    // Both must begin equal to the node's position, or the first update would mistake the
    // difference for an outside move.
    start_ = previous_ = target.position();
}

void RelativeMove::update(float t)
{
    if (!target_) return;
    // Whatever moved the node since our last update shifts our path along with it.
    Vec2 current = target_->position();
    // If previous_ is x = 10 and a drag put the node at 15, start_ moves by 5 and the drag
    // survives the setPosition below.
    start_ += current - previous_;
    Vec2 p = start_ + offsetAt(t);
    target_->setPosition(p);
    previous_ = p;
}

Vec2 JumpBy::offsetAt(float t) const
{
    if (t == 1.0f) return delta_;
    // The fraction of the current hop. 4 * hop * (1 - hop) is 0 at both ends and 1 in the middle:
    // with 2 jumps, t = 0.25 gives hop 0.5, the full height, plus a quarter of delta_.
    float hop = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    float y = height_ * 4.0f * hop * (1.0f - hop) + delta_.y * t;
    return {delta_.x * t, y};
}

void JumpTo::start(Node& target)
{
    JumpBy::start(target);
    // Needs start_, which the base start has just read. Working it out on every start lets a
    // restarted jump still aim at end_ from wherever the node is.
    delta_ = end_ - start_;
}

void JumpTo::update(float t)
{
    // Skips RelativeMove::update, so start_ is never shifted and outside moves are overwritten
    // rather than added.
    if (target_) target_->setPosition(t == 1.0f ? end_ : start_ + offsetAt(t));
}

Vec2 BezierBy::offsetAt(float t) const
{
    if (t == 1.0f) return config_.endPosition;
    float u = 1.0f - t;
    // The start is the origin of the relative curve, so its term vanishes.
    return config_.controlPoint1 * (3.0f * t * u * u) + config_.controlPoint2 * (3.0f * t * t * u) +
           config_.endPosition * (t * t * t);
}

void BezierTo::start(Node& target)
{
    BezierBy::start(target);
    // absolute_ stays untouched, so each start derives the relative curve afresh from the node's
    // position at that time.
    config_ = {absolute_.controlPoint1 - start_, absolute_.controlPoint2 - start_,
               absolute_.endPosition - start_};
}

void BezierTo::update(float t)
{
    if (target_) target_->setPosition(t == 1.0f ? absolute_.endPosition : start_ + offsetAt(t));
}

// --- scale, rotation, opacity -------------------------------------------------------

void ScaleTo::start(Node& target)
{
    ActionInterval::start(target);
    startX_ = target.scaleX();
    startY_ = target.scaleY();
}

void ScaleTo::update(float t)
{
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

void ScaleBy::start(Node& target)
{
    ActionInterval::start(target);
    startX_ = target.scaleX();
    startY_ = target.scaleY();
    // The end is fixed from the scale at start, so runs compound: factor 1.5 takes 2 to 3, and a
    // second run takes 3 to 4.5.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

void ScaleBy::update(float t)
{
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

void RotateTo::start(Node& target)
{
    ActionInterval::start(target);
    start_ = target.rotation();
}

void RotateTo::update(float t)
{
    if (target_) target_->setRotation(lerp(start_, end_, t));
}

void RotateBy::start(Node& target)
{
    ActionInterval::start(target);
    start_ = target.rotation();
}

void RotateBy::update(float t)
{
    // Computed from start_, not from the current rotation, so another action turning the node
    // meanwhile is overwritten.
    if (target_) target_->setRotation(t == 1.0f ? start_ + delta_ : start_ + delta_ * t);
}

void FadeTo::start(Node& target)
{
    ActionInterval::start(target);
    // A given from_ takes precedence over the node's current opacity.
    start_ = from_ ? *from_ : target.opacity();
}

void FadeTo::update(float t)
{
    if (!target_) return;
    if (t == 1.0f) {
        target_->setOpacity(end_);
        return;
    }
    float v = lerp(static_cast<float>(start_), static_cast<float>(end_), t);
    // Clamped before narrowing, since an overshooting ease can leave the byte range: from 0 to 255
    // at t = 1.2 gives 306, which would wrap to 50.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}

} // namespace engine
