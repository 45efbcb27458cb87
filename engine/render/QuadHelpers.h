#pragma once
// Small helpers the drawing nodes share to turn a local rectangle into a DrawList quad.
#include <cmath>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteFrame.h"

namespace engine::quads {

// Texture corners (pixels) of a frame, in the order bl, br, tr, tl of the upright image.
inline void frameUVs(const SpriteFrame& f, DrawVertex (&v)[4])
{
    const float k = f.texture() ? f.texture()->uvScale() : 1.0f;
    const Rect r(f.rectInPixels().origin * k, f.rectInPixels().size * k);
    const float l = r.origin.x, t = r.origin.y;
    if (!f.isRotated()) {
        const float rt = l + r.size.width, b = t + r.size.height;
        v[0].u = l;
        v[0].v = b;
        v[1].u = rt;
        v[1].v = b;
        v[2].u = rt;
        v[2].v = t;
        v[3].u = l;
        v[3].v = t;
    } else {
        // Stored turned a quarter clockwise: the atlas region is height × width.
        const float rt = l + r.size.height, b = t + r.size.width;
        v[0].u = l;
        v[0].v = t;
        v[1].u = l;
        v[1].v = b;
        v[2].u = rt;
        v[2].v = b;
        v[3].u = rt;
        v[3].v = t;
    }
}

inline bool isAxisAligned(const AffineTransform& m) { return m.b == 0.0f && m.c == 0.0f; }

inline DrawColor tint(Color3B c, float opacity01)
{
    const float a = std::fmax(0.0f, std::fmin(1.0f, opacity01));
    return {c.r, c.g, c.b, std::uint8_t(std::lround(a * 255.0f))};
}

// Positions the quad's corners: the local rectangle (x0, y0)-(x1, y1) through `world`.
inline void place(DrawCommand& q, const AffineTransform& world, float x0, float y0, float x1, float y1)
{
    const Vec2 p[4] = {world.apply(Vec2{x0, y0}), world.apply(Vec2{x1, y0}), world.apply(Vec2{x1, y1}),
                       world.apply(Vec2{x0, y1})};
    for (int i = 0; i < 4; ++i) {
        q.v[i].x = p[i].x;
        q.v[i].y = p[i].y;
    }
    q.axisAligned = isAxisAligned(world);
}

} // namespace engine::quads
