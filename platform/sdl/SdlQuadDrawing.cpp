// The software screen device's quad drawing: copies, fills, turned quads, render-target
// blocks, and the CPU paths for what SDL's blits cannot do (straight-alpha targets, erases).
#include "platform/sdl/SdlGraphicsDevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/base/SaturatingInt.h"
#include "engine/render/WordHash.h"
#include "platform/sdl/QuadKinds.h"
#include "platform/sdl/ScreenBlitter.h"

namespace platform {

using engine::BlendFunc;
using engine::DrawCommand;
using engine::Image;
using engine::TextureId;

void SdlGraphicsDevice::drawTargetBlock(const DrawCommand& begin, std::span<const DrawCommand> inner)
{
    Tex* t = find(begin.texture);
    Frame f;
    f.target = begin.texture;
    f.scaleX = begin.targetWidth > 0 ? float(t->w) / begin.targetWidth : 1.0f;
    f.scaleY = begin.targetHeight > 0 ? float(t->h) / begin.targetHeight : 1.0f;
    f.heightPoints = begin.targetHeight;
    setTarget(f.target);
    // Its quads, a clear as a quad that covers the target (a clear drops what came before).
    std::vector<DrawCommand> quads;
    for (const DrawCommand& c : inner) {
        if (c.kind != DrawCommand::Kind::Clear) {
            quads.push_back(c);
            continue;
        }
        quads.clear();
        quads.push_back(clearAsFill(c, begin.targetWidth, begin.targetHeight));
    }
    // Only a block drawn from a clear can be redrawn in parts: another one draws over what
    // the target held.
    const bool fromClear = !inner.empty() && inner.front().kind == DrawCommand::Kind::Clear;
    std::vector<engine::RedrawPlanner::Quad> items(quads.size());
    for (std::size_t i = 0; i < quads.size(); ++i) items[i] = planQuad(quads[i], f, t->w, t->h);
    engine::RedrawPlanner& planner =
        targetPlanners_.try_emplace(begin.texture, kCallCost, !t->cpu).first->second;
    const engine::RedrawPlanner::Plan& plan =
        planner.plan(items, t->w, t->h, !(software_ && partialRedraw_ && fromClear));
    // A CPU target cleared to transparent is left as it is by a mask cut before anything else
    // is drawn (the masked containers cut first and last).
    bool blank = false;
    auto draw = [&](const DrawCommand& q) {
        const bool erase = classify(q.blend) == Mode::Erase && !customBlend_;
        if (blank && erase) return;
        drawQuad(q, f);
        if (&q == &quads.front()) blank = t->cpu && fromClear && q.color == engine::DrawColor{0, 0, 0, 0};
        else if (!drawsNothing(q)) blank = false;
    };
    if (plan.full) {
        if (!t->cpu) SDL_RenderSetClipRect(renderer_, nullptr);
        targetClip_ = {};
        for (const DrawCommand& q : quads) draw(q);
        t->displayDirty = true;
        ++t->version; // its sprites on the screen redraw
        ++t->wholeVersion;
    } else {
        ++t->version; // (caches of its pixels)
        for (std::size_t k = 0; k < plan.regions.size(); ++k) {
            const engine::PixelRect& pr = plan.regions[k];
            const SDL_Rect r{pr.x0, pr.y0, pr.x1 - pr.x0, pr.y1 - pr.y0};
            if (!t->cpu) SDL_RenderSetClipRect(renderer_, &r);
            targetClip_ = pr;
            // (The clear's quad comes first under every region.)
            blank = false;
            for (int i : plan.quads[k]) draw(quads[std::size_t(i)]);
            t->redrawn.push_back(pr);
            t->displayStale = t->displayStale.united(pr);
            if (t->cpu) t->staleParts.push_back(pr);
        }
        if (!t->cpu) SDL_RenderSetClipRect(renderer_, nullptr);
        targetClip_ = {};
    }
    setTarget(0);
}

SDL_Texture* SdlGraphicsDevice::sourceFor(Tex& t, bool& premultipliedSource)
{
    premultipliedSource = false;
    if (t.cpu) {
        // Its straight-alpha copy, refreshed where it was drawn into since (as
        // engine::unpremultiply does it; alpha is the top byte in either layout).
        if (t.displayDirty || !t.displayStale.empty()) {
            // The parts drawn into, while they are few (far apart they cover less than
            // the rectangle round them), else that rectangle.
            std::vector<engine::PixelRect> parts;
            if (t.displayDirty) parts.push_back({0, 0, t.w, t.h});
            else if (!t.staleParts.empty() && t.staleParts.size() <= 16) parts = t.staleParts;
            else parts.push_back(t.displayStale);
            void* out = nullptr;
            int pitch = 0;
            for (const engine::PixelRect& part : parts) {
                if (SDL_LockTexture(t.tex, nullptr, &out, &pitch) != 0) break;
                for (int y = part.y0; y < part.y1; ++y) {
                    const std::uint32_t* in = t.pixels.data() + std::size_t(y) * std::size_t(t.w);
                    auto* row =
                        reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(out) + std::size_t(y) * pitch);
                    ScreenBlitter::unpremultiplyRow(row + part.x0, in + part.x0, part.x1 - part.x0);
                }
                SDL_UnlockTexture(t.tex);
            }
            t.displayDirty = false;
            t.displayStale = {};
            t.staleParts.clear();
        }
        return t.tex;
    }
    if (!t.premultiplied) return t.tex;
    if (customBlend_) {
        premultipliedSource = true;
        return t.tex;
    }
    // CPU path: a straight-alpha copy of the target, refreshed after it was drawn into.
    if (!t.display) {
        t.display = newTexture(SDL_TEXTUREACCESS_STATIC, t.w, t.h);
        if (!t.display) return t.tex;
        SDL_SetTextureScaleMode(t.display, SDL_ScaleModeLinear);
        t.displayDirty = true;
    }
    if (t.displayDirty || !t.displayStale.empty()) {
        // Only what was redrawn since the last refresh, when that is known.
        const engine::PixelRect& st = t.displayStale;
        const SDL_Rect part =
            t.displayDirty ? SDL_Rect{0, 0, t.w, t.h} : SDL_Rect{st.x0, st.y0, st.x1 - st.x0, st.y1 - st.y0};
        std::vector<Uint8> px;
        if (readTarget(t.tex, t.w, t.h, px, &part)) {
            Image img;
            img.width = part.w;
            img.height = part.h;
            img.premultiplied = true;
            img.pixels = std::move(px);
            engine::unpremultiply(img);
            uploadRgba(t.display, img.pixels.data(), part.w, part.h, &part);
        }
        t.displayDirty = false;
        t.displayStale = {};
    }
    return t.display;
}

bool SdlGraphicsDevice::readTarget(SDL_Texture* target, int w, int h, std::vector<Uint8>& rgba,
                                   const SDL_Rect* part)
{
    SDL_Texture* old = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target);
    // Never more than the buffer holds: a scaled or resized window's viewport may be larger.
    const SDL_Rect area = part ? *part : SDL_Rect{0, 0, w, h};
    rgba.resize(std::size_t(area.w) * std::size_t(area.h) * 4);
    const bool ok =
        SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ABGR8888, rgba.data(), area.w * 4) == 0;
    SDL_SetRenderTarget(renderer_, old);
    return ok;
}

void SdlGraphicsDevice::drawQuad(const DrawCommand& q, const Frame& f)
{
    Tex* target = f.target ? find(f.target) : nullptr;
    if (!(target && target->cpu)) {
        drawQuadAt(q, f, true);
        return;
    }
    if (!drawQuadAt(q, f, false)) drawViaScratch(q, f, *target);
}

void SdlGraphicsDevice::drawViaScratch(const DrawCommand& q, const Frame& f, Tex& target)
{
    // Only where the quad can reach, within the region being redrawn.
    const engine::DrawBounds b = q.bounds();
    engine::PixelRect part{
        std::max(0, engine::saturatingFloor(double(b.minX) * f.scaleX) - 1),
        std::max(0, engine::saturatingFloor((double(f.heightPoints) - b.maxY) * f.scaleY) - 1),
        std::min(target.w, engine::saturatingCeil(double(b.maxX) * f.scaleX) + 1),
        std::min(target.h, engine::saturatingCeil((double(f.heightPoints) - b.minY) * f.scaleY) + 1)};
    if (!targetClip_.empty()) part = part.cut(targetClip_);
    if (part.empty()) return;
    SDL_Texture*& scratch = scratch_[{target.w, target.h}];
    if (!scratch) {
        if (scratch_.size() > 8) {
            for (auto& [key, tex] : scratch_)
                if (tex) SDL_DestroyTexture(tex);
            scratch_.clear();
            drawViaScratch(q, f, target);
            return;
        }
        scratch = SDL_CreateTexture(renderer_, texFormat_, SDL_TEXTUREACCESS_TARGET, target.w, target.h);
        if (!scratch) return;
    }
    const SDL_Rect r{part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0};
    std::uint32_t* at = target.pixels.data() + std::size_t(r.y) * std::size_t(target.w) + r.x;
    SDL_UpdateTexture(scratch, &r, at, target.w * 4);
    SDL_SetRenderTarget(renderer_, scratch);
    const engine::PixelRect clip = targetClip_;
    targetClip_ = part;
    reclipTarget();
    Frame sf = f;
    sf.target = 0; // (SDL draws: the own code draws only while SDL draws to the screen)
    drawQuadAt(q, sf, true);
    SDL_RenderReadPixels(renderer_, &r, texFormat_, at, target.w * 4);
    SDL_SetRenderTarget(renderer_, nullptr);
    targetClip_ = clip;
}

bool SdlGraphicsDevice::canvasFor(const Frame& f, bool blits, Canvas& c)
{
    if (f.target) {
        Tex* t = find(f.target);
        if (!t || !t->cpu) return false;
        c.pixels = t->pixels.data();
        c.pitchWords = t->w;
        c.width = t->w;
        c.height = t->h;
        c.hasAlpha = true;
        c.clip = targetClip_.empty()
                     ? SDL_Rect{0, 0, t->w, t->h}
                     : SDL_Rect{targetClip_.x0, targetClip_.y0, targetClip_.x1 - targetClip_.x0,
                                targetClip_.y1 - targetClip_.y0};
        c.format = texPixelFormat_;
        return true;
    }
    if (blits ? !ownBlitsNow() : (!ownPainter_ || SDL_GetRenderTarget(renderer_))) return false;
    SDL_Surface* screen = screenSurface();
    if (!screen || SDL_MUSTLOCK(screen)) return false;
    SDL_RenderFlush(renderer_); // what SDL has queued goes first
    c.pixels = static_cast<std::uint32_t*>(screen->pixels);
    c.pitchWords = screen->pitch / 4;
    c.width = screen->w;
    c.height = screen->h;
    c.hasAlpha = screen->format->Amask != 0;
    c.clip = clip_;
    c.format = screen->format;
    return true;
}

bool SdlGraphicsDevice::drawQuadAt(const DrawCommand& q, const Frame& f, bool sdl)
{
    if (drawsNothing(q)) return true;
    Mode mode = classify(q.blend);
    if (mode == Mode::Erase && !customBlend_) {
        eraseCpu(q, f);
        return true;
    }
    Tex* t = q.texture ? find(q.texture) : nullptr;
    if (!t && !q.solid) return true;
    Canvas canvas;
    auto px = [&](const engine::DrawVertex& v) {
        return SDL_FPoint{v.x * f.scaleX, (f.heightPoints - v.y) * f.scaleY};
    };

    if (!t) {
        // A plain coloured quad.
        SDL_BlendMode bm = mode == Mode::Add        ? SDL_BLENDMODE_ADD
                           : mode == Mode::Opaque   ? SDL_BLENDMODE_NONE
                           : mode == Mode::Multiply ? SDL_BLENDMODE_MOD
                           : mode == Mode::Erase    ? eraseBlend_
                                                    : SDL_BLENDMODE_BLEND;
        if (q.axisAligned) {
            engine::DrawBounds b = q.bounds();
            SDL_FRect r{b.minX * f.scaleX, (f.heightPoints - b.maxY) * f.scaleY, (b.maxX - b.minX) * f.scaleX,
                        (b.maxY - b.minY) * f.scaleY};
            // The software renderer truncates the rectangle's corner and size, keeping a pixel at least.
            const SDL_Rect d{engine::saturatingInt(r.x), engine::saturatingInt(r.y),
                             std::max(engine::saturatingInt(r.w), 1),
                             std::max(engine::saturatingInt(r.h), 1)};
            if (r.w > 0 && r.h > 0 && std::fabs(r.x) <= kCopyReach && std::fabs(r.y) <= kCopyReach &&
                r.x + r.w <= kCopyReach && r.y + r.h <= kCopyReach && canvasFor(f, true, canvas) &&
                fillTo(canvas, d, int(mode), q.color.r, q.color.g, q.color.b, q.color.a))
                return true;
            if (!sdl) return false;
            SDL_SetRenderDrawBlendMode(renderer_, bm);
            SDL_SetRenderDrawColor(renderer_, q.color.r, q.color.g, q.color.b, q.color.a);
            SDL_RenderFillRectF(renderer_, &r);
            return true;
        }
        if (canvasFor(f, false, canvas) && paintAffine(q, nullptr, nullptr, q.color.r, q.color.g, q.color.b,
                                                       q.color.a, int(mode), canvas, f))
            return true;
        if (!sdl) return false;
        SDL_SetRenderDrawBlendMode(renderer_, bm);
        SDL_SetRenderDrawColor(renderer_, q.color.r, q.color.g, q.color.b, q.color.a);
        SDL_Vertex vs[4];
        for (int i = 0; i < 4; ++i)
            vs[i] = {px(q.v[i]), SDL_Color{q.color.r, q.color.g, q.color.b, q.color.a}, {0, 0}};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, nullptr, vs, 4, idx, 6);
        return true;
    }

    if (t->cpu && copyPremultiplied(q, f, *t)) return true;
    bool premulSource = false;
    SDL_Texture* src = sourceFor(*t, premulSource);
    reclipTarget();
    // An opaque picture at full opacity blends as a plain copy (a row copy on the software screen).
    if (mode == Mode::Normal && t->opaque && q.color.a == 255 && !premulSource) mode = Mode::Opaque;
    SDL_BlendMode bm;
    switch (mode) {
    case Mode::Add: bm = SDL_BLENDMODE_ADD; break;
    case Mode::Opaque: bm = SDL_BLENDMODE_NONE; break;
    case Mode::Multiply: bm = SDL_BLENDMODE_MOD; break;
    case Mode::Erase: bm = eraseBlend_; break;
    default: bm = premulSource ? premulBlend_ : SDL_BLENDMODE_BLEND; break;
    }
    Uint8 r = q.color.r, g = q.color.g, b = q.color.b, a = q.color.a;
    if (premulSource && mode == Mode::Normal) {
        // Premultiplied pixels: the tint's alpha scales colour too.
        r = Uint8(r * a / 255);
        g = Uint8(g * a / 255);
        b = Uint8(b * a / 255);
    }
    // (SDL's state is set only for what SDL draws.)
    auto setState = [&](SDL_Texture* tex) {
        SDL_SetTextureBlendMode(tex, bm);
        SDL_SetTextureColorMod(tex, r, g, b);
        SDL_SetTextureAlphaMod(tex, a);
    };
    const bool ownCopy = !premulSource && canvasFor(f, true, canvas);

    const engine::DrawVertex* v = q.v;
    // Copy path: an axis-aligned quad whose texture corners are an upright rectangle.
    const bool uvUpright = v[0].u == v[3].u && v[1].u == v[2].u && v[0].v == v[1].v && v[3].v == v[2].v;
    // SDL's scaled blit gives up on a destination far larger than any screen (a sprite
    // scaled a million times draws nothing); such a quad takes the general path, which clips.
    const engine::DrawBounds reach = q.bounds();
    const bool withinCopyReach = std::fabs(reach.minX * f.scaleX) <= kCopyReach &&
                                 std::fabs(reach.maxX * f.scaleX) <= kCopyReach &&
                                 std::fabs((f.heightPoints - reach.minY) * f.scaleY) <= kCopyReach &&
                                 std::fabs((f.heightPoints - reach.maxY) * f.scaleY) <= kCopyReach;
    if (q.axisAligned && uvUpright && withinCopyReach) {
        const float u0 = std::min(v[0].u, v[1].u), u1 = std::max(v[0].u, v[1].u);
        const float t0 = std::min(v[3].v, v[0].v), t1 = std::max(v[3].v, v[0].v);
        const bool uvFlipX = v[0].u > v[1].u;
        const bool uvFlipY = v[3].v > v[0].v; // top edge sampling below the bottom one
        const bool posFlipX = v[1].x < v[0].x;
        const bool posFlipY = v[3].y < v[0].y;
        engine::DrawBounds bd = q.bounds();
        SDL_Rect sr{engine::saturatingRound(u0), engine::saturatingRound(t0),
                    engine::saturatingRound(u1 - u0), engine::saturatingRound(t1 - t0)};
        const SDL_FRect dr = meetingEdges({bd.minX * f.scaleX, (f.heightPoints - bd.maxY) * f.scaleY,
                                           (bd.maxX - bd.minX) * f.scaleX, (bd.maxY - bd.minY) * f.scaleY});
        int flip = SDL_FLIP_NONE;
        if (uvFlipX != posFlipX) flip |= SDL_FLIP_HORIZONTAL;
        if (uvFlipY != posFlipY) flip |= SDL_FLIP_VERTICAL;
        if (flip == SDL_FLIP_NONE && !t->target)
            if (SDL_Texture* scaled =
                    scaledCopy(*t, q.texture, sr, engine::saturatingInt(dr.w), engine::saturatingInt(dr.h))) {
                reclipTarget();
                // The software renderer truncates the destination rectangle as well.
                const SDL_Rect d{engine::saturatingInt(dr.x), engine::saturatingInt(dr.y),
                                 engine::saturatingInt(dr.w), engine::saturatingInt(dr.h)};
                if (ownCopy && blitTo(canvas, scaled, SDL_Rect{0, 0, d.w, d.h}, d, int(mode), r, g, b, a))
                    return true;
                if (!sdl) return false;
                setState(scaled);
                SDL_RenderCopy(renderer_, scaled, nullptr, &d);
                return true;
            }
        SDL_Rect msr, md;
        int mflip = 0;
        if (flip != SDL_FLIP_NONE && ownCopy && mirroredCopy(q, f, msr, md, mflip))
            if (SDL_Texture* mirrored = mirroredTexels(*t, q.texture, msr, mflip, md.w, md.h)) {
                reclipTarget();
                if (blitTo(canvas, mirrored, SDL_Rect{0, 0, md.w, md.h}, md, int(mode), r, g, b, a))
                    return true;
            }
        if (flip == SDL_FLIP_NONE && ownCopy) {
            // SDL truncates the destination's corner and size: where the size is then the
            // source's, it blits 1:1.
            const SDL_Rect d{engine::saturatingInt(dr.x), engine::saturatingInt(dr.y),
                             engine::saturatingInt(dr.w), engine::saturatingInt(dr.h)};
            if (d.w == sr.w && d.h == sr.h && blitTo(canvas, src, sr, d, int(mode), r, g, b, a)) return true;
        }
        if (!sdl) return false;
        setState(src);
        if (flip == SDL_FLIP_NONE && outputScaled_) {
            // The full screen's scale applies to the unrounded rectangle (see meetingEdges).
            SDL_RenderCopyF(renderer_, src, &sr, &dr);
        } else if (flip == SDL_FLIP_NONE) {
            // In whole pixels, as SDL would place it: the redraw planner keys a copy by these.
            const SDL_Rect d{engine::saturatingInt(dr.x), engine::saturatingInt(dr.y),
                             engine::saturatingInt(dr.w), engine::saturatingInt(dr.h)};
            SDL_RenderCopy(renderer_, src, &sr, &d);
        } else {
            SDL_RenderCopyExF(renderer_, src, &sr, &dr, 0.0, nullptr, SDL_RendererFlip(flip));
        }
        return true;
    }
    if (!premulSource && canvasFor(f, false, canvas) &&
        paintAffine(q, t, src, r, g, b, a, int(mode), canvas, f))
        return true;
    if (!sdl) return false;
    SDL_Vertex vs[4];
    for (int i = 0; i < 4; ++i) {
        vs[i].position = px(v[i]);
        vs[i].color = SDL_Color{r, g, b, a};
        vs[i].tex_coord = SDL_FPoint{v[i].u / float(t->w), v[i].v / float(t->h)};
    }
    // Vertex colour already carries the tint; reset the texture's own modulation.
    SDL_SetTextureBlendMode(src, bm);
    SDL_SetTextureColorMod(src, 255, 255, 255);
    SDL_SetTextureAlphaMod(src, 255);
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, src, vs, 4, idx, 6);
    return true;
}

bool SdlGraphicsDevice::copyPremultiplied(const DrawCommand& q, const Frame& f, Tex& t)
{
    // The sprite of a CPU target copied 1:1 and untinted onto the screen takes the target's
    // premultiplied pixels, made straight as they are blended, rather than its straight
    // copy refreshed first (a pass over the redrawn part more; the copy is refreshed when
    // something else needs it). The same geometry as the copy path's below.
    const engine::DrawVertex* v = q.v;
    if (f.target || t.opaque || outputScaled_ || !q.axisAligned || classify(q.blend) != Mode::Normal ||
        !(q.color == engine::DrawColor{255, 255, 255, 255}) || v[0].u > v[1].u || v[3].v > v[0].v ||
        v[1].x < v[0].x || v[3].y < v[0].y ||
        !(v[0].u == v[3].u && v[1].u == v[2].u && v[0].v == v[1].v && v[3].v == v[2].v))
        return false;
    const engine::DrawBounds bd = q.bounds();
    for (float c : {bd.minX * f.scaleX, bd.maxX * f.scaleX, (f.heightPoints - bd.minY) * f.scaleY,
                    (f.heightPoints - bd.maxY) * f.scaleY})
        if (!(std::fabs(c) <= kCopyReach)) return false;
    const SDL_Rect sr{engine::saturatingRound(v[0].u), engine::saturatingRound(v[3].v),
                      engine::saturatingRound(v[1].u - v[0].u), engine::saturatingRound(v[0].v - v[3].v)};
    const SDL_Rect d{engine::saturatingInt(bd.minX * f.scaleX),
                     engine::saturatingInt((f.heightPoints - bd.maxY) * f.scaleY),
                     engine::saturatingInt((bd.maxX - bd.minX) * f.scaleX),
                     engine::saturatingInt((bd.maxY - bd.minY) * f.scaleY)};
    Canvas canvas;
    if (d.w != sr.w || d.h != sr.h || !canvasFor(f, true, canvas)) return false;
    using Blit = ScreenBlitter;
    const Blit::Texels texels{t.pixels.data(), t.w, t.w, t.h, false};
    if (!Blit::copy({canvas.pixels, canvas.pitchWords, canvas.width, canvas.height, canvas.hasAlpha},
                    {canvas.clip.x, canvas.clip.y, canvas.clip.w, canvas.clip.h}, texels,
                    {sr.x, sr.y, sr.w, sr.h}, d.x, d.y, 0xFFFFFFFFu, Blit::Blend::Premultiplied))
        return false;
    if (recording_) {
        recording_->kind = OwnDraw::Kind::Copy;
        recording_->blend = int(Blit::Blend::Premultiplied);
        recording_->texels = texels.pixels;
        recording_->pitchWords = texels.pitchWords;
        recording_->texW = t.w;
        recording_->texH = t.h;
        recording_->from = sr;
        recording_->to = d;
        recording_->uniform = false;
        recording_->colour = 0xFFFFFFFFu;
    }
    return true;
}

SDL_FRect SdlGraphicsDevice::meetingEdges(SDL_FRect dr) const
{
    // The software renderer scales a copy's corner and its size and truncates each apart,
    // so two quads that meet (the slices of a frame) could leave a pixel's gap between
    // them on the full screen. The size is set so its far edge truncates to where the
    // neighbour's corner does.
    if (!outputScaled_) return dr;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    if (!(sx > 0) || !(sy > 0)) return dr;
    dr.w = (std::floor((dr.x + dr.w) * sx) - std::floor(dr.x * sx) + 0.5f) / sx;
    dr.h = (std::floor((dr.y + dr.h) * sy) - std::floor(dr.y * sy) + 0.5f) / sy;
    return dr;
}

bool SdlGraphicsDevice::blitTo(const Canvas& c, SDL_Texture* src, const SDL_Rect& sr, const SDL_Rect& d,
                               int blendMode, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    const Mode mode = Mode(blendMode);
    if (mode == Mode::Erase) return false;
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(src, nullptr, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    void* pixels = nullptr;
    int pitch = 0;
    // (Locking a software texture only hands out its pixels.)
    if (SDL_LockTexture(src, nullptr, &pixels, &pitch) != 0) return false;
    using Blit = ScreenBlitter;
    const Blit::Pixels target{c.pixels, c.pitchWords, c.width, c.height, c.hasAlpha};
    const Blit::Texels texels{static_cast<const std::uint32_t*>(pixels), pitch / 4, w, h,
                              uniformTexels_.count(src) > 0};
    const Blit::Blend blend = mode == Mode::Add        ? Blit::Blend::Add
                              : mode == Mode::Multiply ? Blit::Blend::Multiply
                              : mode == Mode::Opaque   ? Blit::Blend::Opaque
                                                       : Blit::Blend::Normal;
    const std::uint32_t tint = SDL_MapRGBA(texPixelFormat_, r, g, b, a);
    const bool done = Blit::copy(target, {c.clip.x, c.clip.y, c.clip.w, c.clip.h}, texels,
                                 {sr.x, sr.y, sr.w, sr.h}, d.x, d.y, tint, blend);
    SDL_UnlockTexture(src);
    if (done && recording_) {
        // (A software texture's pixels stay where locking found them.)
        recording_->kind = OwnDraw::Kind::Copy;
        recording_->blend = int(blend);
        recording_->texels = texels.pixels;
        recording_->pitchWords = texels.pitchWords;
        recording_->texW = w;
        recording_->texH = h;
        recording_->from = sr;
        recording_->to = d;
        recording_->uniform = texels.uniform;
        recording_->colour = tint;
    }
    return done;
}

bool SdlGraphicsDevice::fillOnScreen(const SDL_Rect& d, int blendMode, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    Canvas c;
    return canvasFor(Frame{}, true, c) && fillTo(c, d, blendMode, r, g, b, a);
}

bool SdlGraphicsDevice::fillTo(const Canvas& c, const SDL_Rect& d, int blendMode, Uint8 r, Uint8 g, Uint8 b,
                               Uint8 a)
{
    const Mode mode = Mode(blendMode);
    if (mode == Mode::Erase) return false;
    using Blit = ScreenBlitter;
    const Blit::Pixels target{c.pixels, c.pitchWords, c.width, c.height, c.hasAlpha};
    const Blit::Rect clip{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
    if (mode == Mode::Opaque) {
        const std::uint32_t value = SDL_MapRGBA(c.format, r, g, b, a);
        Blit::fill(target, {d.x, d.y, d.w, d.h}, clip, value);
        if (recording_) {
            recording_->kind = OwnDraw::Kind::Fill;
            recording_->to = d;
            recording_->colour = value;
        }
        return true;
    }
    const std::uint32_t colour = SDL_MapRGBA(texPixelFormat_, r, g, b, a);
    const Blit::Blend blend = mode == Mode::Add
                                  ? Blit::Blend::Add
                                  : (mode == Mode::Multiply ? Blit::Blend::Multiply : Blit::Blend::Normal);
    Blit::blendFill(target, {d.x, d.y, d.w, d.h}, clip, colour, blend);
    if (recording_) {
        recording_->kind = OwnDraw::Kind::BlendFill;
        recording_->blend = int(blend);
        recording_->to = d;
        recording_->colour = colour;
    }
    return true;
}

bool SdlGraphicsDevice::paintAffine(const DrawCommand& q, Tex* t, SDL_Texture* src, Uint8 r, Uint8 g, Uint8 b,
                                    Uint8 a, int blendMode, const Canvas& canvas, const Frame& f)
{
    using Painter = AffineQuadPainter;
    const Mode mode = Mode(blendMode);
    if (mode == Mode::Erase || q.alphaOnly) return false;
    Painter::Texels texels;
    void* pixels = nullptr;
    int pitch = 0;
    if (t) {
        int access = 0;
        if (SDL_QueryTexture(src, nullptr, &access, nullptr, nullptr) != 0 ||
            access != SDL_TEXTUREACCESS_STREAMING)
            return false;
    }
    if (t) {
        // (Locking a software texture only hands out its pixels.)
        if (SDL_LockTexture(src, nullptr, &pixels, &pitch) != 0) return false;
        texels.pixels = static_cast<const std::uint32_t*>(pixels);
        texels.pitchWords = pitch / 4;
        texels.width = t->w;
        texels.height = t->h;
    }
    const float sx = f.target ? f.scaleX : float(screenW_) / std::max(1.0f, screenPointWidth_);
    const float sy = f.target ? f.scaleY : float(screenH_) / std::max(1.0f, screenPointsH_);
    const float heightPoints = f.target ? f.heightPoints : screenPointsH_;
    Painter::Corner c[4];
    for (int i = 0; i < 4; ++i) c[i] = {q.v[i].x * sx, (heightPoints - q.v[i].y) * sy, q.v[i].u, q.v[i].v};
    if (t && texels.pixels) {
        // A frame of a big atlas is painted from a packed copy of its texels: a turned
        // frame walks the atlas across its rows, each one a page of its own, and the
        // misses cost more than the painting. The copy is kept while the texture holds.
        float umin = c[0].u, umax = c[0].u, vmin = c[0].v, vmax = c[0].v;
        for (int i = 1; i < 4; ++i) {
            umin = std::min(umin, c[i].u);
            umax = std::max(umax, c[i].u);
            vmin = std::min(vmin, c[i].v);
            vmax = std::max(vmax, c[i].v);
        }
        // The frame's texels as the painter finds them (it clamps samples inside them).
        const int tx0 = std::clamp(int(std::lround(umin)), 0, t->w - 1);
        const int ty0 = std::clamp(int(std::lround(vmin)), 0, t->h - 1);
        const int tx1 = std::clamp(int(std::lround(umax)) - 1, tx0, t->w - 1);
        const int ty1 = std::clamp(int(std::lround(vmax)) - 1, ty0, t->h - 1);
        const int fw = tx1 - tx0 + 1, fh = ty1 - ty0 + 1;
        // Keeps a frame's texels (its packed copy, or none for the texture's own) with its
        // rows' first and last columns that are not clear.
        auto keep = [&](const PackedKey& key, PackedFrame frame, const std::uint32_t* px, int pitchWords,
                        int w, int h) {
            const long words = long(frame.texels.size()) + 2l * h;
            if (packedWords_ + words > kPackedBudgetWords) {
                retiredPacked_.push_back(std::move(packed_));
                packed_.clear();
                packedWords_ = 0;
            }
            if (!frame.texels.empty()) px = frame.texels.data();
            frame.rowFirst.assign(std::size_t(h), w);
            frame.rowLast.assign(std::size_t(h), -1);
            for (int y = 0; y < h; ++y) {
                const std::uint32_t* row = px + std::size_t(y) * std::size_t(pitchWords);
                for (int x = 0; x < w; ++x)
                    if (row[x] >> 24) {
                        frame.rowFirst[std::size_t(y)] = std::min(frame.rowFirst[std::size_t(y)], x);
                        frame.rowLast[std::size_t(y)] = x;
                    }
            }
            packedWords_ += words;
            return packed_.emplace(key, std::move(frame)).first;
        };
        if (texels.pitchWords >= 2 * fw && long(fw) * fh <= kMaxPackedFrame) {
            const PackedKey key{q.texture, t->version, tx0, ty0, fw, fh};
            auto it = packed_.find(key);
            if (it == packed_.end()) {
                PackedFrame copy;
                copy.texels.resize(std::size_t(fw) * fh);
                for (int y = 0; y < fh; ++y)
                    std::memcpy(copy.texels.data() + std::size_t(y) * fw,
                                texels.pixels + std::size_t(ty0 + y) * texels.pitchWords + tx0,
                                std::size_t(fw) * 4);
                it = keep(key, std::move(copy), nullptr, fw, fw, fh);
            }
            texels.pixels = it->second.texels.data();
            texels.rowFirst = it->second.rowFirst.data();
            texels.rowLast = it->second.rowLast.data();
            texels.pitchWords = fw;
            texels.width = fw;
            texels.height = fh;
            for (Painter::Corner& corner : c) {
                corner.u -= float(tx0);
                corner.v -= float(ty0);
            }
        } else if (!t->target) {
            // A picture of its own (a light turning behind a dialog) is painted from its
            // texels as they are, with its rows' bounds kept beside them (its pixels stay
            // as they are while its version does).
            const PackedKey key{q.texture, t->version, 0, 0, t->w, t->h};
            auto it = packed_.find(key);
            if (it == packed_.end())
                it = keep(key, PackedFrame{}, texels.pixels, texels.pitchWords, t->w, t->h);
            texels.rowFirst = it->second.rowFirst.data();
            texels.rowLast = it->second.rowLast.data();
        }
    }
    const Painter::Pixels target{canvas.pixels, canvas.pitchWords, canvas.width, canvas.height};
    const Painter::Clip clip{canvas.clip.x, canvas.clip.y, canvas.clip.x + canvas.clip.w,
                             canvas.clip.y + canvas.clip.h};
    const Painter::Blend blend = mode == Mode::Add        ? Painter::Blend::Add
                                 : mode == Mode::Multiply ? Painter::Blend::Multiply
                                 : mode == Mode::Opaque   ? Painter::Blend::Opaque
                                                          : Painter::Blend::Normal;
    const std::uint32_t tint = SDL_MapRGBA(texPixelFormat_, r, g, b, a);
    const bool painted = Painter::paint(target, clip, texels, c, tint, blend);
    if (t) SDL_UnlockTexture(src);
    if (painted && recording_) {
        recording_->kind = OwnDraw::Kind::Paint;
        recording_->blend = int(blend);
        recording_->texels = texels.pixels;
        recording_->pitchWords = texels.pitchWords;
        recording_->texW = texels.width;
        recording_->texH = texels.height;
        recording_->rowFirst = texels.rowFirst;
        recording_->rowLast = texels.rowLast;
        std::copy(c, c + 4, recording_->corners);
        recording_->colour = tint;
    }
    return painted;
}

SDL_Texture* SdlGraphicsDevice::keepStretched(const ScaledKey& key, SDL_Texture* tex,
                                              const std::vector<std::uint32_t>& px, int w, int h)
{
    SDL_UpdateTexture(tex, nullptr, px.data(), w * 4);
    cachedPixels_ += long(w) * h;
    scaled_.emplace(key, tex);
    if (std::all_of(px.begin(), px.end(), [&](std::uint32_t p) { return p == px.front(); }))
        uniformTexels_.insert(tex);
    return tex;
}

SDL_Texture* SdlGraphicsDevice::scaledCopy(Tex& t, TextureId id, const SDL_Rect& src, int w, int h)
{
    // Up to a screen-wide bar; the cache as a whole is kept to a few megabytes (a sprite
    // whose scale is animated makes a new entry each frame). Not on the full screen, whose
    // scale stretches every copy again (and would part quads that meet).
    if (!software_ || !scaledCache_ || outputScaled_ || w <= 0 || h <= 0 || (w == src.w && h == src.h) ||
        long(w) * h > kMaxBigCachedPixels)
        return nullptr;
    const ScaledKey key{id, t.version, src.x, src.y, src.w, src.h, w, h};
    if (auto it = scaled_.find(key); it != scaled_.end()) return it->second;
    // A larger copy (a panel, a page) is cached when it was asked for at this size in the
    // last frame as well: a sprite whose scale is animated never is.
    if (long(w) * h > kMaxCachedPixels) {
        if (bigAsked_.size() < 64) bigAsked_.insert(key);
        if (!bigAskedBefore_.count(key)) return nullptr;
    }
    if (scaled_.size() >= 1024 || cachedPixels_ + long(w) * h > kCacheBudgetPixels) {
        for (auto& [k, tex] : scaled_) retiredTextures_.push_back(tex);
        scaled_.clear();
        cachedPixels_ = 0;
    }
    SDL_Texture* stretched = newTexture(SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Texture* tex = stretched ? newTexture(SDL_TEXTUREACCESS_STATIC, w, h) : nullptr;
    if (!tex) {
        if (stretched) SDL_DestroyTexture(stretched);
        return nullptr;
    }
    // The same stretch the renderer applies before blending a scaled copy, done once; kept
    // in a streaming texture, whose pixels the screen's own copies read.
    SDL_Texture* old = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, stretched);
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t.tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(t.tex, 255);
    SDL_RenderCopy(renderer_, t.tex, &src, nullptr);
    std::vector<std::uint32_t> px(std::size_t(w) * std::size_t(h));
    const SDL_Rect area{0, 0, w, h};
    const bool read = SDL_RenderReadPixels(renderer_, &area, texFormat_, px.data(), w * 4) == 0;
    SDL_SetRenderTarget(renderer_, old);
    SDL_DestroyTexture(stretched);
    if (!read) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    return keepStretched(key, tex, px, w, h);
}

bool SdlGraphicsDevice::mirroredCopy(const DrawCommand& q, const Frame& f, SDL_Rect& sr, SDL_Rect& d,
                                     int& flip)
{
    Tex* t = q.texture ? find(q.texture) : nullptr;
    const engine::DrawVertex* v = q.v;
    if (!software_ || !scaledCache_ || !ownBlits_ || outputScaled_ || !t || t->target || !q.axisAligned ||
        q.alphaOnly || q.color != engine::DrawColor{255, 255, 255, 255} ||
        classify(q.blend) != Mode::Normal ||
        !(v[0].u == v[3].u && v[1].u == v[2].u && v[0].v == v[1].v && v[3].v == v[2].v))
        return false;
    flip = 0;
    if ((v[0].u > v[1].u) != (v[1].x < v[0].x)) flip |= SDL_FLIP_HORIZONTAL;
    if ((v[3].v > v[0].v) != (v[3].y < v[0].y)) flip |= SDL_FLIP_VERTICAL;
    if (flip == 0) return false;
    const float u0 = std::min(v[0].u, v[1].u), u1 = std::max(v[0].u, v[1].u);
    const float t0 = std::min(v[3].v, v[0].v), t1 = std::max(v[3].v, v[0].v);
    sr = {engine::saturatingRound(u0), engine::saturatingRound(t0), engine::saturatingRound(u1 - u0),
          engine::saturatingRound(t1 - t0)};
    const engine::DrawBounds b = q.bounds();
    const float x = b.minX * f.scaleX, y = (f.heightPoints - b.maxY) * f.scaleY;
    const float w = (b.maxX - b.minX) * f.scaleX, h = (b.maxY - b.minY) * f.scaleY;
    // At a corner SDL truncates as the plain copies' (a whole number where it is below
    // zero), well on the screen's scale. SDL stretches a scaled one to its truncated size
    // in ARGB before it mirrors it, and so do the cached texels where the textures are ARGB
    // (from another layout SDL's stretch samples apart from the cache's).
    if (sr.w <= 0 || sr.h <= 0 || sr.x < 0 || sr.y < 0 || sr.x + sr.w > t->w || sr.y + sr.h > t->h ||
        !(w >= 1.0f && h >= 1.0f && w <= 4096.0f && h <= 4096.0f) ||
        !(std::fabs(x) <= 16384.0f && std::fabs(y) <= 16384.0f) || (x < 0 && x != std::floor(x)) ||
        (y < 0 && y != std::floor(y)))
        return false;
    d = {int(x), int(y), int(w), int(h)};
    return (d.w == sr.w && d.h == sr.h) ||
           (texFormat_ == SDL_PIXELFORMAT_ARGB8888 && long(d.w) * d.h <= kMaxCachedPixels);
}

SDL_Texture* SdlGraphicsDevice::mirroredTexels(Tex& t, TextureId id, const SDL_Rect& src, int flip, int w,
                                               int h)
{
    // (Keyed apart from the stretched copies by a size below zero; a stretched one by its
    // size as well.)
    const bool stretched = w != src.w || h != src.h;
    const ScaledKey key{
        id, t.version, src.x, src.y, src.w, src.h, stretched ? -(flip + 4 * w) : -flip, stretched ? h : 0};
    if (auto it = scaled_.find(key); it != scaled_.end()) return it->second;
    if (long(w) * h > kMaxCachedPixels) return nullptr;
    // A stretched copy is mirrored from the stretched texels, as SDL mirrors its stretch.
    SDL_Texture* from = stretched ? scaledCopy(t, id, src, w, h) : t.tex;
    if (!from) return nullptr;
    const SDL_Rect part = stretched ? SDL_Rect{0, 0, w, h} : src;
    if (scaled_.size() >= 1024 || cachedPixels_ + long(w) * h > kCacheBudgetPixels) {
        // (A stretched copy retired here stays until the frame is done.)
        for (auto& [k, tex] : scaled_) retiredTextures_.push_back(tex);
        scaled_.clear();
        cachedPixels_ = 0;
    }
    int access = 0;
    void* in = nullptr;
    int pitch = 0;
    if (SDL_QueryTexture(from, nullptr, &access, nullptr, nullptr) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return nullptr;
    SDL_Texture* tex = newTexture(SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) return nullptr;
    if (SDL_LockTexture(from, nullptr, &in, &pitch) != 0) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    std::vector<std::uint32_t> px(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const int row0 = part.y + ((flip & SDL_FLIP_VERTICAL) ? h - 1 - y : y);
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(in) +
                                                                 std::size_t(row0) * std::size_t(pitch)) +
                          part.x;
        std::uint32_t* out = px.data() + std::size_t(y) * std::size_t(w);
        if (flip & SDL_FLIP_HORIZONTAL) std::reverse_copy(row, row + w, out);
        else std::copy(row, row + w, out);
    }
    SDL_UnlockTexture(from);
    return keepStretched(key, tex, px, w, h);
}

void SdlGraphicsDevice::eraseCpu(const DrawCommand& q, const Frame& f)
{
    // Draw the quad's coverage alone into a scratch target, then multiply the current
    // target by (1 - coverage alpha) on the CPU: only within the region a target's partial
    // redraw is drawing, and within the quad.
    Tex* cur = find(f.target);
    int w = cur ? cur->w : screenW_, h = cur ? cur->h : screenH_;
    SDL_Texture* curTex = cur && !cur->cpu ? cur->tex : nullptr;
    const engine::DrawBounds b = q.bounds();
    SDL_Rect part{std::max(0, engine::saturatingFloor(double(b.minX) * f.scaleX) - 1),
                  std::max(0, engine::saturatingFloor((double(f.heightPoints) - b.maxY) * f.scaleY) - 1), 0,
                  0};
    part.w = std::min(w, engine::saturatingCeil(double(b.maxX) * f.scaleX) + 1) - part.x;
    part.h = std::min(h, engine::saturatingCeil((double(f.heightPoints) - b.minY) * f.scaleY) + 1) - part.y;
    if (cur && !targetClip_.empty()) {
        const engine::PixelRect c =
            engine::PixelRect{part.x, part.y, part.x + part.w, part.y + part.h}.cut(targetClip_);
        part = {c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
    }
    if (part.w <= 0 || part.h <= 0) return;
    // The quad's coverage of the whole target, drawn once while the quad and its texture
    // hold (a mask cuts the same window every frame).
    Tex* mt = q.texture ? find(q.texture) : nullptr;
    engine::WordHash key;
    for (std::uint64_t v : {std::uint64_t(q.texture), std::uint64_t(mt ? mt->version : 0u), std::uint64_t(w),
                            std::uint64_t(h), std::uint64_t(q.solid)})
        key.add(v);
    for (const auto& v : q.v) {
        key.add(v.x);
        key.add(v.y);
        key.add(v.u);
        key.add(v.v);
    }
    for (float v : {f.scaleX, f.scaleY, f.heightPoints}) key.add(v);
    key.add(q.color.a);
    std::vector<Uint8>& coverage = eraseCoverage_[key.h];
    if (coverage.empty()) {
        if (eraseCoverage_.size() > 8) {
            eraseCoverage_.clear();
            eraseCpu(q, f);
            return;
        }
        SDL_Texture* scratch = newTexture(SDL_TEXTUREACCESS_TARGET, w, h);
        if (!scratch) return;
        SDL_SetRenderTarget(renderer_, scratch);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        DrawCommand cover = q;
        cover.blend = BlendFunc::normal();
        cover.alphaOnly = false;
        Frame sf = f;
        sf.target = 0;
        const engine::PixelRect clip = targetClip_;
        targetClip_ = {}; // (the whole coverage)
        drawQuad(cover, sf);
        targetClip_ = clip;
        std::vector<Uint8> px;
        const bool read = readTarget(scratch, w, h, px);
        SDL_DestroyTexture(scratch);
        SDL_SetRenderTarget(renderer_, curTex);
        reclipTarget();
        if (!read) {
            eraseCoverage_.erase(key.h);
            return;
        }
        coverage.resize(std::size_t(w) * std::size_t(h));
        for (std::size_t i = 0; i < coverage.size(); ++i) coverage[i] = px[i * 4 + 3];
    }
    if (cur && cur->cpu) {
        // (Every channel alike, so the layout does not matter.)
        for (int y = 0; y < part.h; ++y)
            ScreenBlitter::eraseRow(cur->pixels.data() + std::size_t(part.y + y) * std::size_t(w) + part.x,
                                    coverage.data() + std::size_t(part.y + y) * std::size_t(w) + part.x,
                                    part.w);
        // (Within a region being redrawn, the region itself is marked stale once it is drawn:
        // a part of its own would have its pixels made straight once more.)
        if (targetClip_.empty()) {
            cur->displayStale = cur->displayStale.united({part.x, part.y, part.x + part.w, part.y + part.h});
            cur->staleParts.push_back({part.x, part.y, part.x + part.w, part.y + part.h});
        }
        return;
    }
    std::vector<Uint8> dst;
    if (!readTarget(curTex, w, h, dst, &part)) return;
    for (int y = 0; y < part.h; ++y)
        for (int x = 0; x < part.w; ++x) {
            const unsigned keep =
                255u - coverage[std::size_t(part.y + y) * std::size_t(w) + std::size_t(part.x + x)];
            if (keep == 255u) continue;
            Uint8* p = &dst[(std::size_t(y) * std::size_t(part.w) + std::size_t(x)) * 4];
            for (int c = 0; c < 4; ++c) p[c] = Uint8((p[c] * keep + 127) / 255);
        }
    if (curTex) {
        // The target's pixels are premultiplied; rewrite them as they are.
        uploadRgba(curTex, dst.data(), part.w, part.h, &part);
        cur->displayStale = cur->displayStale.united({part.x, part.y, part.x + part.w, part.y + part.h});
    }
}

} // namespace platform
