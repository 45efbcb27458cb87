#pragma once
// The frame-animation action: shows an Animation's frames on a Sprite, each for the
// animation's delay per frame (frame i from i × delay on). At the end the sprite keeps
// the last frame, or, with the animation's restore flag, shows the frame it had before.
// A finite action, so it goes into sequences and spawns like any other.
#include <memory>

#include "engine/actions/ActionInterval.h"
#include "engine/render/Animation.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
public:
    explicit Animate(AnimationPtr animation);
    static std::shared_ptr<Animate> create(AnimationPtr animation);

    void start(Node& target) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;

    const AnimationPtr& animation() const { return animation_; }

private:
    void show(std::size_t index);

    AnimationPtr animation_;
    Sprite* sprite_ = nullptr;
    SpriteFramePtr original_;
    std::size_t shown_ = static_cast<std::size_t>(-1);
};

} // namespace engine
