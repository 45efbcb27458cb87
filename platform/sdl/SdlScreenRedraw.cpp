// The software screen device's redraw of the window: planning which regions changed, the
// opaque covers that hide a change, and drawing each region's quads in order.
#include "platform/sdl/SdlGraphicsDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <tuple>

#include "engine/base/SaturatingInt.h"
#include "engine/render/WordHash.h"
#include "platform/sdl/QuadKinds.h"
#include "platform/sdl/ScreenBlitter.h"

namespace platform {

using engine::DrawCommand;

namespace {

// The parts of r outside `inside` (which lies within it): the bands above and below, and
// beside it in its rows.
std::vector<engine::PixelRect> outsideOf(const engine::PixelRect& r, const engine::PixelRect& inside)
{
    std::vector<engine::PixelRect> parts;
    for (const engine::PixelRect& p :
         {engine::PixelRect{r.x0, r.y0, r.x1, inside.y0}, engine::PixelRect{r.x0, inside.y1, r.x1, r.y1},
          engine::PixelRect{r.x0, inside.y0, inside.x0, inside.y1},
          engine::PixelRect{inside.x1, inside.y0, r.x1, inside.y1}})
        if (!p.empty()) parts.push_back(p);
    return parts;
}

// The same command to the bit (a float's bits: -0 and 0 differ, which only plans it again).
bool sameCommand(const DrawCommand& a, const DrawCommand& b)
{
    return a.kind == b.kind && a.texture == b.texture && a.solid == b.solid &&
           std::memcmp(a.v, b.v, sizeof a.v) == 0 && a.color == b.color && a.blend.src == b.blend.src &&
           a.blend.dst == b.blend.dst && a.alphaOnly == b.alphaOnly && a.axisAligned == b.axisAligned &&
           a.source == b.source && std::memcmp(&a.targetWidth, &b.targetWidth, sizeof(float)) == 0 &&
           std::memcmp(&a.targetHeight, &b.targetHeight, sizeof(float)) == 0;
}

} // namespace

engine::RedrawPlanner::Quad SdlGraphicsDevice::planQuad(const DrawCommand& q, const Frame& f, int w, int h,
                                                        bool* askedCache)
{
    // What decides the quad's pixels, and where they can lie, for a redraw planner.
    engine::RedrawPlanner::Quad item;
    Tex* t = q.texture ? find(q.texture) : nullptr;
    // (Packed into whole words: a word costs a multiply in the hash's chain.)
    auto two = [](auto a, auto b) {
        static_assert(sizeof a == 4 && sizeof b == 4);
        std::uint32_t ua = 0, ub = 0;
        std::memcpy(&ua, &a, 4);
        std::memcpy(&ub, &b, 4);
        return std::uint64_t(ua) | std::uint64_t(ub) << 32;
    };
    engine::WordHash k;
    k.add(two(q.texture, t ? t->wholeVersion : 0u));
    k.add(std::uint64_t(q.color.r) | std::uint64_t(q.color.g) << 8 | std::uint64_t(q.color.b) << 16 |
          std::uint64_t(q.color.a) << 24 | std::uint64_t(q.blend.src) << 32 |
          std::uint64_t(q.blend.dst) << 40 | std::uint64_t(q.solid) << 48 | std::uint64_t(q.alphaOnly) << 49);
    SDL_Rect sr, d;
    if (t && plainCopy(q, f.scaleX, f.scaleY, f.heightPoints, sr, d)) {
        // A copy's pixels are its rectangles' alone, and lie within its destination.
        k.add(two(sr.x, sr.y));
        k.add(two(sr.w, sr.h));
        k.add(two(d.x, d.y));
        k.add(two(d.w, d.h));
        item.rect = {std::max(0, d.x), std::max(0, d.y), std::min(w, d.x + d.w), std::min(h, d.y + d.h)};
        // A scaled copy samples differently when a clip cuts it, unless it is drawn from
        // the cache of stretched copies (a 1:1 blit, which clips exactly).
        const bool scaled = d.w != sr.w || d.h != sr.h;
        bool cached = software_ && scaledCache_ && !outputScaled_ && !t->target && d.w > 0 && d.h > 0;
        if (cached && long(d.w) * d.h > kMaxCachedPixels) {
            if (askedCache) *askedCache = true;
            cached = scaled_.count(ScaledKey{q.texture, t->version, sr.x, sr.y, sr.w, sr.h, d.w, d.h}) > 0;
        }
        item.whole = scaled && !cached;
        std::tie(item.opaque, item.opaque2) = opaqueCover(q, t, sr, d, item.rect);
    } else {
        k.add(q.axisAligned);
        for (const auto& v : q.v) {
            k.add(two(v.x, v.y));
            k.add(two(v.u, v.v));
        }
        // One pixel more on each side (linear filtering reaches past the edge), clamped.
        const engine::DrawBounds b = q.bounds();
        item.rect = {std::max(0, engine::saturatingFloor(double(b.minX) * f.scaleX) - 1),
                     std::max(0, engine::saturatingFloor((double(f.heightPoints) - b.maxY) * f.scaleY) - 1),
                     std::min(w, engine::saturatingCeil(double(b.maxX) * f.scaleX) + 1),
                     std::min(h, engine::saturatingCeil((double(f.heightPoints) - b.minY) * f.scaleY) + 1)};
        // A flipped copy samples differently when a clip cuts it (unless it is drawn as a
        // mirrored 1:1 copy), and so does a turned quad on a target (SDL draws those, its
        // triangles set by the clip).
        SDL_Rect msr, md;
        int flip = 0;
        item.whole = (t && q.axisAligned) && !mirroredCopy(q, f, msr, md, flip);
        // SDL's triangle filler walks the whole triangle whatever the clip; the painter
        // of turned quads walks only the clip.
        item.clipOnly = q.axisAligned || (ownPainter_ && f.target == 0) || isCpuTarget(f.target);
        if (t && !q.axisAligned)
            if (const auto disc = contentDisc(q, *t)) item.rect = item.rect.cut(pixelsOf(*disc, f, w, h));
    }
    item.key = k.h;
    item.group = std::uint64_t(reinterpret_cast<std::uintptr_t>(q.source)) * 31 + q.texture;
    if (drawsNothing(q)) item.rect = {};
    return item;
}

std::pair<engine::PixelRect, engine::PixelRect>
SdlGraphicsDevice::opaqueCover(const DrawCommand& q, Tex* t, const SDL_Rect& sr, const SDL_Rect& d,
                               const engine::PixelRect& clampTo)
{
    // Only an unflipped copy of a picture at full opacity, blended so that its opaque
    // texels replace what is under them, on the software screen.
    const engine::DrawVertex* v = q.v;
    const Mode mode = classify(q.blend);
    if (!software_ || t->target || t->cpu || q.solid || q.alphaOnly || q.color.a != 255 ||
        (mode != Mode::Normal && mode != Mode::Opaque) || v[0].u > v[1].u || v[3].v > v[0].v ||
        long(d.w) * d.h < kMinCoverPixels || sr.w <= 0 || sr.h <= 0)
        return {};
    const OpaqueKey key{q.texture, t->version, sr.x, sr.y, sr.w, sr.h};
    auto it = opaqueParts_.find(key);
    if (it == opaqueParts_.end()) {
        const engine::PixelRect first = opaqueInside(*t, sr);
        it = opaqueParts_.emplace(key, std::pair(first, first.empty() ? first : opaqueInside(*t, sr, first)))
                 .first;
    }
    // Onto the screen: the pixels whose texel lies inside for certain (a pixel less on each
    // side where the copy is scaled, beyond the reach of its filter).
    const double sx = double(d.w) / sr.w, sy = double(d.h) / sr.h;
    const int pad = (d.w != sr.w || d.h != sr.h) ? 2 : 0;
    auto onScreen = [&](const engine::PixelRect& in) { // (in texels)
        if (in.empty()) return engine::PixelRect{};
        const engine::PixelRect on{d.x + engine::saturatingCeil((in.x0 - sr.x) * sx) + pad,
                                   d.y + engine::saturatingCeil((in.y0 - sr.y) * sy) + pad,
                                   d.x + engine::saturatingFloor((in.x1 - sr.x) * sx) - pad,
                                   d.y + engine::saturatingFloor((in.y1 - sr.y) * sy) - pad};
        return on.cut(clampTo);
    };
    return {onScreen(it->second.first), onScreen(it->second.second)};
}

std::optional<SdlGraphicsDevice::ContentDisc> SdlGraphicsDevice::contentDisc(const DrawCommand& q, Tex& t)
{
    // Only a picture of its own (not a target's premultiplied pixels) blended so that a clear
    // texel leaves what is under it, painted as a parallelogram from an upright rectangle of
    // texels (the map from texels to points is then one affine map, as both the painter and
    // SDL's triangles take it).
    const Mode mode = classify(q.blend);
    const engine::DrawVertex* v = q.v;
    if (!software_ || t.target || t.cpu || t.premultiplied || q.solid || q.alphaOnly ||
        (mode != Mode::Normal && mode != Mode::Add))
        return std::nullopt;
    if (v[0].u != v[3].u || v[1].u != v[2].u || v[0].v != v[1].v || v[3].v != v[2].v || v[0].u == v[1].u ||
        v[0].v == v[3].v)
        return std::nullopt;
    const double du = double(v[1].u) - v[0].u, dv = double(v[3].v) - v[0].v;
    // Points per texel along u and along v (the columns of the map's linear part).
    const double ax = (double(v[1].x) - v[0].x) / du, ay = (double(v[1].y) - v[0].y) / du;
    const double bx = (double(v[3].x) - v[0].x) / dv, by = (double(v[3].y) - v[0].y) / dv;
    const double skewX = double(v[0].x) + v[2].x - v[1].x - v[3].x,
                 skewY = double(v[0].y) + v[2].y - v[1].y - v[3].y;
    const double size = std::fabs(double(v[2].x) - v[0].x) + std::fabs(double(v[2].y) - v[0].y) + 1.0;
    if (std::fabs(skewX) > 1e-4 * size || std::fabs(skewY) > 1e-4 * size) return std::nullopt;
    const int u0 = engine::saturatingFloor(std::min(v[0].u, v[1].u)),
              u1 = engine::saturatingCeil(std::max(v[0].u, v[1].u));
    const int t0 = engine::saturatingFloor(std::min(v[0].v, v[3].v)),
              t1 = engine::saturatingCeil(std::max(v[0].v, v[3].v));
    const SDL_Rect sr{u0, t0, u1 - u0, t1 - t0};
    // (The middle of the texels is where the parallelogram's middle lands.)
    const double midU = (double(v[0].u) + v[1].u) / 2, midV = (double(v[0].v) + v[3].v) / 2;
    if (midU != sr.x + sr.w / 2.0 || midV != sr.y + sr.h / 2.0) return std::nullopt;
    const OpaqueKey key{q.texture, t.version, sr.x, sr.y, sr.w, sr.h};
    auto it = contentRadii_.find(key);
    if (it == contentRadii_.end()) it = contentRadii_.emplace(key, contentRadius(t, sr)).first;
    if (it->second < 0) return std::nullopt;
    // The reach grows by a texel, for a filter that blends a texel's neighbours.
    const double r = it->second + 1.0;
    ContentDisc disc;
    disc.cx = (double(v[0].x) + v[1].x + v[2].x + v[3].x) / 4;
    disc.cy = (double(v[0].y) + v[1].y + v[2].y + v[3].y) / 4;
    // A disc's image under the map: an ellipse, within these half extents, and within a
    // circle of the map's largest stretch (its largest singular value).
    disc.halfX = r * std::hypot(ax, bx);
    disc.halfY = r * std::hypot(ay, by);
    const double sum = ax * ax + ay * ay + bx * bx + by * by, det = ax * by - ay * bx;
    const double stretch = std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2);
    disc.radius = std::max({r * stretch, disc.halfX, disc.halfY});
    return disc;
}

engine::PixelRect SdlGraphicsDevice::pixelsOf(const ContentDisc& disc, const Frame& f, int w, int h)
{
    // One pixel more on each side, as for a quad's corners.
    const double hx = disc.halfX, hy = disc.halfY;
    return {std::max(0, engine::saturatingFloor((disc.cx - hx) * f.scaleX) - 1),
            std::max(0, engine::saturatingFloor((double(f.heightPoints) - disc.cy - hy) * f.scaleY) - 1),
            std::min(w, engine::saturatingCeil((disc.cx + hx) * f.scaleX) + 1),
            std::min(h, engine::saturatingCeil((double(f.heightPoints) - disc.cy + hy) * f.scaleY) + 1)};
}

double SdlGraphicsDevice::contentRadius(Tex& t, const SDL_Rect& sr)
{
    // The farthest corner of a texel that is not clear from the middle of sr: in each row
    // the farthest is its first or its last such texel.
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(t.tex, nullptr, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        sr.x < 0 || sr.y < 0 || sr.w <= 0 || sr.h <= 0 || sr.x + sr.w > w || sr.y + sr.h > h)
        return -1;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t.tex, nullptr, &pixels, &pitch) != 0) return -1;
    const auto* px = static_cast<const std::uint32_t*>(pixels);
    const std::size_t pw = std::size_t(pitch) / 4;
    const std::uint32_t amask = texPixelFormat_ ? texPixelFormat_->Amask : 0xFF000000u;
    const double cx = sr.x + sr.w / 2.0, cy = sr.y + sr.h / 2.0;
    double far2 = 0;
    for (int y = sr.y; y < sr.y + sr.h; ++y) {
        const std::uint32_t* row = px + std::size_t(y) * pw;
        int first = sr.x;
        while (first < sr.x + sr.w && (row[first] & amask) == 0) ++first;
        if (first == sr.x + sr.w) continue;
        int last = sr.x + sr.w - 1;
        while ((row[last] & amask) == 0) --last;
        const double dy = std::max(std::fabs(y - cy), std::fabs(y + 1 - cy));
        const double dx = std::max(std::fabs(first - cx), std::fabs(last + 1 - cx));
        far2 = std::max(far2, dx * dx + dy * dy);
    }
    SDL_UnlockTexture(t.tex);
    return std::sqrt(far2);
}

engine::PixelRect SdlGraphicsDevice::opaqueInside(Tex& t, const SDL_Rect& sr,
                                                  const engine::PixelRect& besides)
{
    // The largest rectangle of opaque texels inside sr: row by row, each column's run of
    // opaque texels ending there is a bar, and the largest rectangle under those bars is
    // found with a stack of rising bars.
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(t.tex, nullptr, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        sr.x < 0 || sr.y < 0 || sr.x + sr.w > w || sr.y + sr.h > h)
        return {};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t.tex, nullptr, &pixels, &pitch) != 0) return {};
    const auto* px = static_cast<const std::uint32_t*>(pixels);
    const std::size_t pw = std::size_t(pitch) / 4;
    const std::uint32_t amask = texPixelFormat_ ? texPixelFormat_->Amask : 0xFF000000u;
    std::vector<int> run(std::size_t(sr.w) + 1, 0); // (a last bar of 0 empties the stack)
    std::vector<int> rising;
    long best = 0;
    engine::PixelRect found;
    for (int y = 0; y < sr.h; ++y) {
        const std::uint32_t* row = px + std::size_t(sr.y + y) * pw + std::size_t(sr.x);
        const bool beside = sr.y + y >= besides.y0 && sr.y + y < besides.y1;
        for (int x = 0; x < sr.w; ++x)
            run[std::size_t(x)] =
                (row[x] & amask) == amask && !(beside && sr.x + x >= besides.x0 && sr.x + x < besides.x1)
                    ? run[std::size_t(x)] + 1
                    : 0;
        rising.clear();
        for (int x = 0; x <= sr.w; ++x) {
            while (!rising.empty() && run[std::size_t(rising.back())] >= run[std::size_t(x)]) {
                const int height = run[std::size_t(rising.back())];
                rising.pop_back();
                const int left = rising.empty() ? 0 : rising.back() + 1;
                if (long(height) * (x - left) > best) {
                    best = long(height) * (x - left);
                    found = {sr.x + left, sr.y + y + 1 - height, sr.x + x, sr.y + y + 1};
                }
            }
            rising.push_back(x);
        }
    }
    SDL_UnlockTexture(t.tex);
    return found;
}

engine::RedrawPlanner::Quad SdlGraphicsDevice::screenItem(std::size_t i, const DrawCommand& q, const Tex* t,
                                                          const Frame& screen)
{
    const PlanState state{screen.scaleX, screen.scaleY, screen.heightPoints, screenW_,    screenH_,
                          software_,     scaledCache_,  outputScaled_,       ownPainter_, ownBlits_};
    if (i == 0) {
        if (!(state == plannedState_)) planned_.clear();
        plannedState_ = state;
        std::swap(planned_, lastPlanned_);
        planned_.clear();
        plannedShift_ = 0;
    }
    // The last frame's quad at this place, or a few places off where quads came or went
    // before it (a flake more in the snow under the board): the same node drew it.
    const PlannedQuad* last = nullptr;
    for (long d : {0L, 1L, -1L, 2L, -2L}) {
        const long j = long(i) + plannedShift_ + d;
        if (j >= 0 && j < long(lastPlanned_.size()) &&
            lastPlanned_[std::size_t(j)].command.source == q.source) {
            last = &lastPlanned_[std::size_t(j)];
            plannedShift_ += d;
            break;
        }
    }
    if (last && last->again && last->tex == t &&
        (!t || (last->version == t->version && last->wholeVersion == t->wholeVersion)) &&
        sameCommand(last->command, q)) {
        planned_.push_back(*last);
        return last->item;
    }
    PlannedQuad now;
    bool askedCache = false;
    now.item = planQuad(q, screen, screenW_, screenH_, &askedCache);
    now.command = q;
    now.tex = t;
    now.version = t ? t->version : 0;
    now.wholeVersion = t ? t->wholeVersion : 0;
    now.again = !askedCache;
    planned_.push_back(now);
    return now.item;
}

void SdlGraphicsDevice::clearUnlessCovered(const DrawCommand* first, const SDL_Rect& r)
{
    // A region starts from opaque black, unless the first quad drawn there covers it
    // opaquely anyway.
    if (first && coversOpaquely(*first, r)) return;
    if (fillOnScreen(r, int(Mode::Opaque), 0, 0, 0, 255)) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &r);
}

void SdlGraphicsDevice::drawScreen(const std::vector<DrawCommand>& quads, const Frame& screen)
{
    std::vector<engine::RedrawPlanner::Quad>& items = screenItems_;
    items.assign(quads.size(), engine::RedrawPlanner::Quad{});
    std::vector<engine::PixelRect> alsoDirty;
    std::vector<std::pair<int, engine::PixelRect>> partsDirty; // (quad, rectangle) of targets' parts
    bool cpuErase = false;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const DrawCommand& q = quads[i];
        if (classify(q.blend) == Mode::Erase && !customBlend_ && !drawsNothing(q)) cpuErase = true;
        Tex* t = q.texture ? find(q.texture) : nullptr;
        SDL_Rect sr, d;
        // A render target redrawn only in parts: its sprite keeps its key, changed there.
        const bool partsOnly = t && t->target && !t->redrawn.empty() &&
                               plainCopy(q, screen.scaleX, screen.scaleY, screen.heightPoints, sr, d) &&
                               sr.w > 0 && sr.h > 0;
        items[i] = screenItem(i, q, t, screen);
        if (partsOnly) {
            const double sx = double(d.w) / sr.w, sy = double(d.h) / sr.h;
            for (const engine::PixelRect& p : t->redrawn) {
                // Onto the screen, a pixel wider where the copy is scaled.
                const int pad = (d.w != sr.w || d.h != sr.h) ? 1 : 0;
                const engine::PixelRect on{d.x + engine::saturatingFloor((p.x0 - sr.x) * sx) - pad,
                                           d.y + engine::saturatingFloor((p.y0 - sr.y) * sy) - pad,
                                           d.x + engine::saturatingCeil((p.x1 - sr.x) * sx) + pad,
                                           d.y + engine::saturatingCeil((p.y1 - sr.y) * sy) + pad};
                if (const engine::PixelRect c = on.cut(items[i].rect); !c.empty()) {
                    alsoDirty.push_back(c);
                    partsDirty.emplace_back(int(i), c);
                }
            }
        }
    }
    const bool forceFull = !(software_ && partialRedraw_ && !outputScaled_) || cpuErase;
    // The last CPU target's sprite, else the largest turned picture over an eighth of the
    // screen (a light turning behind a dialog), and where what lies under it changed (stale
    // backdrop). A turned one keeps the pixels of the circle it turns in.
    int backdropAt = -1;
    engine::PixelRect backdropRect;
    Canvas canvas;
    for (std::size_t i = quads.size(); i-- > 0 && software_ && !forceFull;) {
        const Tex* t = quads[i].texture ? find(quads[i].texture) : nullptr;
        if (t && t->cpu && !items[i].rect.empty()) {
            if (canvasFor(Frame{}, true, canvas)) {
                backdropAt = int(i);
                backdropRect = items[i].rect;
            }
            break;
        }
    }
    std::optional<ContentDisc> lightDisc; // a turned backdrop's, where its texels lie in a disc
    if (backdropAt < 0 && software_ && !forceFull && ownPainter_) {
        long largest = long(screenW_) * screenH_ / 8;
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const Tex* t = quads[i].texture ? find(quads[i].texture) : nullptr;
            if (!t || t->target || quads[i].axisAligned || items[i].rect.area() < largest) continue;
            largest = items[i].rect.area();
            backdropAt = int(i);
        }
        if (backdropAt >= 0 && canvasFor(Frame{}, true, canvas)) {
            const DrawCommand& q = quads[std::size_t(backdropAt)];
            double cx = 0, cy = 0, r2 = 0;
            for (const auto& v : q.v) {
                cx += v.x / 4.0;
                cy += v.y / 4.0;
            }
            for (const auto& v : q.v) r2 = std::max(r2, (v.x - cx) * (v.x - cx) + (v.y - cy) * (v.y - cy));
            double r = std::sqrt(r2);
            // Within the circle its texels that are not clear turn in, where that is smaller
            // (a light whose rays end inside its square).
            if (Tex* t = find(q.texture))
                if (const auto disc = contentDisc(q, *t); disc && disc->radius < r) {
                    cx = disc->cx;
                    cy = disc->cy;
                    r = disc->radius;
                    lightDisc = disc;
                }
            backdropRect = engine::PixelRect{
                std::max(0, engine::saturatingFloor((cx - r) * screen.scaleX) - 1),
                std::max(0,
                         engine::saturatingFloor((double(screen.heightPoints) - cy - r) * screen.scaleY) - 1),
                std::min(screenW_, engine::saturatingCeil((cx + r) * screen.scaleX) + 1),
                std::min(screenH_,
                         engine::saturatingCeil((double(screen.heightPoints) - cy + r) * screen.scaleY) + 1)};
            if (!backdropRect.contains(items[std::size_t(backdropAt)].rect)) backdropAt = -1;
        } else {
            backdropAt = -1;
        }
    }
    std::vector<engine::PixelRect> stale;
    std::vector<const std::vector<int>*> staleQuads; // the quads under the sprite reaching each, when known
    const bool backdropWasValid = backdrop_.valid && backdropAt >= 0 &&
                                  backdrop_.texture == quads[std::size_t(backdropAt)].texture &&
                                  backdrop_.rect == backdropRect;
    backdrop_.valid = false;
    if (backdropAt >= 0) {
        const engine::PixelRect s = backdropRect;
        if (!backdropWasValid) {
            backdrop_.texture = quads[std::size_t(backdropAt)].texture;
            backdrop_.rect = s;
            backdrop_.pixels.resize(std::size_t(s.x1 - s.x0) * std::size_t(s.y1 - s.y0));
            backdropPlanner_.reset();
        }
        // The quads under the sprite planned as a screen of their own: those reaching the
        // kept pixels only (one that came in or went out changed them where it reaches).
        std::vector<engine::PixelRect> below;
        for (const auto& [at, r] : partsDirty)
            if (at < backdropAt) below.push_back(r);
        backdropItems_.clear();
        backdropOf_.clear();
        for (int i = 0; i < backdropAt; ++i)
            if (items[std::size_t(i)].rect.intersects(s)) {
                backdropItems_.push_back(items[std::size_t(i)]);
                backdropOf_.push_back(i);
            }
        const engine::RedrawPlanner::Plan& under =
            backdropPlanner_.plan(backdropItems_, screenW_, screenH_, false, below);
        if (!backdropWasValid || under.full) {
            stale.push_back(s);
            staleQuads.push_back(nullptr);
        } else {
            for (std::size_t k = 0; k < under.regions.size(); ++k)
                if (const engine::PixelRect c = under.regions[k].cut(s); !c.empty()) {
                    stale.push_back(c);
                    staleQuads.push_back(&under.quads[k]);
                }
        }
    }
    // Each stale place is drawn and taken into the kept pixels before the regions, with
    // the screen's pixels there put back after (the planner finds whatever changed there
    // that shows): not where the place would cut a quad that must be drawn whole, which
    // the regions redraw instead, taking the kept pixels as they go.
    std::vector<std::vector<int>> staleReach(stale.size());
    std::vector<engine::PixelRect> unrefreshed;
    for (std::size_t k = 0; k < stale.size(); ++k) {
        const engine::PixelRect& st = stale[k];
        std::vector<int>& reaching = staleReach[k];
        if (staleQuads[k]) {
            for (int j : *staleQuads[k])
                if (const int i = backdropOf_[std::size_t(j)]; items[std::size_t(i)].rect.intersects(st))
                    reaching.push_back(i);
        } else {
            for (int i = 0; i < backdropAt; ++i)
                if (items[std::size_t(i)].rect.intersects(st)) reaching.push_back(i);
        }
        if (std::any_of(reaching.begin(), reaching.end(), [&](int i) {
                return items[std::size_t(i)].whole && !st.contains(items[std::size_t(i)].rect);
            })) {
            unrefreshed.push_back(st);
            reaching.clear();
        }
    }
    alsoDirty.insert(alsoDirty.end(), unrefreshed.begin(), unrefreshed.end());
    // A turned backdrop whose texels lie in a disc is planned as bands of rows, each as wide
    // as the disc is there: the corners of the disc's box never change.
    std::span<const engine::RedrawPlanner::Quad> planned(items);
    if (lightDisc && backdropAt >= 0) {
        bandItems_.assign(items.begin(), items.begin() + backdropAt);
        bandOf_.resize(std::size_t(backdropAt));
        for (int i = 0; i < backdropAt; ++i) bandOf_[std::size_t(i)] = i;
        const engine::RedrawPlanner::Quad& light = items[std::size_t(backdropAt)];
        const double cx = lightDisc->cx * screen.scaleX;
        const double cy = (double(screen.heightPoints) - lightDisc->cy) * screen.scaleY;
        const double rx = lightDisc->radius * screen.scaleX, ry = lightDisc->radius * screen.scaleY;
        for (int b = 0; b < kLightBands; ++b) {
            engine::RedrawPlanner::Quad band = light;
            band.key = light.key * 31 + std::uint64_t(b) + 1;
            band.group = light.group * 31 + std::uint64_t(b) + 1;
            const int y0 = light.rect.y0 + int(long(light.rect.y1 - light.rect.y0) * b / kLightBands);
            const int y1 = light.rect.y0 + int(long(light.rect.y1 - light.rect.y0) * (b + 1) / kLightBands);
            // The disc is widest in the band's row nearest its middle.
            const double dy = cy < y0 ? y0 - cy : (cy > y1 ? cy - y1 : 0.0);
            const double half = dy >= ry ? 0.0 : rx * std::sqrt(1.0 - (dy / ry) * (dy / ry));
            band.rect = engine::PixelRect{std::max(light.rect.x0, engine::saturatingFloor(cx - half) - 2), y0,
                                          std::min(light.rect.x1, engine::saturatingCeil(cx + half) + 2), y1};
            if (band.rect.empty()) band.rect = {};
            bandItems_.push_back(band);
            bandOf_.push_back(backdropAt);
        }
        bandItems_.insert(bandItems_.end(), items.begin() + backdropAt + 1, items.end());
        for (std::size_t i = std::size_t(backdropAt) + 1; i < items.size(); ++i) bandOf_.push_back(int(i));
        planned = bandItems_;
    }
    const engine::RedrawPlanner::Plan& plan =
        planner_.plan(planned, screenW_, screenH_, forceFull, alsoDirty);
    // Each region's quads, the bands of a banded backdrop taken back to their quad.
    const std::vector<std::vector<int>>* regionQuads = &plan.quads;
    if (planned.data() != items.data()) {
        bandedQuads_.resize(plan.quads.size());
        for (std::size_t k = 0; k < plan.quads.size(); ++k) {
            std::vector<int>& to = bandedQuads_[k];
            to.clear();
            for (int i : plan.quads[k])
                if (to.empty() || to.back() != bandOf_[std::size_t(i)]) to.push_back(bandOf_[std::size_t(i)]);
        }
        regionQuads = &bandedQuads_;
    }

    presentRects_.clear();
    if (plan.full) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        clip_ = {0, 0, screenW_, screenH_};
        // The screen starts from opaque black, unless its first quad (a background picture)
        // covers it opaquely anyway: then the clear would only be written over.
        const bool covered = software_ && !quads.empty() && coversOpaquely(quads.front(), clip_);
        if (!covered && !fillOnScreen(clip_, int(Mode::Opaque), 0, 0, 0, 255)) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        for (std::size_t i = 0; i < quads.size(); ++i) {
            if (int(i) == backdropAt) copyBackdrop(canvas, backdrop_.rect, false);
            drawQuad(quads[i], screen);
        }
        presentRects_.assign(1, SDL_Rect{0, 0, screenW_, screenH_});
    } else {
        // (Only the kind is read before a draw records the rest: the other fields stay.)
        ownDraws_.resize(quads.size());
        for (OwnDraw& own : ownDraws_) own.kind = OwnDraw::Kind::Unseen;
        // The stale places taken into the kept pixels first (see above): every region
        // within them then starts from those.
        std::vector<std::uint32_t> onScreen;
        for (std::size_t k = 0; k < stale.size(); ++k) {
            const engine::PixelRect& st = stale[k];
            if (std::find(unrefreshed.begin(), unrefreshed.end(), st) != unrefreshed.end()) continue;
            const std::vector<int>& reaching = staleReach[k];
            SDL_RenderFlush(renderer_);
            const std::size_t rowBytes = std::size_t(st.x1 - st.x0) * 4;
            auto rowAt = [&](int y) {
                return canvas.pixels + std::size_t(y) * std::size_t(canvas.pitchWords) + std::size_t(st.x0);
            };
            onScreen.resize(std::size_t(st.area()));
            for (int y = st.y0; y < st.y1; ++y)
                std::memcpy(onScreen.data() + std::size_t(y - st.y0) * std::size_t(st.x1 - st.x0), rowAt(y),
                            rowBytes);
            const SDL_Rect r{st.x0, st.y0, st.x1 - st.x0, st.y1 - st.y0};
            SDL_RenderSetClipRect(renderer_, &r);
            clip_ = r;
            clearUnlessCovered(reaching.empty() ? nullptr : &quads[std::size_t(reaching.front())], r);
            for (int i : reaching) drawOnScreen(quads[std::size_t(i)], ownDraws_[std::size_t(i)], screen);
            copyBackdrop(canvas, st, false); // (flushes SDL's queue first)
            for (int y = st.y0; y < st.y1; ++y)
                std::memcpy(rowAt(y), onScreen.data() + std::size_t(y - st.y0) * std::size_t(st.x1 - st.x0),
                            rowBytes);
        }
        for (std::size_t k = 0; k < plan.regions.size(); ++k) {
            if (k + 1 < plan.regions.size()) prefetchRegion(plan.regions[k + 1], (*regionQuads)[k + 1]);
            const engine::PixelRect& pr = plan.regions[k];
            const SDL_Rect r{pr.x0, pr.y0, pr.x1 - pr.x0, pr.y1 - pr.y0};
            SDL_RenderSetClipRect(renderer_, &r);
            clip_ = r;
            const std::vector<int>& under = (*regionQuads)[k];
            const bool backdropHolds = backdropAt >= 0 && std::none_of(unrefreshed.begin(), unrefreshed.end(),
                                                                       [&](const engine::PixelRect& st) {
                                                                           return !st.cut(pr).empty();
                                                                       });
            const engine::PixelRect inside = backdropHolds ? pr.cut(backdrop_.rect) : engine::PixelRect{};
            // A region reaching out of the sprite's rectangle (a pulsing arrow at the dialog's
            // edge) takes what lies inside from the kept pixels too, and draws the quads under
            // the sprite only outside, while none of them must be drawn whole.
            const bool fromBackdrop =
                !inside.empty() && (inside == pr || std::none_of(under.begin(), under.end(), [&](int i) {
                                        return i < backdropAt && items[std::size_t(i)].whole;
                                    }));
            if (fromBackdrop) {
                copyBackdrop(canvas, inside, true);
                for (const engine::PixelRect& part : outsideOf(pr, inside)) {
                    const SDL_Rect pc{part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0};
                    SDL_RenderSetClipRect(renderer_, &pc);
                    clip_ = pc;
                    clearUnlessCovered(under.empty() ? nullptr : &quads[std::size_t(under.front())], pc);
                    for (int i : under) {
                        if (i >= backdropAt) break;
                        drawOnScreen(quads[std::size_t(i)], ownDraws_[std::size_t(i)], screen);
                    }
                }
                SDL_RenderSetClipRect(renderer_, &r);
                clip_ = r;
            } else {
                clearUnlessCovered(under.empty() ? nullptr : &quads[std::size_t(under.front())], r);
            }
            bool captured = backdropAt < 0 || fromBackdrop;
            for (int i : under) {
                if (i < backdropAt && fromBackdrop) continue;
                if (i >= backdropAt && !captured) {
                    if (const engine::PixelRect c = pr.cut(backdrop_.rect); !c.empty())
                        copyBackdrop(canvas, c, false);
                    captured = true;
                }
                drawOnScreen(quads[std::size_t(i)], ownDraws_[std::size_t(i)], screen);
            }
            if (!captured)
                if (const engine::PixelRect c = pr.cut(backdrop_.rect); !c.empty())
                    copyBackdrop(canvas, c, false);
            presentRects_.push_back(r);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    // (Every region, or the whole screen, was drawn over all that was stale.)
    backdrop_.valid = backdropAt >= 0;
    lastRedrawn_ = plan.pixels;
    lastRegions_ = plan.full ? 1 : int(plan.regions.size());
    havePrev_ = true;
}

void SdlGraphicsDevice::prefetchRegion(const engine::PixelRect& r, const std::vector<int>& under)
{
    // A region's rows lie far apart in memory, a few cache lines each, and after the 16 ms
    // since the last frame none of them is in the cache: asking for the next region's
    // rows while this one is drawn overlaps those waits with the drawing.
    SDL_Surface* surface = screenSurface();
    if (!surface || !surface->pixels || !ownBlitsNow()) return;
    auto rows = [](const std::uint32_t* first, int pitchWords, int w, int h, auto prefetch) {
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* row = first + std::size_t(y) * std::size_t(pitchWords);
            prefetch(row);
            prefetch(row + w - 1);
        }
    };
    const int pitch = surface->pitch / 4;
    rows(static_cast<const std::uint32_t*>(surface->pixels) + std::size_t(r.y0) * std::size_t(pitch) + r.x0,
         pitch, r.x1 - r.x0, r.y1 - r.y0, [](const std::uint32_t* p) { __builtin_prefetch(p, 1); });
    for (int i : under) {
        const OwnDraw& own = ownDraws_[std::size_t(i)];
        if (own.kind != OwnDraw::Kind::Copy) continue;
        const engine::PixelRect c = r.cut({own.to.x, own.to.y, own.to.x + own.to.w, own.to.y + own.to.h});
        if (c.empty()) continue;
        const int sx = own.from.x + c.x0 - own.to.x, sy = own.from.y + c.y0 - own.to.y;
        if (sx < 0 || sy < 0 || sx + (c.x1 - c.x0) > own.texW || sy + (c.y1 - c.y0) > own.texH) continue;
        rows(own.texels + std::size_t(sy) * std::size_t(own.pitchWords) + sx, own.pitchWords, c.x1 - c.x0,
             c.y1 - c.y0, [](const std::uint32_t* p) { __builtin_prefetch(p, 0); });
    }
}

void SdlGraphicsDevice::copyBackdrop(const Canvas& screen, const engine::PixelRect& r, bool toScreen)
{
    SDL_RenderFlush(renderer_); // (SDL's queued draws are in the screen's pixels first)
    const engine::PixelRect& s = backdrop_.rect;
    const std::size_t w = std::size_t(s.x1 - s.x0);
    const std::size_t n = std::size_t(r.x1 - r.x0) * 4;
    for (int y = r.y0; y < r.y1; ++y) {
        std::uint32_t* on = screen.pixels + std::size_t(y) * std::size_t(screen.pitchWords) + r.x0;
        std::uint32_t* kept = backdrop_.pixels.data() + std::size_t(y - s.y0) * w + std::size_t(r.x0 - s.x0);
        if (toScreen) std::memcpy(on, kept, n);
        else std::memcpy(kept, on, n);
    }
}

void SdlGraphicsDevice::drawOnScreen(const DrawCommand& q, OwnDraw& own, const Frame& screen)
{
    using Kind = OwnDraw::Kind;
    if (own.kind == Kind::Unseen) {
        // Drawn as ever; an own path that draws it notes how, else it stays SDL's.
        own.kind = Kind::Sdl;
        recording_ = &own;
        drawQuad(q, screen);
        recording_ = nullptr;
        return;
    }
    if (own.kind == Kind::Sdl || !ownBlitsNow()) {
        drawQuad(q, screen);
        return;
    }
    SDL_Surface* surface = screenSurface();
    SDL_RenderFlush(renderer_); // what SDL has queued goes first
    std::uint32_t* pixels = static_cast<std::uint32_t*>(surface->pixels);
    const int pitchWords = surface->pitch / 4;
    switch (own.kind) {
    case Kind::Copy:
        ScreenBlitter::copy({pixels, pitchWords, surface->w, surface->h, surface->format->Amask != 0},
                            {clip_.x, clip_.y, clip_.w, clip_.h},
                            {own.texels, own.pitchWords, own.texW, own.texH, own.uniform},
                            {own.from.x, own.from.y, own.from.w, own.from.h}, own.to.x, own.to.y, own.colour,
                            ScreenBlitter::Blend(own.blend));
        break;
    case Kind::Fill:
    case Kind::BlendFill: {
        const ScreenBlitter::Pixels target{pixels, pitchWords, surface->w, surface->h,
                                           surface->format->Amask != 0};
        const ScreenBlitter::Rect d{own.to.x, own.to.y, own.to.w, own.to.h};
        const ScreenBlitter::Rect clip{clip_.x, clip_.y, clip_.w, clip_.h};
        if (own.kind == Kind::Fill) ScreenBlitter::fill(target, d, clip, own.colour);
        else ScreenBlitter::blendFill(target, d, clip, own.colour, ScreenBlitter::Blend(own.blend));
        break;
    }
    case Kind::Paint:
        AffineQuadPainter::paint({pixels, pitchWords, surface->w, surface->h},
                                 {clip_.x, clip_.y, clip_.x + clip_.w, clip_.y + clip_.h},
                                 {own.texels, own.pitchWords, own.texW, own.texH, own.rowFirst, own.rowLast},
                                 own.corners, own.colour, AffineQuadPainter::Blend(own.blend));
        break;
    default: break;
    }
}

bool SdlGraphicsDevice::coversOpaquely(const DrawCommand& q, const SDL_Rect& r)
{
    // An unturned copy of an opaque picture at full opacity that reaches past every edge
    // of the region leaves nothing of what was under it.
    const Tex* t = q.texture ? find(q.texture) : nullptr;
    if (!q.axisAligned || !(q.solid ? !t : t && !t->target && t->opaque) || q.color.a != 255 || q.alphaOnly)
        return false;
    const Mode mode = classify(q.blend);
    if (mode != Mode::Normal && mode != Mode::Opaque) return false;
    const engine::DrawBounds b = q.bounds();
    const float sx = float(screenW_) / std::max(1.0f, screenPointWidth_);
    const float sy = float(screenH_) / std::max(1.0f, screenPointsH_);
    return b.minX * sx <= float(r.x) && b.maxX * sx >= float(r.x + r.w) &&
           (screenPointsH_ - b.maxY) * sy <= float(r.y) && (screenPointsH_ - b.minY) * sy >= float(r.y + r.h);
}

} // namespace platform
