/*
 * Draws the part of a sprite that a percentage selects. The draw method has the sprite build its
 * full quad under this node's transform, tints it, and passes it to the bar or the radial path.
 * Both work in normalised quad coordinates and turn them back into vertices by interpolation, so
 * the texture is cropped with the shape instead of squeezed into it.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/QuadHelpers.h"

namespace engine {

namespace {
// A point of the full quad at normalised (s, t), position and texture both.
DrawVertex lerpQuad(const DrawCommand& q, float s, float t)
{
    auto mix = [](const DrawVertex& a, const DrawVertex& b, float k) {
        return DrawVertex{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, a.u + (b.u - a.u) * k,
                          a.v + (b.v - a.v) * k};
    };
    // Corners 0 to 3 run bottom left, bottom right, top right, top left, so t = 0 is the bottom
    // edge and t = 1 the top.
    const DrawVertex bottom = mix(q.v[0], q.v[1], s);
    const DrawVertex top = mix(q.v[3], q.v[2], s);
    return mix(bottom, top, t);
}
} // namespace

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<ProgressTimer> ProgressTimer::create(SpritePtr sprite)
{
    auto p = Node::create<ProgressTimer>();
    p->setSprite(std::move(sprite));
    return p;
}

void ProgressTimer::setSprite(SpritePtr s)
{
    sprite_ = std::move(s);
    // The size is taken here only, and draw does not refresh it; a null sprite leaves an empty
    // size.
    setContentSize(sprite_ ? sprite_->contentSize() : Size());
}

void ProgressTimer::setPercentage(float p) { percentage_ = std::clamp(p, 0.0f, 100.0f); }

void ProgressTimer::draw(const VisitContext& ctx)
{
    if (!sprite_ || percentage_ <= 0) return;
    DrawCommand full;
    // The sprite's quad in this node's space (the sprite's own transform is not used).
    if (!sprite_->buildQuad(ctx.world, drawOpacity(ctx), full)) return;
    full.color = quads::tint(sprite_->color(), drawOpacity(ctx) * sprite_->opacity() / 255.0f);
    full.source = this;
    if (type_ == Type::Bar) drawBar(ctx, full);
    else drawRadial(ctx, full);
}

void ProgressTimer::drawBar(const VisitContext& ctx, const DrawCommand& full)
{
    const float a = percentage_ / 100.0f;
    auto range = [&](float mid, float rate, float& lo, float& hi) {
        // At 25 % with rate 1 and midpoint 0.5, k is 0.25 and the range 0.375 to 0.625; with
        // midpoint 0 it is 0 to 0.25.
        const float k = a * rate + (1.0f - rate); // the visible fraction on this axis
        lo = mid * (1.0f - k);
        hi = mid + (1.0f - mid) * k;
        // Mirrored about the centre of the axis: 0 to 0.25 becomes 0.75 to 1.
        if (reverse_) {
            const float l = 1.0f - hi, h = 1.0f - lo;
            lo = l;
            hi = h;
        }
    };
    float s0, s1, t0, t1;
    range(midpoint_.x, std::clamp(rate_.x, 0.0f, 1.0f), s0, s1);
    range(midpoint_.y, std::clamp(rate_.y, 0.0f, 1.0f), t0, t1);
    if (s1 <= s0 || t1 <= t0) return;
    DrawCommand q = full;
    q.v[0] = lerpQuad(full, s0, t0);
    q.v[1] = lerpQuad(full, s1, t0);
    q.v[2] = lerpQuad(full, s1, t1);
    q.v[3] = lerpQuad(full, s0, t1);
    ctx.list.addQuad(q);
}

void ProgressTimer::drawRadial(const VisitContext& ctx, const DrawCommand& full)
{
    const float a = percentage_ / 100.0f;
    if (a >= 1.0f) {
        ctx.list.addQuad(full);
        return;
    }
    // Points on the unit square's border at clockwise angles from twelve o'clock.
    const Vec2 c = midpoint_;
    auto border = [&](float turn) {
        const float ang = turn * 2.0f * 3.14159265358979f;
        const float dx = std::sin(ang), dy = std::cos(ang);
        // The ray leaves the square at the nearest side it heads for, hence the smallest k;
        // near-zero components are skipped to avoid dividing by them.
        float k = 1e9f;
        if (dx > 1e-6f) k = std::min(k, (1.0f - c.x) / dx);
        if (dx < -1e-6f) k = std::min(k, -c.x / dx);
        if (dy > 1e-6f) k = std::min(k, (1.0f - c.y) / dy);
        if (dy < -1e-6f) k = std::min(k, -c.y / dy);
        return Vec2{std::clamp(c.x + dx * k, 0.0f, 1.0f), std::clamp(c.y + dy * k, 0.0f, 1.0f)};
    };
    // Break the sweep where it passes a corner, so each triangle has a straight edge.
    std::vector<float> stops{0.0f};
    for (const Vec2 corner : {Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}, Vec2{0, 1}}) {
        // Passing x before y to atan2 measures clockwise from the top. From a centred midpoint the
        // corners lie at 0.125, 0.375, 0.625 and 0.875 of a turn, so 50 % gives three triangles.
        float ang = std::atan2(corner.x - c.x, corner.y - c.y) / (2.0f * 3.14159265358979f);
        if (ang < 0) ang += 1.0f;
        if (ang > 0 && ang < a) stops.push_back(ang);
    }
    std::sort(stops.begin(), stops.end());
    stops.push_back(a);
    const DrawVertex centre = lerpQuad(full, c.x, c.y);
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        float t0 = stops[i], t1 = stops[i + 1];
        if (reverse_) {
            t0 = -t0;
            t1 = -t1;
        }
        const Vec2 p0 = border(t0), p1 = border(t1);
        DrawCommand q = full;
        q.v[0] = centre;
        q.v[1] = lerpQuad(full, p0.x, p0.y);
        q.v[2] = lerpQuad(full, p1.x, p1.y);
        q.v[3] = q.v[2]; // a triangle: the fourth corner repeats the third
        // The copied flag may be true, but a triangle's edges can slant.
        q.axisAligned = false;
        ctx.list.addQuad(q);
    }
}

} // namespace engine
