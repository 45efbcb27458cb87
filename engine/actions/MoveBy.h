// Moves a node by an offset over a duration. Moves stack: when something else also
// moves the node meanwhile (another MoveBy, a drag), both displacements add up.
// Alone it ends exactly at start + offset.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

class MoveBy : public ActionInterval {
 public:
  MoveBy(float duration, Vec2 offset) : ActionInterval(duration), delta_(offset) {}
  static std::shared_ptr<MoveBy> create(float duration, Vec2 offset) {
    return std::make_shared<MoveBy>(duration, offset);
  }
  void start(Node& target) override;
  void update(float t) override;
  std::shared_ptr<Action> clone() const override { return create(duration(), delta_); }
  std::shared_ptr<MoveBy> reverse() const { return create(duration(), -delta_); }

 private:
  Vec2 delta_;
  Vec2 start_;
  Vec2 previous_;
};

}  // namespace engine
