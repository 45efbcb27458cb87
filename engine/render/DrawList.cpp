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
    // Every field that decides a command's pixels, packed into whole words: a word costs a
    // multiply in a chain as long as the list, so fewer words are a shorter chain.
    auto bits = [](float f) {
        std::uint32_t u = 0;
        std::memcpy(&u, &f, 4);
        return std::uint64_t(u);
    };
    WordHash f;
    f.add(extraVersion_);
    for (const auto& c : commands_) {
        f.add(std::uint64_t(c.texture) | std::uint64_t(c.kind) << 32 | std::uint64_t(c.alphaOnly) << 40 |
              std::uint64_t(c.solid) << 41);
        for (const auto& v : c.v) {
            f.add(bits(v.x) | bits(v.y) << 32);
            f.add(bits(v.u) | bits(v.v) << 32);
        }
        f.add(std::uint64_t(c.color.r) | std::uint64_t(c.color.g) << 8 | std::uint64_t(c.color.b) << 16 |
              std::uint64_t(c.color.a) << 24 | std::uint64_t(c.blend.src) << 32 |
              std::uint64_t(c.blend.dst) << 40);
        f.add(bits(c.targetWidth) | bits(c.targetHeight) << 32);
    }
    return f.h;
}

} // namespace engine
