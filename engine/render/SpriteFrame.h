#pragma once
// A rectangle of a texture with the trimming data of an atlas: the rect in texture
// pixels, whether it is stored turned, the offset of the trimmed rect from the centre
// of the untrimmed image, and that untrimmed size. Sizes in points divide by the
// texture's content scale (or the atlas's own scale).
#include <memory>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame {
public:
    SpriteFrame() = default;
    // rectInPixels: origin at the top left of the texture, size unrotated.
    SpriteFrame(TexturePtr texture, Rect rectInPixels, bool rotated, Vec2 offsetInPixels,
                Size originalSizeInPixels, float scale);
    // The whole texture.
    static std::shared_ptr<SpriteFrame> fromTexture(TexturePtr texture);

    const TexturePtr& texture() const { return texture_; }
    Rect rectInPixels() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 offsetInPixels() const { return offset_; }
    Size originalSizeInPixels() const { return original_; }
    float scale() const { return scale_; }

    Rect rect() const { return {rect_.origin / scale_, rect_.size / scale_}; }
    Vec2 offset() const { return offset_ / scale_; }
    Size originalSize() const { return original_ / scale_; }
    bool empty() const
    {
        return !texture_ || !texture_->valid() || rect_.size.width <= 0 || rect_.size.height <= 0;
    }

private:
    TexturePtr texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size original_;
    float scale_ = 1.0f;
};

using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

} // namespace engine
