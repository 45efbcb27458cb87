#pragma once
// The frame-animation action: shows an Animation's frames on a Sprite, each for the
// animation's delay per frame. With the animation's restore flag the sprite shows the
// frame it had before once the animation ends (or is stopped).
#include <memory>

#include "engine/render/Animation.h"
#include "engine/scene/Action.h"

namespace engine {

class Sprite;

class Animate : public Action {
 public:
  explicit Animate(AnimationPtr animation);
  static std::shared_ptr<Animate> create(AnimationPtr animation);

  void start(Node& target) override;
  float step(float dt) override;
  bool isDone() const override { return done_; }
  void stop() override;
  std::shared_ptr<Action> clone() const override;

  float duration() const { return animation_ ? animation_->duration() : 0.0f; }
  const AnimationPtr& animation() const { return animation_; }

 private:
  void show(std::size_t index);

  AnimationPtr animation_;
  Sprite* sprite_ = nullptr;
  SpriteFramePtr original_;
  double elapsed_ = 0;
  std::size_t shown_ = static_cast<std::size_t>(-1);
  bool done_ = false;
};

}  // namespace engine
