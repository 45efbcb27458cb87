// The base of every finite action: it lasts duration() seconds and maps the time that
// has passed onto update(t), t running from 0 to 1. Concrete actions override update();
// composites (Sequence, Spawn, Repeat) override advanceTo() and work in seconds.
//
// Exactness: the step that reaches the end calls update(1) (advanceTo(duration())), so
// every action ends at its end value, never at an accumulated approximation. A step
// that gets within kActionTimeEpsilon of the end counts as reaching it, so durations
// that are whole numbers of 1/60 s frames end on exactly that frame despite float
// rounding. The part of a step beyond the end is returned, and composites hand it on.
// A zero-duration action finishes in its first step.
#pragma once

#include <memory>

#include "engine/scene/Action.h"

namespace engine {

inline constexpr double kActionTimeEpsilon = 1e-6;

class ActionInterval : public Action {
public:
    float duration() const { return static_cast<float>(duration_); }
    // The duration as composites add it up (no float rounding of the sum).
    double exactDuration() const { return duration_; }
    double elapsed() const { return elapsed_; }

    void start(Node& target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }

    // Progress t in 0..1 (eases may go slightly outside it). Also called directly by the
    // action that wraps this one (an ease, a sequence).
    virtual void update(float t) = 0;
    // Brings the action to `time` seconds after its start (clamped by composites to
    // 0..duration). Default: update(time / duration), exactly update(1) at the end.
    virtual void advanceTo(double time);

    std::shared_ptr<ActionInterval> cloneInterval() const
    {
        return std::static_pointer_cast<ActionInterval>(clone());
    }

protected:
    explicit ActionInterval(float duration)
        : duration_(duration > 0.0f ? duration : 0.0)
    {}
    // For composites whose duration is known only after construction.
    void setDuration(double d) { duration_ = d > 0.0 ? d : 0.0; }

private:
    double duration_;
    double elapsed_ = 0.0;
    bool done_ = false;
};

using ActionIntervalPtr = std::shared_ptr<ActionInterval>;

} // namespace engine
