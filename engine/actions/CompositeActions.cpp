// Sequence, Spawn, Repeat and RepeatForever: actions made of other actions.
//
// After every call into a child, a composite checks that it still has its node (see
// ActionComposite.h): a call-back may have stopped the composite already.
#include <algorithm>
#include <unordered_set>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

namespace engine {

namespace {

// Drops null entries, and clones an action that appears twice (each place in the list
// needs its own progress).
std::vector<ActionIntervalPtr> ownedList(std::vector<ActionIntervalPtr> actions)
{
    // Entries are moved out of the by-value argument in order. With {a, null, a} the result is a
    // and a clone of a; the original stays at its first place.
    std::vector<ActionIntervalPtr> out;
    std::unordered_set<const ActionInterval*> seen;
    for (auto& a : actions) {
        if (!a) continue;
        if (!seen.insert(a.get()).second) a = a->cloneInterval();
        out.push_back(std::move(a));
    }
    return out;
}

} // namespace

// --- ActionComposite --------------------------------------------------------------

ActionComposite::ActionComposite(std::vector<ActionIntervalPtr> parts)
    : ActionInterval(0.0f)
    , parts_(ownedList(std::move(parts)))
{}

void ActionComposite::detachTarget()
{
    // Every part is told, including those not yet started or already finished, before the
    // composite detaches itself.
    for (auto& a : parts_) a->detachTarget();
    ActionInterval::detachTarget();
}

std::vector<ActionIntervalPtr> ActionComposite::clonedParts() const
{
    std::vector<ActionIntervalPtr> out;
    out.reserve(parts_.size());
    for (const auto& a : parts_) out.push_back(a->cloneInterval());
    return out;
}

// A part of 0.5 s that began at 1.0 counts as ended from 1.499999 on. Time past its end is not
// lost: the caller keeps the composite's own time and applies it to the next part.
bool ActionComposite::advancePart(ActionInterval& part, double begin, double time)
{
    const double d = part.exactDuration();
    if (time < begin + d - kActionTimeEpsilon) {
        // The part before may have ended up to kActionTimeEpsilon early, which makes time - begin
        // slightly negative; the part then stays at its start.
        part.advanceTo(std::max(0.0, time - begin));
        return false;
    }
    // It ends within the time reached: finish it exactly.
    part.advanceTo(d);
    // A call-back in the part has stopped the composite, whose stop() has already dealt with this
    // part.
    if (target_ == nullptr) return false;
    part.stop();
    return true;
}

// --- Sequence ---------------------------------------------------------------------

Sequence::Sequence(std::vector<ActionIntervalPtr> actions)
    : ActionComposite(std::move(actions))
{
    // starts_[i] is the sum of the durations before part i, added in double: parts of 0.5, 0 and 1
    // s start at 0, 0.5 and 0.5, and the total is 1.5.
    double t = 0.0;
    starts_.reserve(parts_.size());
    for (const auto& a : parts_) {
        starts_.push_back(t);
        t += a->exactDuration();
    }
    setDuration(t);
}

void Sequence::start(Node& target)
{
    ActionInterval::start(target);
    current_ = 0;
    currentStarted_ = false;
}

// One call can finish several parts. With parts of 0.5, 0 and 1 s and time 0.75, the first two
// finish and the third starts and advances to 0.25. Finished parts are not revisited, so a smaller
// time later does not rewind past the current part.
void Sequence::advanceTo(double time)
{
    const double T = std::clamp(time, 0.0, exactDuration());
    while (current_ < parts_.size() && target_ != nullptr) {
        ActionInterval& a = *parts_[current_];
        if (!currentStarted_) {
            a.start(*target_);
            currentStarted_ = true;
        }
        if (!advancePart(a, starts_[current_], T)) return;
        // Finished: go on with the next, in this same step.
        currentStarted_ = false;
        ++current_;
    }
}

void Sequence::stop()
{
    // Only the current part can be running; the ones before it were stopped by advancePart() as
    // they ended.
    if (currentStarted_ && current_ < parts_.size()) parts_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

std::shared_ptr<Action> Sequence::clone() const { return create(clonedParts()); }

// --- Spawn ------------------------------------------------------------------------

Spawn::Spawn(std::vector<ActionIntervalPtr> actions)
    : ActionComposite(std::move(actions))
{
    double longest = 0.0;
    for (const auto& a : parts_) longest = std::max(longest, a->exactDuration());
    setDuration(longest);
    // Marked finished until start() runs, so that stop() on a spawn that never started leaves the
    // parts alone.
    finished_.assign(parts_.size(), 1);
}

void Spawn::start(Node& target)
{
    ActionInterval::start(target);
    finished_.assign(parts_.size(), 0);
    for (auto& a : parts_) a->start(target);
}

void Spawn::advanceTo(double time)
{
    const double T = std::clamp(time, 0.0, exactDuration());
    for (size_t i = 0; i < parts_.size() && target_ != nullptr; ++i) {
        // All parts begin at 0 and the shorter ones end early: with 0.5 and 2 s, time 1 finishes
        // the first and brings the second to 1. The flag keeps a finished part from being advanced
        // or stopped again.
        if (!finished_[i] && advancePart(*parts_[i], 0.0, T)) finished_[i] = 1;
    }
}

void Spawn::stop()
{
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (!finished_[i]) parts_[i]->stop();
        finished_[i] = 1;
    }
    ActionInterval::stop();
}

std::shared_ptr<Action> Spawn::clone() const { return create(clonedParts()); }

// --- Repeat -----------------------------------------------------------------------

Repeat::Repeat(ActionIntervalPtr action, unsigned times)
    : ActionComposite({action ? std::move(action) : DelayTime::create(0.0f)})
    , times_(times)
{
    // With times_ at 0 the duration is 0 and advanceTo() never starts the inner action.
    setDuration(inner().exactDuration() * times_);
}

void Repeat::start(Node& target)
{
    ActionInterval::start(target);
    completed_ = 0;
    innerStarted_ = false;
}

void Repeat::advanceTo(double time)
{
    const double T = std::clamp(time, 0.0, exactDuration());
    const double d = inner().exactDuration();
    while (completed_ < times_ && target_ != nullptr) {
        if (!innerStarted_) {
            inner().start(*target_);
            innerStarted_ = true;
        }
        // The start of each run is multiplied out rather than accumulated. With 0.5 s, three times
        // and time 1.2, two runs finish and the third, begun at 1.0, advances to 0.2. Runs of zero
        // length all happen in one step, bounded by times_.
        if (!advancePart(inner(), d * completed_, T)) return;
        innerStarted_ = false;
        ++completed_;
    }
}

void Repeat::stop()
{
    if (innerStarted_) inner().stop();
    innerStarted_ = false;
    ActionInterval::stop();
}

std::shared_ptr<Action> Repeat::clone() const { return create(inner().cloneInterval(), times_); }

// --- RepeatForever ----------------------------------------------------------------

void RepeatForever::start(Node& target)
{
    Action::start(target);
    if (inner_) inner_->start(target);
}

// Time left over from one run goes into the next: a 0.5 s action given 1.2 s completes twice and
// is 0.2 s into its third run. The result is always 0, as an endless action leaves no time to hand
// on.
float RepeatForever::step(float dt)
{
    if (target_ == nullptr || !inner_) return 0.0f;
    float left = dt;
    for (;;) {
        left = inner_->step(left);
        if (target_ == nullptr || !inner_->isDone()) return 0.0f;
        inner_->stop();
        // Restarted before the checks for leaving, so the next step() finds the inner action
        // already started.
        inner_->start(*target_);
        // A run of zero length would otherwise loop for ever within this step.
        if (left <= 0.0f || inner_->exactDuration() <= kActionTimeEpsilon) return 0.0f;
    }
}

void RepeatForever::stop()
{
    // There is no started flag here; the inner action's own target tells whether it still needs
    // stopping.
    if (inner_ && inner_->target() != nullptr) inner_->stop();
    Action::stop();
}

void RepeatForever::detachTarget()
{
    if (inner_) inner_->detachTarget();
    Action::detachTarget();
}

std::shared_ptr<Action> RepeatForever::clone() const
{
    return create(inner_ ? inner_->cloneInterval() : nullptr);
}

} // namespace engine
