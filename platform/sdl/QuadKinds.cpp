/*
 * Sorts draw commands by how they blend and where their pixels land. classify reduces a pair of
 * blend factors to a Mode, which drawsNothing uses to find quads that leave the target as it is.
 * plainCopy picks out upright texture copies and works out their pixel rectangles.
 */
#include "platform/sdl/QuadKinds.h"

#include <algorithm>
#include <cmath>

#include "engine/base/SaturatingInt.h"

namespace platform {

using engine::BlendFactor;
using engine::BlendFunc;
using engine::DrawCommand;

Mode classify(BlendFunc b)
{
    // Tested first, so any source factor with a destination of One counts as Add; pairs matched by
    // no test end as Normal.
    if (b.dst == BlendFactor::One) return Mode::Add;
    if (b.src == BlendFactor::Zero && b.dst == BlendFactor::OneMinusSrcAlpha) return Mode::Erase;
    if ((b.src == BlendFactor::DstColor && b.dst == BlendFactor::Zero) ||
        (b.src == BlendFactor::Zero && b.dst == BlendFactor::SrcColor))
        return Mode::Multiply;
    if (b.src == BlendFactor::One && b.dst == BlendFactor::Zero) return Mode::Opaque;
    return Mode::Normal;
}

bool plainCopy(const DrawCommand& q, float scaleX, float scaleY, float heightPoints, SDL_Rect& src,
               SDL_Rect& dst)
{
    // SDL's scaled blit gives up on a destination far larger than any screen (a sprite
    // scaled a million times draws nothing); such a quad takes the general path, which clips.
    constexpr float kCopyReach = 65536.0f;
    const engine::DrawVertex* v = q.v;
    // Each side of the quad must keep a single u or v, which rules out turned or skewed texture
    // corners.
    if (!q.axisAligned || !(v[0].u == v[3].u && v[1].u == v[2].u && v[0].v == v[1].v && v[3].v == v[2].v))
        return false;
    const engine::DrawBounds b = q.bounds();
    // Points have y upwards and SDL has it downwards: at height 800 and scale 1, a top edge at 100
    // lands on row 700.
    const SDL_FRect d{b.minX * scaleX, (heightPoints - b.maxY) * scaleY, (b.maxX - b.minX) * scaleX,
                      (b.maxY - b.minY) * scaleY};
    // Written as a negated <= so that a NaN coordinate is refused as well.
    if (!(std::fabs(d.x) <= kCopyReach && std::fabs(b.maxX * scaleX) <= kCopyReach &&
          std::fabs(d.y) <= kCopyReach && std::fabs((heightPoints - b.minY) * scaleY) <= kCopyReach))
        return false;
    const bool uvFlipX = v[0].u > v[1].u;
    const bool uvFlipY = v[3].v > v[0].v; // top edge sampling below the bottom one
    // Flipped texture coordinates pass only if the corners are flipped on the same axis, where the
    // two cancel out.
    if (uvFlipX != (v[1].x < v[0].x) || uvFlipY != (v[3].y < v[0].y)) return false;
    const float u0 = std::min(v[0].u, v[1].u), u1 = std::max(v[0].u, v[1].u);
    const float t0 = std::min(v[3].v, v[0].v), t1 = std::max(v[3].v, v[0].v);
    src = {engine::saturatingRound(u0), engine::saturatingRound(t0), engine::saturatingRound(u1 - u0),
           engine::saturatingRound(t1 - t0)};
    // Truncates towards zero, 10.9 to 10; the reach test above keeps these values within int.
    dst = {int(d.x), int(d.y), int(d.w), int(d.h)};
    return true;
}

bool drawsNothing(const DrawCommand& q)
{
    const Mode mode = classify(q.blend);
    // Opaque and Multiply are left out because they can change the target even at zero alpha.
    return q.color.a == 0 && !q.alphaOnly &&
           (mode == Mode::Normal || mode == Mode::Add || mode == Mode::Erase);
}

DrawCommand clearAsFill(const DrawCommand& clear, float w, float h)
{
    DrawCommand fill;
    fill.solid = true;
    fill.color = clear.color;
    fill.blend = BlendFunc::opaque();
    fill.v[0] = {0, 0, 0, 0};
    fill.v[1] = {w, 0, 0, 0};
    fill.v[2] = {w, h, 0, 0};
    fill.v[3] = {0, h, 0, 0};
    return fill;
}

} // namespace platform
