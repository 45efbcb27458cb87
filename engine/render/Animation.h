#pragma once
// A frame animation: sprite frames shown one after the other, each for the same delay.
// With restoreOriginalFrame the sprite shows its earlier frame again at the end.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteFrame.h"

namespace engine {

class Resources;

class Animation {
public:
    static std::shared_ptr<Animation> create(std::vector<SpriteFramePtr> frames = {},
                                             float delayPerUnit = 0.0f, bool restoreOriginalFrame = false);

    void addSpriteFrame(SpriteFramePtr frame) { frames_.push_back(std::move(frame)); }
    // Loads the image file as a whole-texture frame.
    void addSpriteFrameWithFileName(Resources& resources, const std::string& file);
    const std::vector<SpriteFramePtr>& frames() const { return frames_; }

    float delayPerUnit() const { return delay_; }
    void setDelayPerUnit(float d) { delay_ = d; }
    bool restoreOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    float duration() const { return delay_ * float(frames_.size()); }

private:
    std::vector<SpriteFramePtr> frames_;
    float delay_ = 0.0f;
    bool restore_ = false;
};

using AnimationPtr = std::shared_ptr<Animation>;

} // namespace engine
