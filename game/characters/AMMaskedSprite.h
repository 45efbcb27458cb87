#pragma once
// A window onto its children: they are drawn into an off-screen texture, then cut by a
// mask image, so they show only where the mask is transparent (the cat carousels slide
// their figures through it). The texture is redrawn every frame in which the children
// would draw differently (they animate), and at once after a child is added or the
// container is moved.
//
// Children are placed in the texture's coordinates (origin at its lower-left corner, the
// mask's bounding box in size). Only the texture is drawn, never the children directly.
// setPosition moves the texture; the node itself stays at the origin.
//
//   auto window = AMMaskedSprite::initWithMaskSpite(res, Sprite::create(res, "background/play_mask.png"));
//   window->addChild(cat, 0, 1);
//   window->setPosition({W / 2, H / 2});   // where the window's centre goes
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {
class Resources;
}

namespace game {

class AMMaskedSprite : public engine::Node {
public:
    // Makes and initialises the container (null without a mask). The second form uses
    // gameContext()'s resources.
    static std::shared_ptr<AMMaskedSprite> initWithMaskSpite(engine::Resources& resources,
                                                             engine::SpritePtr mask);
    static std::shared_ptr<AMMaskedSprite> initWithMaskSpite(engine::SpritePtr mask);

    AMMaskedSprite();
    ~AMMaskedSprite() override;

    virtual bool init(engine::Resources& resources, engine::SpritePtr mask);
    using engine::Node::init;

    // Adding a child redraws at once.
    void addChild(std::shared_ptr<engine::Node> child);
    void addChild(std::shared_ptr<engine::Node> child, int z);
    void addChild(std::shared_ptr<engine::Node> child, int z, int tag);

    // Moves the texture (its sprite is centred there, like the mask) and redraws.
    void setPosition(engine::Vec2 p);
    void setPosition(float x, float y) { setPosition(engine::Vec2{x, y}); }
    engine::Vec2 position() const;

    // Redraws the texture: mask, children in order, mask again on the alpha channel.
    void update();
    // The per-frame tick: redraws when the children would draw differently from the last
    // redraw (an animated cat always does; a list at rest does not).
    void update(float dt) override;

    // Draws the texture only.
    void visit(const engine::VisitContext& parent) override;

    const engine::SpritePtr& mask() const { return mask_; }
    const std::shared_ptr<engine::RenderTexture>& renderTexture() const { return texture_; }

private:
    // The children drawn as the texture draws them.
    engine::DrawList drawChildren() const;
    // Redraws the texture with the children as drawChildren drew them.
    void redraw(const engine::DrawList& children);

    engine::SpritePtr mask_;
    std::shared_ptr<engine::RenderTexture> texture_;
    std::optional<std::uint64_t> drawnSignature_;
};

} // namespace game
