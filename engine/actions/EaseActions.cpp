// The easing curves. Each maps 0 to 0 and 1 to 1; ActionEase::update pins both ends so
// that float rounding in a curve can never move an action's end value.
#include <cmath>
#include <numbers>

#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackInOut.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/EaseSineInOut.h"

namespace engine {

ActionEase::ActionEase(ActionIntervalPtr inner)
    : ActionInterval(0.0f)
    , inner_(inner ? std::move(inner) : DelayTime::create(0.0f))
{
    // Read from inner_ because the parameter may have been moved from; the exact double avoids a
    // float round trip.
    setDuration(inner_->exactDuration());
}

ActionIntervalPtr ActionEase::clonedInner() const { return inner_->cloneInterval(); }

void ActionEase::start(Node& target)
{
    ActionInterval::start(target);
    inner_->start(target);
}

void ActionEase::stop()
{
    if (inner_->target() != nullptr) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::detachTarget()
{
    inner_->detachTarget();
    ActionInterval::detachTarget();
}

// Drives the inner action through update() directly, not step(), so only this ease keeps time. A t
// outside 0..1, as from an enclosing back ease, is cut to the nearest end.
void ActionEase::update(float t)
{
    if (t >= 1.0f) {
        inner_->update(1.0f);
    } else if (t <= 0.0f) {
        inner_->update(0.0f);
    } else {
        inner_->update(ease(t));
    }
}

float EaseIn::ease(float t) const { return std::pow(t, rate()); }

// With rate 2, t = 0.25 gives 0.5.
float EaseOut::ease(float t) const { return std::pow(t, 1.0f / rate()); }

// With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; the mirrored halves meet at 0.5.
float EaseInOut::ease(float t) const
{
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * std::pow(u, rate());
    return 1.0f - 0.5f * std::pow(2.0f - u, rate());
}

float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1.0f); }

namespace {
// How far back eases overshoot (about 10 %).
constexpr float kBackOvershoot = 1.70158f;
} // namespace

// u runs from -1 to 0. At t = 0.5 the result is about 1.088, already past the end.
float EaseBackOut::ease(float t) const
{
    const float s = kBackOvershoot;
    float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

// The halves mirror each other and meet at 0.5: t = 0.25 gives about -0.1 and t = 0.75 about 1.1,
// so the inner action must accept progress outside 0..1.
float EaseBackInOut::ease(float t) const
{
    const float s = kBackOvershoot * 1.525f;
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
    u -= 2.0f;
    return 0.5f * (u * u * ((s + 1.0f) * u + s)) + 1.0f;
}

} // namespace engine
