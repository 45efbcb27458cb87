// Sequence, Spawn, Repeat and RepeatForever: actions made of other actions.
//
// After every call into a child, a composite checks that it still has its node: a
// call-back in the child may have stopped the node's actions or removed the node, and
// then the composite has already been stopped (stopping its running children) and
// must not touch anything else.
#include <algorithm>
#include <unordered_set>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

namespace engine {

namespace {

// Drops null entries, and clones an action that appears twice (each place in the list
// needs its own progress).
std::vector<ActionIntervalPtr> ownedList(std::vector<ActionIntervalPtr> actions) {
  std::vector<ActionIntervalPtr> out;
  std::unordered_set<const ActionInterval*> seen;
  for (auto& a : actions) {
    if (!a) continue;
    if (!seen.insert(a.get()).second) a = a->cloneInterval();
    out.push_back(std::move(a));
  }
  return out;
}

std::vector<ActionIntervalPtr> cloneAll(const std::vector<ActionIntervalPtr>& actions) {
  std::vector<ActionIntervalPtr> out;
  out.reserve(actions.size());
  for (const auto& a : actions) out.push_back(a->cloneInterval());
  return out;
}

}  // namespace

// --- Sequence ---------------------------------------------------------------------

Sequence::Sequence(std::vector<ActionIntervalPtr> actions) : ActionInterval(0.0f), actions_(ownedList(std::move(actions))) {
  double t = 0.0;
  starts_.reserve(actions_.size());
  for (const auto& a : actions_) {
    starts_.push_back(t);
    t += a->exactDuration();
  }
  setDuration(t);
}

void Sequence::start(Node& target) {
  ActionInterval::start(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::advanceTo(double time) {
  const double T = std::clamp(time, 0.0, exactDuration());
  while (current_ < actions_.size() && target_ != nullptr) {
    ActionInterval& a = *actions_[current_];
    const double begin = starts_[current_];
    const double d = a.exactDuration();
    if (!currentStarted_) {
      a.start(*target_);
      currentStarted_ = true;
    }
    if (T < begin + d - kActionTimeEpsilon) {
      a.advanceTo(std::max(0.0, T - begin));
      return;
    }
    // This one ends within the time reached: finish it exactly and go on with the next.
    a.advanceTo(d);
    if (target_ == nullptr) return;
    a.stop();
    currentStarted_ = false;
    ++current_;
  }
}

void Sequence::stop() {
  if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

void Sequence::detachTarget() {
  for (auto& a : actions_) a->detachTarget();
  ActionInterval::detachTarget();
}

std::shared_ptr<Action> Sequence::clone() const { return create(cloneAll(actions_)); }

// --- Spawn ------------------------------------------------------------------------

Spawn::Spawn(std::vector<ActionIntervalPtr> actions) : ActionInterval(0.0f), actions_(ownedList(std::move(actions))) {
  double longest = 0.0;
  for (const auto& a : actions_) longest = std::max(longest, a->exactDuration());
  setDuration(longest);
  finished_.assign(actions_.size(), 1);
}

void Spawn::start(Node& target) {
  ActionInterval::start(target);
  finished_.assign(actions_.size(), 0);
  for (auto& a : actions_) a->start(target);
}

void Spawn::advanceTo(double time) {
  const double T = std::clamp(time, 0.0, exactDuration());
  for (size_t i = 0; i < actions_.size() && target_ != nullptr; ++i) {
    if (finished_[i]) continue;
    ActionInterval& a = *actions_[i];
    const double d = a.exactDuration();
    if (T < d - kActionTimeEpsilon) {
      a.advanceTo(T);
      continue;
    }
    a.advanceTo(d);
    if (target_ == nullptr) return;
    a.stop();
    finished_[i] = 1;
  }
}

void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (!finished_[i]) actions_[i]->stop();
    finished_[i] = 1;
  }
  ActionInterval::stop();
}

void Spawn::detachTarget() {
  for (auto& a : actions_) a->detachTarget();
  ActionInterval::detachTarget();
}

std::shared_ptr<Action> Spawn::clone() const { return create(cloneAll(actions_)); }

// --- Repeat -----------------------------------------------------------------------

Repeat::Repeat(ActionIntervalPtr action, unsigned times)
    : ActionInterval(0.0f), inner_(action ? std::move(action) : DelayTime::create(0.0f)), times_(times) {
  setDuration(inner_->exactDuration() * times_);
}

void Repeat::start(Node& target) {
  ActionInterval::start(target);
  completed_ = 0;
  innerStarted_ = false;
}

void Repeat::advanceTo(double time) {
  const double T = std::clamp(time, 0.0, exactDuration());
  const double d = inner_->exactDuration();
  while (completed_ < times_ && target_ != nullptr) {
    if (!innerStarted_) {
      inner_->start(*target_);
      innerStarted_ = true;
    }
    const double begin = d * completed_;
    if (T < begin + d - kActionTimeEpsilon) {
      inner_->advanceTo(std::max(0.0, T - begin));
      return;
    }
    inner_->advanceTo(d);
    if (target_ == nullptr) return;
    inner_->stop();
    innerStarted_ = false;
    ++completed_;
  }
}

void Repeat::stop() {
  if (innerStarted_) inner_->stop();
  innerStarted_ = false;
  ActionInterval::stop();
}

void Repeat::detachTarget() {
  inner_->detachTarget();
  ActionInterval::detachTarget();
}

std::shared_ptr<Action> Repeat::clone() const { return create(inner_->cloneInterval(), times_); }

// --- RepeatForever ----------------------------------------------------------------

void RepeatForever::start(Node& target) {
  Action::start(target);
  if (inner_) inner_->start(target);
}

float RepeatForever::step(float dt) {
  if (target_ == nullptr || !inner_) return 0.0f;
  float left = dt;
  for (;;) {
    left = inner_->step(left);
    if (target_ == nullptr || !inner_->isDone()) return 0.0f;
    inner_->stop();
    inner_->start(*target_);
    // A run of zero length would otherwise loop for ever within this step.
    if (left <= 0.0f || inner_->exactDuration() <= kActionTimeEpsilon) return 0.0f;
  }
}

void RepeatForever::stop() {
  if (inner_ && inner_->target() != nullptr) inner_->stop();
  Action::stop();
}

void RepeatForever::detachTarget() {
  if (inner_) inner_->detachTarget();
  Action::detachTarget();
}

std::shared_ptr<Action> RepeatForever::clone() const {
  return create(inner_ ? inner_->cloneInterval() : nullptr);
}

}  // namespace engine
