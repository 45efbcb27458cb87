#include "platform/sdl/SdlGraphicsDevice.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/SaturatingInt.h"
#include "engine/render/WordHash.h"
#include "platform/sdl/AffineQuadPainter.h"
#include "platform/sdl/ImageFile.h"
#include "platform/sdl/ScreenBlitter.h"

namespace platform {

using engine::BlendFactor;
using engine::BlendFunc;
using engine::DrawCommand;
using engine::Image;
using engine::TextureId;

namespace {

bool ttfReady()
{
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        engine::log("SdlGraphicsDevice: TTF_Init failed: %s", TTF_GetError());
        return false;
    }();
    return ok;
}

enum class Mode { Normal, Add, Multiply, Opaque, Erase };

Mode classify(BlendFunc b)
{
    if (b.dst == BlendFactor::One) return Mode::Add;
    if (b.src == BlendFactor::Zero && b.dst == BlendFactor::OneMinusSrcAlpha) return Mode::Erase;
    if ((b.src == BlendFactor::DstColor && b.dst == BlendFactor::Zero) ||
        (b.src == BlendFactor::Zero && b.dst == BlendFactor::SrcColor))
        return Mode::Multiply;
    if (b.src == BlendFactor::One && b.dst == BlendFactor::Zero) return Mode::Opaque;
    return Mode::Normal;
}

// An unturned, unflipped copy of an upright texture rectangle, placed where the software
// renderer places it: in whole pixels, the float destination truncated. Its pixels are
// decided by these rectangles alone, so a quad that moved less than a pixel draws the same.
// False for any other quad (turned, flipped, skewed texture corners, or beyond the reach
// of SDL's blit).
bool plainCopy(const DrawCommand& q, float scaleX, float scaleY, float heightPoints, SDL_Rect& src,
               SDL_Rect& dst)
{
    // SDL's scaled blit gives up on a destination far larger than any screen (a sprite
    // scaled a million times draws nothing); such a quad takes the general path, which clips.
    constexpr float kCopyReach = 65536.0f;
    const engine::DrawVertex* v = q.v;
    if (!q.axisAligned || !(v[0].u == v[3].u && v[1].u == v[2].u && v[0].v == v[1].v && v[3].v == v[2].v))
        return false;
    const engine::DrawBounds b = q.bounds();
    const SDL_FRect d{b.minX * scaleX, (heightPoints - b.maxY) * scaleY, (b.maxX - b.minX) * scaleX,
                      (b.maxY - b.minY) * scaleY};
    if (!(std::fabs(d.x) <= kCopyReach && std::fabs(b.maxX * scaleX) <= kCopyReach &&
          std::fabs(d.y) <= kCopyReach && std::fabs((heightPoints - b.minY) * scaleY) <= kCopyReach))
        return false;
    const bool uvFlipX = v[0].u > v[1].u;
    const bool uvFlipY = v[3].v > v[0].v; // top edge sampling below the bottom one
    if (uvFlipX != (v[1].x < v[0].x) || uvFlipY != (v[3].y < v[0].y)) return false;
    const float u0 = std::min(v[0].u, v[1].u), u1 = std::max(v[0].u, v[1].u);
    const float t0 = std::min(v[3].v, v[0].v), t1 = std::max(v[3].v, v[0].v);
    src = {engine::saturatingRound(u0), engine::saturatingRound(t0), engine::saturatingRound(u1 - u0),
           engine::saturatingRound(t1 - t0)};
    dst = {int(d.x), int(d.y), int(d.w), int(d.h)};
    return true;
}

// A quad at zero opacity whose blend keeps what lies under it draws nothing (an invisible
// panel laid over the screen to catch touches, a sprite faded out).
bool drawsNothing(const DrawCommand& q)
{
    const Mode mode = classify(q.blend);
    return q.color.a == 0 && !q.alphaOnly &&
           (mode == Mode::Normal || mode == Mode::Add || mode == Mode::Erase);
}

// A channel's byte by a second byte, looked up: a target's pixels are rewritten by these
// once per pixel redrawn, where a division each would cost more than the drawing.
using ByteTable = std::array<std::array<Uint8, 256>, 256>;

// [k][c]: channel c scaled by k / 255, rounded (the CPU erase's keep).
const ByteTable& scaledBy()
{
    static const ByteTable table = [] {
        ByteTable t{};
        for (unsigned k = 0; k < 256; ++k)
            for (unsigned c = 0; c < 256; ++c) t[k][c] = Uint8((c * k + 127) / 255);
        return t;
    }();
    return table;
}

// A clear as the opaque fill of the whole w x h (points) it clears, so planning and
// drawing treat it as any other quad.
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

} // namespace

SdlGraphicsDevice::SdlGraphicsDevice(SDL_Renderer* renderer, SDL_Surface* surface, float widthPoints,
                                     float heightPoints)
    : renderer_(renderer)
    , surface_(surface)
{
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    rendererName_ = info.name ? info.name : "?";
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || rendererName_ == "software";
    premulBlend_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    eraseBlend_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                             SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                             SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (!software_) {
        // Probe: the renderer says whether it takes a custom mode when one is set.
        SDL_Texture* probe =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        probedCustomBlend_ = probe && SDL_SetTextureBlendMode(probe, eraseBlend_) == 0 &&
                             SDL_SetTextureBlendMode(probe, premulBlend_) == 0;
        if (probe) SDL_DestroyTexture(probe);
    }
    customBlend_ = probedCustomBlend_;
    if (software_) {
        if (SDL_Surface* screen = screenSurface(); screen && screen->format->BytesPerPixel == 4) {
            const SDL_PixelFormat* f = screen->format;
            // XRGB and ARGB screens take ARGB textures, XBGR and ABGR screens ABGR ones.
            if (f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u && f->Bmask == 0x000000FFu) {
                texFormat_ = SDL_PIXELFORMAT_ARGB8888;
                ownPainter_ = true;
            } else if (f->Rmask == 0x000000FFu && f->Gmask == 0x0000FF00u && f->Bmask == 0x00FF0000u) {
                ownPainter_ = true;
            }
        }
    }
    painterFits_ = ownPainter_;
    texPixelFormat_ = SDL_AllocFormat(texFormat_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    setScreenSize(widthPoints, heightPoints, w, h);
}

SdlGraphicsDevice::~SdlGraphicsDevice()
{
    deviceGone();
    for (auto& [id, t] : textures_) {
        if (t.tex) SDL_DestroyTexture(t.tex);
        if (t.display) SDL_DestroyTexture(t.display);
    }
    for (auto& [key, tex] : scaled_) SDL_DestroyTexture(tex);
    for (auto& [key, tex] : scratch_) SDL_DestroyTexture(tex);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    SDL_DestroyRenderer(renderer_);
    if (texPixelFormat_) SDL_FreeFormat(texPixelFormat_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlGraphicsDevice::setOutputScaled(bool on)
{
    outputScaled_ = on;
    SDL_RenderSetLogicalSize(renderer_, on ? screenW_ : 0, on ? screenH_ : 0);
    if (!on) {
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    }
    ownPainter_ = painterFits_ && !on;
    invalidate();
}

SDL_Surface* SdlGraphicsDevice::screenSurface()
{
    if (surface_) return surface_;
    SDL_Window* w = SDL_RenderGetWindow(renderer_);
    return w ? SDL_GetWindowSurface(w) : nullptr;
}

SDL_Texture* SdlGraphicsDevice::newTexture(int access, int w, int h)
{
    // On the software renderer a streaming texture's pixels can be read in place, which
    // the painter of turned quads needs.
    if (software_ && access == SDL_TEXTUREACCESS_STATIC) access = SDL_TEXTUREACCESS_STREAMING;
    return SDL_CreateTexture(renderer_, texFormat_, access, w, h);
}

void SdlGraphicsDevice::uploadRgba(SDL_Texture* tex, const Uint8* rgba, int w, int h, const SDL_Rect* at)
{
    if (texFormat_ == SDL_PIXELFORMAT_ABGR8888) {
        SDL_UpdateTexture(tex, at, rgba, w * 4);
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    int access = 0;
    SDL_QueryTexture(tex, nullptr, &access, nullptr, nullptr);
    if (access == SDL_TEXTUREACCESS_STREAMING && SDL_LockTexture(tex, at, &pixels, &pitch) == 0) {
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ABGR8888, rgba, w * 4, texFormat_, pixels, pitch);
        SDL_UnlockTexture(tex);
        return;
    }
    std::vector<Uint8> native(std::size_t(w) * std::size_t(h) * 4);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ABGR8888, rgba, w * 4, texFormat_, native.data(), w * 4);
    SDL_UpdateTexture(tex, at, native.data(), w * 4);
}

std::size_t SdlGraphicsDevice::ScaledKeyHash::operator()(const ScaledKey& k) const
{
    engine::WordHash h;
    for (std::uint32_t v : {k.texture, k.version, std::uint32_t(k.sx), std::uint32_t(k.sy),
                            std::uint32_t(k.sw), std::uint32_t(k.sh), std::uint32_t(k.w), std::uint32_t(k.h)})
        h.add(v);
    return std::size_t(h.h);
}

TextureId SdlGraphicsDevice::store(Tex t)
{
    const TextureId id = nextId_++;
    SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
    textures_.emplace(id, t);
    return id;
}

SdlGraphicsDevice::Tex* SdlGraphicsDevice::find(TextureId id)
{
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
}

bool SdlGraphicsDevice::decodeImage(std::span<const std::uint8_t> bytes, Image& img, std::string& error)
{
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    return takeSurface(loaded, img, error);
}

TextureId SdlGraphicsDevice::createTextureFromFile(std::span<const std::uint8_t> bytes, int& width,
                                                   int& height, std::string& error)
{
    Image img;
    if (!decodeImage(bytes, img, error)) return 0;
    const TextureId id = createTexture(img);
    if (!id) {
        error = SDL_GetError();
        return 0;
    }
    width = img.width;
    height = img.height;
    return id;
}

TextureId SdlGraphicsDevice::createTexture(const Image& image)
{
    if (image.empty()) return 0;
    SDL_Texture* tex = newTexture(SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!tex) return 0;
    Tex t;
    t.tex = tex;
    t.w = image.width;
    t.h = image.height;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    t.mode = SDL_BLENDMODE_BLEND;
    const TextureId id = store(t);
    updateTexture(id, image);
    return id;
}

void SdlGraphicsDevice::updateTexture(TextureId id, const Image& image)
{
    Tex* t = find(id);
    if (!t || image.width != t->w || image.height != t->h) return;
    bool opaque = true;
    for (std::size_t i = 3; i < image.pixels.size() && opaque; i += 4) opaque = image.pixels[i] == 255;
    if (image.premultiplied) {
        // Textures hold straight alpha, which every renderer blends natively.
        Image copy = image;
        engine::unpremultiply(copy);
        uploadRgba(t->tex, copy.pixels.data(), copy.width, copy.height);
    } else {
        uploadRgba(t->tex, image.pixels.data(), image.width, image.height);
    }
    t->displayDirty = true;
    ++t->version;
    ++t->wholeVersion;
    t->opaque = opaque;
}

TextureId SdlGraphicsDevice::createRenderTarget(int w, int h)
{
    if (w <= 0 || h <= 0) return 0;
    if (software_ && cpuTargets_) {
        // Its pixels in memory, cleared; the texture is their straight-alpha copy.
        Tex t;
        t.tex = newTexture(SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t.tex) {
            engine::log("SdlGraphicsDevice: cannot create a %dx%d render target: %s", w, h, SDL_GetError());
            return 0;
        }
        t.w = w;
        t.h = h;
        t.target = true;
        t.premultiplied = true;
        t.cpu = true;
        t.pixels.assign(std::size_t(w) * std::size_t(h), 0u);
        SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
        return store(std::move(t));
    }
    SDL_Texture* tex = newTexture(SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tex) {
        engine::log("SdlGraphicsDevice: cannot create a %dx%d render target: %s", w, h, SDL_GetError());
        return 0;
    }
    Tex t;
    t.tex = tex;
    t.w = w;
    t.h = h;
    t.target = true;
    t.premultiplied = true;
    const TextureId id = store(t);
    SDL_Texture* old = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, tex);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, old);
    return id;
}

void SdlGraphicsDevice::destroyTexture(TextureId id)
{
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    for (auto c = scaled_.begin(); c != scaled_.end();) {
        if (c->first.texture != id) {
            ++c;
            continue;
        }
        cachedPixels_ -= long(c->first.w) * c->first.h;
        SDL_DestroyTexture(c->second);
        c = scaled_.erase(c);
    }
    if (it->second.tex) SDL_DestroyTexture(it->second.tex);
    if (it->second.display) SDL_DestroyTexture(it->second.display);
    textures_.erase(it);
    targetPlanners_.erase(id);
}

TTF_Font* SdlGraphicsDevice::font(const std::string& path, int size)
{
    auto key = std::make_pair(path, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = ttfReady() ? TTF_OpenFont(path.c_str(), size) : nullptr;
    if (f) fonts_[key] = f;
    return f;
}

Image SdlGraphicsDevice::rasterizeText(const engine::TextRequest& req, std::string& error)
{
    Image out;
    TTF_Font* f = font(req.fontPath, std::max(1, req.pixelSize));
    if (!f) {
        error = std::string("cannot open font: ") + TTF_GetError();
        return out;
    }
    if (req.text.empty()) return out;
    TTF_SetFontWrappedAlign(f, req.align == engine::TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : req.align == engine::TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                       : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, req.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    Uint32(std::max(0, req.wrapWidth)));
    if (!s) {
        error = TTF_GetError();
        return out;
    }
    if (!takeSurface(s, out, error)) out = Image{};
    return out;
}

void SdlGraphicsDevice::setScreenSize(float wPt, float hPt, int wPx, int hPx)
{
    screenPointWidth_ = wPt;
    screenPointsH_ = hPt;
    screenW_ = wPx;
    screenH_ = hPx;
    planner_.reset();
}

void SdlGraphicsDevice::setTarget(TextureId id)
{
    // (SDL never draws into a CPU target itself.)
    Tex* t = id ? find(id) : nullptr;
    SDL_SetRenderTarget(renderer_, t && !t->cpu ? t->tex : nullptr);
}

void SdlGraphicsDevice::submit(const engine::DrawList& list)
{
    std::vector<Frame> stack;
    Frame screen;
    screen.scaleX = screenPointWidth_ > 0 ? float(screenW_) / screenPointWidth_ : 1.0f;
    screen.scaleY = screenPointsH_ > 0 ? float(screenH_) / screenPointsH_ : 1.0f;
    screen.heightPoints = screenPointsH_;
    stack.push_back(screen);

    // Pass 1: render-target blocks go to their targets now; the screen's quads are kept
    // for pass 2 (targets only ever feed the screen, so this order draws the same).
    std::vector<DrawCommand>& screenQuads = screenQuads_; // (its storage kept from frame to frame)
    screenQuads.clear();
    bool screenCleared = false;
    for (auto& [id, t] : textures_) t.redrawn.clear();
    std::swap(bigAskedBefore_, bigAsked_);
    bigAsked_.clear();
    const std::vector<DrawCommand>& commands = list.commands();
    for (std::size_t n = 0; n < commands.size(); ++n) {
        const DrawCommand& c = commands[n];
        const bool onScreen = stack.size() == 1;
        if (onScreen && c.kind == DrawCommand::Kind::BeginTarget && find(c.texture)) {
            // A block of one target (none inside it) is planned and drawn by itself.
            std::size_t end = n + 1;
            while (end < commands.size() && commands[end].kind == DrawCommand::Kind::Quad) ++end;
            if (end < commands.size() && commands[end].kind != DrawCommand::Kind::BeginTarget) {
                // (A clear inside ends the scan too: look on to the block's end.)
                while (end < commands.size() && commands[end].kind != DrawCommand::Kind::EndTarget &&
                       commands[end].kind != DrawCommand::Kind::BeginTarget)
                    ++end;
                if (end < commands.size() && commands[end].kind == DrawCommand::Kind::EndTarget) {
                    drawTargetBlock(c, std::span<const DrawCommand>(commands.data() + n + 1, end - n - 1));
                    n = end;
                    continue;
                }
            }
        }
        switch (c.kind) {
        case DrawCommand::Kind::Quad:
            if (onScreen) screenQuads.push_back(c);
            else drawQuad(c, stack.back());
            break;
        case DrawCommand::Kind::Clear:
            if (onScreen) {
                screenCleared = true;
                screenQuads.clear();
                screenQuads.push_back(clearAsFill(c, screenPointWidth_, screenPointsH_));
                break;
            }
            if (Tex* t = find(stack.back().target); t && t->cpu) {
                std::fill(t->pixels.begin(), t->pixels.end(),
                          SDL_MapRGBA(texPixelFormat_, c.color.r, c.color.g, c.color.b, c.color.a));
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderClear(renderer_);
            }
            if (Tex* t = find(stack.back().target)) t->displayDirty = true;
            break;
        case DrawCommand::Kind::BeginTarget: {
            Tex* t = find(c.texture);
            Frame f = stack.back();
            if (t) {
                f.target = c.texture;
                f.scaleX = c.targetWidth > 0 ? float(t->w) / c.targetWidth : 1.0f;
                f.scaleY = c.targetHeight > 0 ? float(t->h) / c.targetHeight : 1.0f;
                f.heightPoints = c.targetHeight;
                t->displayDirty = true;
                ++t->version; // its sprites on the screen redraw
                ++t->wholeVersion;
            }
            stack.push_back(f);
            setTarget(f.target);
            break;
        }
        case DrawCommand::Kind::EndTarget:
            if (stack.size() > 1) stack.pop_back();
            setTarget(stack.back().target);
            break;
        }
    }
    while (stack.size() > 1) stack.pop_back();
    setTarget(0);
    (void)screenCleared;

    // Pass 2: the screen, whole or only where something changed.
    drawScreen(screenQuads, screen);
    for (SDL_Texture* tex : retiredTextures_) SDL_DestroyTexture(tex);
    retiredTextures_.clear();
    retiredPacked_.clear();
}

void SdlGraphicsDevice::reclipTarget()
{
    // Setting a render target drops its clip (reading a texture back, stretching a copy
    // into the cache and the CPU erase do): the region of a target being redrawn is set again.
    if (targetClip_.empty() || !SDL_GetRenderTarget(renderer_)) return;
    const SDL_Rect clip{targetClip_.x0, targetClip_.y0, targetClip_.x1 - targetClip_.x0,
                        targetClip_.y1 - targetClip_.y0};
    SDL_RenderSetClipRect(renderer_, &clip);
}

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

engine::RedrawPlanner::Quad SdlGraphicsDevice::planQuad(const DrawCommand& q, const Frame& f, int w, int h)
{
    // What decides the quad's pixels, and where they can lie, for a redraw planner.
    engine::RedrawPlanner::Quad item;
    Tex* t = q.texture ? find(q.texture) : nullptr;
    engine::WordHash k;
    k.add(q.texture);
    k.add(t ? t->wholeVersion : 0u);
    k.add(q.solid);
    k.add(q.color.r);
    k.add(q.color.g);
    k.add(q.color.b);
    k.add(q.color.a);
    k.add(q.blend.src);
    k.add(q.blend.dst);
    k.add(q.alphaOnly);
    SDL_Rect sr, d;
    if (t && plainCopy(q, f.scaleX, f.scaleY, f.heightPoints, sr, d)) {
        // A copy's pixels are its rectangles' alone, and lie within its destination.
        for (int v : {sr.x, sr.y, sr.w, sr.h, d.x, d.y, d.w, d.h}) k.add(v);
        item.rect = {std::max(0, d.x), std::max(0, d.y), std::min(w, d.x + d.w), std::min(h, d.y + d.h)};
        // A scaled copy samples differently when a clip cuts it, unless it is drawn from
        // the cache of stretched copies (a 1:1 blit, which clips exactly).
        const bool scaled = d.w != sr.w || d.h != sr.h;
        const bool cached =
            software_ && scaledCache_ && !outputScaled_ && !t->target && d.w > 0 && d.h > 0 &&
            (long(d.w) * d.h <= kMaxCachedPixels ||
             scaled_.count(ScaledKey{q.texture, t->version, sr.x, sr.y, sr.w, sr.h, d.w, d.h}));
        item.whole = scaled && !cached;
        item.opaque = opaqueCover(q, t, sr, d, item.rect);
    } else {
        k.add(q.axisAligned);
        for (const auto& v : q.v) {
            k.add(v.x);
            k.add(v.y);
            k.add(v.u);
            k.add(v.v);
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
    }
    item.key = k.h;
    item.group = std::uint64_t(reinterpret_cast<std::uintptr_t>(q.source)) * 31 + q.texture;
    if (drawsNothing(q)) item.rect = {};
    return item;
}

engine::PixelRect SdlGraphicsDevice::opaqueCover(const DrawCommand& q, Tex* t, const SDL_Rect& sr,
                                                 const SDL_Rect& d, const engine::PixelRect& clampTo)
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
    if (it == opaqueParts_.end()) it = opaqueParts_.emplace(key, opaqueInside(*t, sr)).first;
    const engine::PixelRect& in = it->second; // in texels
    if (in.empty()) return {};
    // Onto the screen: the pixels whose texel lies inside for certain (a pixel less on each
    // side where the copy is scaled, beyond the reach of its filter).
    const double sx = double(d.w) / sr.w, sy = double(d.h) / sr.h;
    const int pad = (d.w != sr.w || d.h != sr.h) ? 2 : 0;
    const engine::PixelRect on{d.x + engine::saturatingCeil((in.x0 - sr.x) * sx) + pad,
                               d.y + engine::saturatingCeil((in.y0 - sr.y) * sy) + pad,
                               d.x + engine::saturatingFloor((in.x1 - sr.x) * sx) - pad,
                               d.y + engine::saturatingFloor((in.y1 - sr.y) * sy) - pad};
    return on.cut(clampTo);
}

engine::PixelRect SdlGraphicsDevice::opaqueInside(Tex& t, const SDL_Rect& sr)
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
        for (int x = 0; x < sr.w; ++x)
            run[std::size_t(x)] = (row[x] & amask) == amask ? run[std::size_t(x)] + 1 : 0;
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
        items[i] = planQuad(q, screen, screenW_, screenH_);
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
            const double r = std::sqrt(r2);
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
        // The quads under the sprite planned as a screen of their own.
        std::vector<engine::PixelRect> below;
        for (const auto& [at, r] : partsDirty)
            if (at < backdropAt) below.push_back(r);
        const engine::RedrawPlanner::Plan& under = backdropPlanner_.plan(
            std::span(items.data(), std::size_t(backdropAt)), screenW_, screenH_, false, below);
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
            for (int i : *staleQuads[k])
                if (items[std::size_t(i)].rect.intersects(st)) reaching.push_back(i);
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
    const engine::RedrawPlanner::Plan& plan = planner_.plan(items, screenW_, screenH_, forceFull, alsoDirty);

    presentRects_.clear();
    if (plan.full) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        clip_ = {0, 0, screenW_, screenH_};
        if (!fillOnScreen(clip_, int(Mode::Opaque), 0, 0, 0, 255)) {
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
        ownDraws_.assign(quads.size(), OwnDraw{});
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
            if ((reaching.empty() || !coversOpaquely(quads[std::size_t(reaching.front())], r)) &&
                !fillOnScreen(r, int(Mode::Opaque), 0, 0, 0, 255)) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                SDL_RenderFillRect(renderer_, &r);
            }
            for (int i : reaching) drawOnScreen(quads[std::size_t(i)], ownDraws_[std::size_t(i)], screen);
            copyBackdrop(canvas, st, false); // (flushes SDL's queue first)
            for (int y = st.y0; y < st.y1; ++y)
                std::memcpy(rowAt(y), onScreen.data() + std::size_t(y - st.y0) * std::size_t(st.x1 - st.x0),
                            rowBytes);
        }
        for (std::size_t k = 0; k < plan.regions.size(); ++k) {
            if (k + 1 < plan.regions.size()) prefetchRegion(plan.regions[k + 1], plan.quads[k + 1]);
            const engine::PixelRect& pr = plan.regions[k];
            const SDL_Rect r{pr.x0, pr.y0, pr.x1 - pr.x0, pr.y1 - pr.y0};
            SDL_RenderSetClipRect(renderer_, &r);
            clip_ = r;
            const std::vector<int>& under = plan.quads[k];
            const bool fromBackdrop =
                backdropAt >= 0 && pr.cut(backdrop_.rect) == pr &&
                std::none_of(unrefreshed.begin(), unrefreshed.end(),
                             [&](const engine::PixelRect& st) { return !st.cut(pr).empty(); });
            if (fromBackdrop) {
                copyBackdrop(canvas, pr, true);
            } else if ((under.empty() || !coversOpaquely(quads[std::size_t(under.front())], r)) &&
                       !fillOnScreen(r, int(Mode::Opaque), 0, 0, 0, 255)) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                SDL_RenderFillRect(renderer_, &r);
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
                            {own.texels, own.pitchWords, own.texW, own.texH},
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
                                 {own.texels, own.pitchWords, own.texW, own.texH}, own.corners, own.colour,
                                 AffineQuadPainter::Blend(own.blend));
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
            if (SDL_Texture* mirrored = mirroredTexels(*t, q.texture, msr, mflip)) {
                reclipTarget();
                if (blitTo(canvas, mirrored, SDL_Rect{0, 0, msr.w, msr.h}, md, int(mode), r, g, b, a))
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
    const Blit::Texels texels{static_cast<const std::uint32_t*>(pixels), pitch / 4, w, h};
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
        if (texels.pitchWords >= 2 * fw && long(fw) * fh <= kMaxPackedFrame) {
            const PackedKey key{q.texture, t->version, tx0, ty0, fw, fh};
            auto it = packed_.find(key);
            if (it == packed_.end()) {
                if (packedWords_ + long(fw) * fh > kPackedBudgetWords) {
                    retiredPacked_.push_back(std::move(packed_));
                    packed_.clear();
                    packedWords_ = 0;
                }
                std::vector<std::uint32_t> copy(std::size_t(fw) * fh);
                for (int y = 0; y < fh; ++y)
                    std::memcpy(copy.data() + std::size_t(y) * fw,
                                texels.pixels + std::size_t(ty0 + y) * texels.pitchWords + tx0,
                                std::size_t(fw) * 4);
                packedWords_ += long(fw) * fh;
                it = packed_.emplace(key, std::move(copy)).first;
            }
            texels.pixels = it->second.data();
            texels.pitchWords = fw;
            texels.width = fw;
            texels.height = fh;
            for (Painter::Corner& corner : c) {
                corner.u -= float(tx0);
                corner.v -= float(ty0);
            }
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
        std::copy(c, c + 4, recording_->corners);
        recording_->colour = tint;
    }
    return painted;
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
    SDL_UpdateTexture(tex, nullptr, px.data(), w * 4);
    cachedPixels_ += long(w) * h;
    scaled_.emplace(key, tex);
    return tex;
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
    // Exactly the source's size, at a corner SDL truncates as the plain copies' (a whole
    // number where it is below zero), well on the screen's scale.
    if (sr.w <= 0 || sr.h <= 0 || sr.x < 0 || sr.y < 0 || sr.x + sr.w > t->w || sr.y + sr.h > t->h ||
        (b.maxX - b.minX) * f.scaleX != float(sr.w) || (b.maxY - b.minY) * f.scaleY != float(sr.h) ||
        !(std::fabs(x) <= 16384.0f && std::fabs(y) <= 16384.0f) || (x < 0 && x != std::floor(x)) ||
        (y < 0 && y != std::floor(y)))
        return false;
    d = {int(x), int(y), sr.w, sr.h};
    return true;
}

SDL_Texture* SdlGraphicsDevice::mirroredTexels(Tex& t, TextureId id, const SDL_Rect& src, int flip)
{
    // (Keyed apart from the stretched copies by a size below zero.)
    const ScaledKey key{id, t.version, src.x, src.y, src.w, src.h, -flip, 0};
    if (auto it = scaled_.find(key); it != scaled_.end()) return it->second;
    if (long(src.w) * src.h > kMaxCachedPixels) return nullptr;
    if (scaled_.size() >= 1024 || cachedPixels_ + long(src.w) * src.h > kCacheBudgetPixels) {
        for (auto& [k, tex] : scaled_) retiredTextures_.push_back(tex);
        scaled_.clear();
        cachedPixels_ = 0;
    }
    int access = 0;
    void* in = nullptr;
    int pitch = 0;
    if (SDL_QueryTexture(t.tex, nullptr, &access, nullptr, nullptr) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return nullptr;
    SDL_Texture* tex = newTexture(SDL_TEXTUREACCESS_STATIC, src.w, src.h);
    if (!tex) return nullptr;
    if (SDL_LockTexture(t.tex, nullptr, &in, &pitch) != 0) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    std::vector<std::uint32_t> px(std::size_t(src.w) * std::size_t(src.h));
    for (int y = 0; y < src.h; ++y) {
        const int from = src.y + ((flip & SDL_FLIP_VERTICAL) ? src.h - 1 - y : y);
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(in) +
                                                                 std::size_t(from) * std::size_t(pitch)) +
                          src.x;
        std::uint32_t* out = px.data() + std::size_t(y) * std::size_t(src.w);
        if (flip & SDL_FLIP_HORIZONTAL) std::reverse_copy(row, row + src.w, out);
        else std::copy(row, row + src.w, out);
    }
    SDL_UnlockTexture(t.tex);
    SDL_UpdateTexture(tex, nullptr, px.data(), src.w * 4);
    cachedPixels_ += long(src.w) * src.h;
    scaled_.emplace(key, tex);
    return tex;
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
        const ByteTable& scaled = scaledBy();
        for (int y = 0; y < part.h; ++y) {
            std::uint32_t* row = cur->pixels.data() + std::size_t(part.y + y) * std::size_t(w) + part.x;
            const Uint8* cov = coverage.data() + std::size_t(part.y + y) * std::size_t(w) + part.x;
            for (int x = 0; x < part.w; ++x) {
                const std::uint32_t p = row[x];
                if (cov[x] == 0 || p == 0) continue;
                if (cov[x] == 255) {
                    row[x] = 0;
                    continue;
                }
                const std::array<Uint8, 256>& by = scaled[255u - cov[x]];
                row[x] = std::uint32_t(by[p & 0xFFu]) | std::uint32_t(by[(p >> 8) & 0xFFu]) << 8 |
                         std::uint32_t(by[(p >> 16) & 0xFFu]) << 16 | std::uint32_t(by[p >> 24]) << 24;
            }
        }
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

void SdlGraphicsDevice::present()
{
    // The software renderer draws straight into the window's surface: only the rectangles
    // the last frame redrew go to the display (SDL's present sends the whole window).
    SDL_Window* window = surface_ ? nullptr : SDL_RenderGetWindow(renderer_);
    if (software_ && window && !outputScaled_ && havePrev_) {
        SDL_RenderFlush(renderer_);
        const bool sent =
            presentRects_.empty() ||
            SDL_UpdateWindowSurfaceRects(window, presentRects_.data(), int(presentRects_.size())) == 0;
        presentRects_.clear();
        if (sent) return;
    }
    SDL_RenderPresent(renderer_);
}

bool SdlGraphicsDevice::readPixels(TextureId target, Image& out)
{
    if (target) {
        Tex* t = find(target);
        if (!t) return false;
        std::vector<Uint8> px;
        if (t->cpu) {
            px.resize(std::size_t(t->w) * std::size_t(t->h) * 4);
            SDL_ConvertPixels(t->w, t->h, texFormat_, t->pixels.data(), t->w * 4, SDL_PIXELFORMAT_ABGR8888,
                              px.data(), t->w * 4);
        } else if (!readTarget(t->tex, t->w, t->h, px)) {
            return false;
        }
        out.width = t->w;
        out.height = t->h;
        out.pixels = std::move(px);
        out.premultiplied = t->premultiplied;
        engine::unpremultiply(out);
        return true;
    }
    std::vector<Uint8> px;
    if (!readTarget(nullptr, screenW_, screenH_, px)) return false;
    out.width = screenW_;
    out.height = screenH_;
    out.premultiplied = false;
    out.pixels = std::move(px);
    return true;
}

std::unique_ptr<engine::GraphicsDevice> createOffscreenGraphicsDevice(float wPt, float hPt, float ratio,
                                                                      Uint32 surfaceFormat)
{
    const int w = std::max(1, int(std::lround(wPt * ratio))), h = std::max(1, int(std::lround(hPt * ratio)));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, surfaceFormat);
    if (!s) {
        engine::log("SdlGraphicsDevice: cannot create a %dx%d surface: %s", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        engine::log("SdlGraphicsDevice: no software renderer: %s", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::make_unique<SdlGraphicsDevice>(r, s, wPt, hPt);
}

std::unique_ptr<SdlGraphicsDevice> createAcceleratedOffscreenDevice(float wPt, float hPt, float ratio)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    }
    const int w = std::max(1, int(std::lround(wPt * ratio))), h = std::max(1, int(std::lround(hPt * ratio)));
    SDL_Window* win = SDL_CreateWindow("offscreen", 0, 0, w, h, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!win) return nullptr;
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
    if (!r) {
        SDL_DestroyWindow(win);
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    if ((info.flags & SDL_RENDERER_ACCELERATED) == 0 || (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0) {
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(win);
        return nullptr;
    }
    auto dev = std::make_unique<SdlGraphicsDevice>(r, nullptr, wPt, hPt);
    dev->adoptWindow(win);
    return dev;
}

} // namespace platform
