/*
 * Turns an interval action's progress from 0 to 1 into a frame index and puts that frame on a
 * sprite. start binds the target and remembers its current frame, update picks the frame to show,
 * and stop drops both. With a target that is not a Sprite, update does nothing.
 */
#include "engine/render/Animate.h"

#include <algorithm>

#include "engine/render/Sprite.h"

namespace engine {

// The base is initialised first, so the duration is read before the pointer is moved from.
Animate::Animate(AnimationPtr animation)
    : ActionInterval(animation ? animation->duration() : 0.0f)
    , animation_(std::move(animation))
{}

std::shared_ptr<Animate> Animate::create(AnimationPtr animation)
{
    return std::make_shared<Animate>(std::move(animation));
}

void Animate::start(Node& target)
{
    ActionInterval::start(target);
    sprite_ = dynamic_cast<Sprite*>(&target);
    original_ = sprite_ ? sprite_->displayFrame() : nullptr;
    // Wraps to the largest size_t, which matches no frame, so the first show() is not skipped.
    shown_ = static_cast<std::size_t>(-1);
}

void Animate::show(std::size_t index)
{
    if (index == shown_ || !sprite_) return;
    shown_ = index;
    sprite_->setDisplayFrame(animation_->frames()[index]);
}

void Animate::update(float t)
{
    if (!sprite_ || !animation_ || animation_->frames().empty()) return;
    const std::size_t n = animation_->frames().size();
    if (t >= 1.0f) {
        if (animation_->restoreOriginalFrame() && original_) {
            sprite_->setDisplayFrame(original_);
            shown_ = static_cast<std::size_t>(-1);
        } else {
            show(n - 1);
        }
        return;
    }
    // The small addend keeps rounding from showing a frame late: with 3 frames, t = 0.333333 gives
    // 0.999999, which becomes 1.000009 and picks frame 1.
    show(std::min(n - 1, std::size_t(std::max(0.0f, t) * float(n) + 1e-5f)));
}

void Animate::stop()
{
    sprite_ = nullptr;
    original_.reset();
    ActionInterval::stop();
}

std::shared_ptr<Action> Animate::clone() const { return std::make_shared<Animate>(animation_); }

} // namespace engine
