#include "engine/render/Animate.h"

#include <algorithm>

#include "engine/render/Sprite.h"

namespace engine {

Animate::Animate(AnimationPtr animation) : animation_(std::move(animation)) {}

std::shared_ptr<Animate> Animate::create(AnimationPtr animation) { return std::make_shared<Animate>(std::move(animation)); }

void Animate::start(Node& target) {
  Action::start(target);
  sprite_ = dynamic_cast<Sprite*>(&target);
  original_ = sprite_ ? sprite_->displayFrame() : nullptr;
  elapsed_ = 0;
  shown_ = static_cast<std::size_t>(-1);
  done_ = !animation_ || animation_->frames().empty();
  if (!done_) show(0);
}

void Animate::show(std::size_t index) {
  if (index == shown_ || !sprite_) return;
  shown_ = index;
  sprite_->setDisplayFrame(animation_->frames()[index]);
}

float Animate::step(float dt) {
  if (done_) return dt;
  const auto& frames = animation_->frames();
  const double total = animation_->duration();
  elapsed_ += dt;
  if (elapsed_ >= total - 1e-9) {
    const float leftover = float(std::max(0.0, elapsed_ - total));
    show(frames.size() - 1);
    done_ = true;
    if (animation_->restoreOriginalFrame() && sprite_ && original_) sprite_->setDisplayFrame(original_);
    return leftover;
  }
  const double delay = animation_->delayPerUnit();
  const std::size_t index = delay > 0 ? std::min(frames.size() - 1, std::size_t(elapsed_ / delay + 1e-9)) : frames.size() - 1;
  show(index);
  return 0.0f;
}

void Animate::stop() {
  if (!done_ && animation_ && animation_->restoreOriginalFrame() && sprite_ && original_)
    sprite_->setDisplayFrame(original_);
  sprite_ = nullptr;
  original_.reset();
  Action::stop();
}

std::shared_ptr<Action> Animate::clone() const { return std::make_shared<Animate>(animation_); }

}  // namespace engine
