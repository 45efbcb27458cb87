#include "engine/render/DrawList.h"
#include "engine/render/WordHash.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

DrawBounds DrawCommand::bounds() const
{
    DrawBounds b{v[0].x, v[0].y, v[0].x, v[0].y};
    for (int i = 1; i < 4; ++i) {
        b.minX = std::min(b.minX, v[i].x);
        b.minY = std::min(b.minY, v[i].y);
        b.maxX = std::max(b.maxX, v[i].x);
        b.maxY = std::max(b.maxY, v[i].y);
    }
    return b;
}

void DrawList::addQuad(const DrawCommand& quad)
{
    // A corner that is not a number, or that lies farther off than any screen could show to
    // the point, leaves nothing to draw right; dropping the quad keeps every device's
    // arithmetic on it (pixel rectangles, fixed point, float to int) within range.
    for (const DrawVertex& c : quad.v)
        if (!(std::fabs(c.x) <= kFarthestPoint && std::fabs(c.y) <= kFarthestPoint && std::isfinite(c.u) &&
              std::isfinite(c.v)))
            return;
    commands_.push_back(quad);
    commands_.back().kind = DrawCommand::Kind::Quad;
}

void DrawList::addClear(DrawColor color)
{
    DrawCommand c;
    c.kind = DrawCommand::Kind::Clear;
    c.color = color;
    commands_.push_back(c);
}

void DrawList::beginTarget(TextureId target, float w, float h)
{
    DrawCommand c;
    c.kind = DrawCommand::Kind::BeginTarget;
    c.texture = target;
    c.targetWidth = w;
    c.targetHeight = h;
    commands_.push_back(c);
}

void DrawList::endTarget()
{
    DrawCommand c;
    c.kind = DrawCommand::Kind::EndTarget;
    commands_.push_back(c);
}

void DrawList::append(const DrawList& other)
{
    commands_.insert(commands_.end(), other.commands_.begin(), other.commands_.end());
    addVersion(other.extraVersion_);
}

std::size_t DrawList::quadCount() const
{
    return std::size_t(std::count_if(commands_.begin(), commands_.end(),
                                     [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::Quad; }));
}

std::uint64_t DrawList::signature() const
{
    WordHash f;
    f.add(extraVersion_);
    for (const auto& c : commands_) {
        f.add(c.kind);
        f.add(c.texture);
        for (const auto& v : c.v) {
            f.add(v.x);
            f.add(v.y);
            f.add(v.u);
            f.add(v.v);
        }
        f.add(c.color.r);
        f.add(c.color.g);
        f.add(c.color.b);
        f.add(c.color.a);
        f.add(c.blend.src);
        f.add(c.blend.dst);
        f.add(c.alphaOnly);
        f.add(c.solid);
        f.add(c.targetWidth);
        f.add(c.targetHeight);
    }
    return f.h;
}

} // namespace engine
