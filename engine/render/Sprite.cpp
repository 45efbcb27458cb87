/*
 * Turns a sprite frame into one textured quad per draw. The factories all end in a sprite with a
 * frame or with none, and setDisplayFrame keeps the node's content size in step with it. Drawing
 * asks buildQuad for the quad and adds it to the visit's list only when there is something to
 * show.
 */
#include "engine/render/Sprite.h"

#include <utility>

#include "engine/render/QuadHelpers.h"
#include "engine/render/Resources.h"

namespace engine {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<Sprite> Sprite::create() { return Node::create<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create(Resources& resources, const std::string& file)
{
    return createWithTexture(resources.textures().addImage(file));
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(Resources& resources, const std::string& name)
{
    return createWithSpriteFrame(resources.spriteFrames().spriteFrameByName(name));
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(SpriteFramePtr frame)
{
    auto s = create();
    s->setDisplayFrame(std::move(frame));
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture)
{
    auto s = create();
    // A null texture leaves the sprite without a frame, so it has no size and draws nothing.
    if (texture) s->setDisplayFrame(SpriteFrame::fromTexture(std::move(texture)));
    return s;
}

void Sprite::setDisplayFrame(SpriteFramePtr frame)
{
    frame_ = std::move(frame);
    setContentSize(frame_ ? frame_->originalSize() : Size());
}

bool Sprite::buildQuad(const AffineTransform& world, float opacity01, DrawCommand& q) const
{
    // On false, q is left untouched, so callers must test the result before using it.
    if (!frame_ || frame_->empty()) return false;
    const SpriteFrame& f = *frame_;
    const Size orig = f.originalSize();
    const Rect r = f.rect();
    const Vec2 off = f.offset();
    // The trimmed rect sits at the centre of the untrimmed size, moved by the offset.
    float x0 = (orig.width - r.size.width) * 0.5f + off.x;
    // For a 100x80 image trimmed to 60x40 with offset (5, -3), the corner is (20 + 5, 20 - 3) =
    // (25, 17). Flipping X mirrors the trim margin as well: 100 - 25 - 60 = 15.
    float y0 = (orig.height - r.size.height) * 0.5f + off.y;
    if (flipX_) x0 = orig.width - x0 - r.size.width;
    if (flipY_) y0 = orig.height - y0 - r.size.height;
    q = DrawCommand{};
    q.texture = f.texture()->id();
    quads::frameUVs(f, q.v);
    // Flips exchange texture coordinates between corners and leave the positions alone. Both u and
    // v must be swapped, since in a frame stored turned the picture's horizontal direction runs
    // along v.
    if (flipX_) {
        std::swap(q.v[0].u, q.v[1].u);
        std::swap(q.v[0].v, q.v[1].v);
        std::swap(q.v[3].u, q.v[2].u);
        std::swap(q.v[3].v, q.v[2].v);
    }
    if (flipY_) {
        std::swap(q.v[0].u, q.v[3].u);
        std::swap(q.v[0].v, q.v[3].v);
        std::swap(q.v[1].u, q.v[2].u);
        std::swap(q.v[1].v, q.v[2].v);
    }
    quads::place(q, world, x0, y0, x0 + r.size.width, y0 + r.size.height);
    q.color = quads::tint(color(), opacity01);
    q.blend = blend_;
    q.source = this;
    return true;
}

void Sprite::draw(const VisitContext& ctx)
{
    DrawCommand q;
    if (buildQuad(ctx.world, drawOpacity(ctx), q)) ctx.list.addQuad(q);
}

} // namespace engine
