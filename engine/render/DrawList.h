#pragma once
// What one frame draws, in order: textured (or plain coloured) quads with their full
// transform already applied, colour and opacity, blend function, and switches to and
// from render targets. Built by the draw pass from the scene tree, submitted to a
// GraphicsDevice, and open to tests. Every quad carries its bounds, so a later change
// can redraw only the regions that changed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/BlendFunc.h"

namespace engine {

using TextureId = std::uint32_t; // a texture or render target on the device; 0 = none

struct DrawColor {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(DrawColor, DrawColor) = default;
};

struct DrawVertex {
    float x = 0, y = 0; // in points of the current target, origin bottom left
    float u = 0, v = 0; // in texture pixels, origin top left
    friend bool operator==(const DrawVertex&, const DrawVertex&) = default;
};

struct DrawBounds {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool intersects(const DrawBounds& o) const
    {
        return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
    }
};

struct DrawCommand {
    enum class Kind : std::uint8_t { Quad, Clear, BeginTarget, EndTarget };
    Kind kind = Kind::Quad;

    // Quad: corners bottom-left, bottom-right, top-right, top-left of the untransformed quad.
    TextureId texture = 0; // 0: nothing is drawn unless `solid`
    bool solid = false;    // a plain quad in `color`, no texture
    DrawVertex v[4];
    DrawColor color; // tint, with the inherited opacity folded into a
    BlendFunc blend;
    bool alphaOnly = false;       // write only the alpha channel
    bool axisAligned = true;      // no rotation or skew (flips allowed): the plain copy path
    const void* source = nullptr; // the node that emitted it (for tests and debugging)

    // Clear: `color` is the clear colour. BeginTarget: `texture` is the render target and
    // targetWidth/targetHeight its size in points.
    float targetWidth = 0, targetHeight = 0;

    DrawBounds bounds() const;
};

class DrawList {
public:
    // Farthest a quad's corner may lie from the origin, in points (floats still count
    // single points there); addQuad drops a quad past it or with a corner that is not a number.
    static constexpr float kFarthestPoint = 16777216.0f;

    void clear() { commands_.clear(); }
    void addQuad(const DrawCommand& quad);
    void addClear(DrawColor color);
    void beginTarget(TextureId target, float widthPoints, float heightPoints);
    void endTarget();
    void append(const DrawList& other);

    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::size_t size() const { return commands_.size(); }
    bool empty() const { return commands_.empty(); }
    std::size_t quadCount() const;

    // A hash of everything that affects the picture; equal hashes mean nothing visible
    // changed (given unchanged texture contents).
    std::uint64_t signature() const;
    // A content version a caller can mix in (e.g. when a texture's pixels changed).
    void addVersion(std::uint64_t v) { extraVersion_ = extraVersion_ * 1099511628211ull + v + 1; }

private:
    std::vector<DrawCommand> commands_;
    std::uint64_t extraVersion_ = 0;
};

} // namespace engine
