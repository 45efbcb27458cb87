// Runs finite actions at the same time; it lasts as long as the longest. Each one ends
// exactly at its own end, in the step its own duration is reached.
#pragma once

#include <concepts>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

class Spawn : public ActionInterval {
 public:
  explicit Spawn(std::vector<ActionIntervalPtr> actions);
  static std::shared_ptr<Spawn> create(std::vector<ActionIntervalPtr> actions) {
    return std::make_shared<Spawn>(std::move(actions));
  }
  template <class... A>
    requires(sizeof...(A) > 0 && (std::convertible_to<A, ActionIntervalPtr> && ...))
  static std::shared_ptr<Spawn> create(A&&... actions) {
    return create(std::vector<ActionIntervalPtr>{ActionIntervalPtr(std::forward<A>(actions))...});
  }

  void start(Node& target) override;
  void stop() override;
  void detachTarget() override;
  void update(float t) override { advanceTo(t * static_cast<double>(duration())); }
  void advanceTo(double time) override;
  std::shared_ptr<Action> clone() const override;

 private:
  std::vector<ActionIntervalPtr> actions_;
  std::vector<char> finished_;
};

}  // namespace engine
