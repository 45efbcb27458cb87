// Moves a node by an offset in `jumps` parabolic hops of a given height over a
// duration. Stacks with other moves like MoveBy; alone it ends exactly at start + offset.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

class JumpBy : public ActionInterval {
 public:
  JumpBy(float duration, Vec2 offset, float height, int jumps)
      : ActionInterval(duration), delta_(offset), height_(height), jumps_(jumps > 0 ? jumps : 1) {}
  static std::shared_ptr<JumpBy> create(float duration, Vec2 offset, float height, int jumps) {
    return std::make_shared<JumpBy>(duration, offset, height, jumps);
  }
  void start(Node& target) override;
  void update(float t) override;
  std::shared_ptr<Action> clone() const override { return create(duration(), delta_, height_, jumps_); }
  std::shared_ptr<JumpBy> reverse() const { return create(duration(), -delta_, height_, jumps_); }

 protected:
  // Offset from the start at progress t (0 at t = 0, exactly delta_ at t = 1).
  Vec2 offsetAt(float t) const;

  Vec2 delta_;
  float height_;
  int jumps_;
  Vec2 start_;
  Vec2 previous_;
};

}  // namespace engine
