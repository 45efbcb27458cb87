#pragma once
// A node that draws a sprite frame (a whole image file, an atlas frame, or nothing).
// Sprites borrow their texture through the frame; no engine globals: factories take
// the Resources to load from. A missing file or frame gives an empty sprite (logged
// by the caches), never null.
#include <memory>
#include <string>

#include "engine/render/BlendFunc.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

class Resources;

class Sprite : public Node {
public:
    Sprite();

    static std::shared_ptr<Sprite> create(); // empty
    static std::shared_ptr<Sprite> create(Resources& resources, const std::string& file);
    static std::shared_ptr<Sprite> createWithSpriteFrameName(Resources& resources, const std::string& name);
    static std::shared_ptr<Sprite> createWithSpriteFrame(SpriteFramePtr frame);
    static std::shared_ptr<Sprite> createWithTexture(TexturePtr texture);

    // Shows another frame; the content size becomes the frame's untrimmed size.
    void setDisplayFrame(SpriteFramePtr frame);
    void setSpriteFrame(SpriteFramePtr frame) { setDisplayFrame(std::move(frame)); }
    const SpriteFramePtr& displayFrame() const { return frame_; }
    bool isFrameDisplayed(const SpriteFramePtr& frame) const { return frame_ == frame; }
    TexturePtr texture() const { return frame_ ? frame_->texture() : nullptr; }
    void setTexture(TexturePtr texture) { setDisplayFrame(SpriteFrame::fromTexture(std::move(texture))); }

    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }

    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }

    void draw(const VisitContext& ctx) override;

    // The quad this sprite would draw under `world` (false when it draws nothing).
    bool buildQuad(const AffineTransform& world, float opacity01, DrawCommand& out) const;

private:
    SpriteFramePtr frame_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_ = BlendFunc::normal();
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace engine
