/*
 * Builds frames whose measures stay in file pixels, with a scale that turns them into points on
 * request; a scale not above zero becomes 1.
 */
#include "engine/render/SpriteFrame.h"

namespace engine {

SpriteFrame::SpriteFrame(TexturePtr texture, Rect rect, bool rotated, Vec2 offset, Size original, float scale)
    : texture_(std::move(texture))
    , rect_(rect)
    , rotated_(rotated)
    , offset_(offset)
    , original_(original)
    , scale_(scale > 0 ? scale : 1.0f)
{}

std::shared_ptr<SpriteFrame> SpriteFrame::fromTexture(TexturePtr texture)
{
    if (!texture) return std::make_shared<SpriteFrame>();
    // In the file's pixels, like atlas rects.
    const Size px = texture->contentSizeInPixels() / texture->uvScale();
    // Read before the texture is moved away below. A 512-pixel file stored at 256 has uvScale 0.5,
    // so px above is 512 again.
    const float scale = texture->fileScale();
    return std::make_shared<SpriteFrame>(std::move(texture), Rect(0, 0, px.width, px.height), false, Vec2(),
                                         px, scale);
}

} // namespace engine
