#pragma once
// Which rectangles of a screen that keeps its pixels between frames a new frame must
// redraw. Each quad of a frame comes with a key of everything that decides its pixels and
// the pixel rectangle it can touch; the frame is matched quad by quad against the last
// one planned. Pixels can differ only where a quad appeared, went away, changed (a new
// key), or moved in the drawing order against the quads around it, so only those quads'
// rectangles (the old one of a quad that went) are redrawn, to the pixel: a falling
// flake costs its own few pixels, not the screen tiles around it. A change wholly under
// the opaque part of a quad that stayed as it was and above it, in both frames, shows
// nowhere and is not redrawn (snow falling behind a dialog's panel); of a larger one only
// what lies beside that part is. Rectangles close enough that one costs less than two are
// joined, every rectangle is grown over the quads that must be drawn whole, and when
// redrawing the regions would cost more than most of a whole frame the whole frame is drawn.
#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // [x0, x1) x [y0, y1), rows from the top
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long area() const { return empty() ? 0 : long(x1 - x0) * (y1 - y0); }
    bool intersects(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool contains(const PixelRect& o) const { return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1; }
    PixelRect united(const PixelRect& o) const
    {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    PixelRect cut(const PixelRect& o) const // the intersection (empty when apart)
    {
        const PixelRect c{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
        return c.empty() ? PixelRect{} : c;
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class RedrawPlanner {
public:
    struct Quad {
        std::uint64_t key = 0;   // equal keys draw equal pixels
        std::uint64_t group = 0; // what drew it (a changed quad is paired with a gone one of its group)
        PixelRect rect;          // every pixel it can touch, clamped to the screen (empty: off it)
        bool whole = false;      // a clip that cuts it would change its pixels: regions hold it whole
        bool clipOnly = true;    // drawing it clipped costs only the clipped pixels
        PixelRect opaque;        // pixels it covers with its own alone (what lies under never shows)
        PixelRect opaque2;       // and a second such part beside the first (a sprite's other limb)
    };
    struct Plan {
        bool full = true;                    // draw the whole screen (then `regions` is empty)
        std::vector<PixelRect> regions;      // may overlap; each is cleared and redrawn whole
        std::vector<std::vector<int>> quads; // per region, the quads reaching it, in drawing order
        long pixels = 0;                     // the pixels the plan redraws
    };

    // What one draw call costs beyond its pixels, in pixels. With `oneRegion` the changes
    // are redrawn as one rectangle round them all (where quads cost as much drawn clipped
    // as whole, as SDL's triangles on a render target do, each is drawn once).
    explicit RedrawPlanner(double callCost = 64, bool oneRegion = false)
        : callCost_(callCost)
        , oneRegion_(oneRegion)
    {}

    // Plans this frame (quads in drawing order) on a screen of w x h pixels, and keeps it
    // as the frame the next one is matched against. The plan returned is the planner's
    // own, valid until its next plan (its storage is kept from frame to frame). A full frame is planned the first time,
    // after reset(), when the size changed, or when `forceFull`. `alsoDirty` are rectangles
    // that changed though their quads kept their keys (a texture redrawn in parts).
    const Plan& plan(std::span<const Quad> quads, int w, int h, bool forceFull = false,
                     std::span<const PixelRect> alsoDirty = {});
    // The screen's pixels are no longer the last frame's: the next plan is a full frame.
    void reset() { havePrev_ = false; }

    // Storage of an index of quads by band of rows, kept from frame to frame.
    struct Bands {
        std::vector<int> start, items, cursor;
        std::vector<PixelRect> rects; // each item's rectangle
    };

private:
    double callCost_;
    bool oneRegion_;
    bool havePrev_ = false;
    int prevW_ = 0, prevH_ = 0;
    std::vector<std::uint64_t> prevKeys_;
    std::vector<PixelRect> prevRects_;
    std::vector<std::uint64_t> prevGroups_;
    Bands bands_[2]; // scratch: all quads, whole ones
    // Scratch kept from frame to frame, so a plan allocates nothing once the sizes settle.
    struct Scratch {
        std::vector<PixelRect> rects, kept;
        std::vector<char> used, paired;
        std::vector<int> changed, gone, near, open, table;
        std::vector<int> matched, covers;  // the last frame's match of each quad; unchanged opaque ones
        std::vector<PixelRect> coverRects; // the opaque part of each of those
        std::vector<std::pair<PixelRect, std::size_t>> pieces; // of a change, and the next cover to try
    } s_;
    Plan plan_;
    std::vector<std::vector<int>> spareLists_;
};

} // namespace engine
