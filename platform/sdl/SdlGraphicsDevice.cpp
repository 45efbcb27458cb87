/*
 * Turns the engine's draw lists into pixels through an SDL renderer and owns the textures, render
 * targets and fonts they need. The constructor settles the path for the device's life: a software
 * renderer may use its own painter and targets held in memory, another one is probed for custom
 * blend modes. Each frame, submit draws the render-target blocks first and the screen after them,
 * then present sends the result to the display. Textures are known by id: textures_ holds them,
 * byId_ points into it for quick lookup, and a version number tells cached scaled copies when
 * their source has changed.
 */
#include "platform/sdl/SdlGraphicsDevice.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/WordHash.h"
#include "platform/sdl/ImageFile.h"
#include "platform/sdl/QuadKinds.h"

namespace platform {

using engine::DrawCommand;
using engine::Image;
using engine::TextureId;

namespace {

// The static is set once, on the first call, so a failed start is logged once and not tried again.
bool ttfReady()
{
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        engine::log("SdlGraphicsDevice: TTF_Init failed: %s", TTF_GetError());
        return false;
    }();
    return ok;
}

} // namespace

// Takes over the renderer and the surface, both released by the destructor. A surface is given for
// offscreen drawing; with a null one the screen is the renderer's window.
SdlGraphicsDevice::SdlGraphicsDevice(SDL_Renderer* renderer, SDL_Surface* surface, float widthPoints,
                                     float heightPoints)
    : renderer_(renderer)
    , surface_(surface)
{
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    rendererName_ = info.name ? info.name : "?";
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || rendererName_ == "software";
    // Colour already multiplied by alpha is added as it is: result = source + target * (1 -
    // alpha). Ordinary blending would multiply it again, so half-transparent white over black,
    // stored as 128, would come out near 64.
    premulBlend_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // The source's colour counts for nothing here, only its alpha: target * (1 - alpha), so alpha
    // 255 clears the pixel and 0 keeps it.
    eraseBlend_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                             SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                             SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (!software_) {
        // Probe: the renderer says whether it takes a custom mode when one is set.
        SDL_Texture* probe =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        // Both modes have to be accepted; a renderer that takes just one counts as having none.
        probedCustomBlend_ = probe && SDL_SetTextureBlendMode(probe, eraseBlend_) == 0 &&
                             SDL_SetTextureBlendMode(probe, premulBlend_) == 0;
        if (probe) SDL_DestroyTexture(probe);
    }
    customBlend_ = probedCustomBlend_;
    if (software_) {
        // The screen's channel order decides the texture format, so that texels and screen pixels
        // can be combined as whole words. A screen with another layout or pixel size matches
        // neither branch.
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
    // Remembers what the screen allows, since setOutputScaled turns ownPainter_ off and on again.
    painterFits_ = ownPainter_;
    texPixelFormat_ = SDL_AllocFormat(texFormat_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    setScreenSize(widthPoints, heightPoints, w, h);
}

// The order matters: textures go before the renderer, which frees its remaining ones itself, and
// the surface and window go after the renderer that draws on them.
SdlGraphicsDevice::~SdlGraphicsDevice()
{
    shmPresenter_.reset(); // (before the window it draws on)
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

// With scaling on, SDL fits a picture of screenW_ x screenH_ to the output. Turning it off needs
// the viewport and scale put back as well as the logical size, and the own painter returns only
// where the constructor found it fits.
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

// Asked for afresh at each call, because a window's surface is replaced when the window changes
// size. Null when there is neither a surface nor a window.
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

// Writes w x h pixels, given as bytes in the order R, G, B, A, to the part `at` of the texture
// (null for the whole), whose size must be w x h. ABGR8888 has that byte order on a little-endian
// machine and needs no conversion; otherwise the pixels are converted straight into a locked
// streaming texture, or through a buffer when it can't be locked.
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
    // (Two fields a word: a word costs a multiply in the hash's chain.)
    auto two = [](std::uint32_t a, std::uint32_t b) { return std::uint64_t(a) | std::uint64_t(b) << 32; };
    // Signed fields enter as their 32-bit patterns, so a size below zero stays in its own half of
    // the word: -4 is 0xFFFFFFFC.
    engine::WordHash h;
    h.add(two(k.texture, k.version));
    h.add(two(std::uint32_t(k.sx), std::uint32_t(k.sy)));
    h.add(two(std::uint32_t(k.sw), std::uint32_t(k.sh)));
    h.add(two(std::uint32_t(k.w), std::uint32_t(k.h)));
    return std::size_t(h.h);
}

// Ids come from a counter and are not handed out again after a destroy. byId_ grows to reach the
// new id and points at the entry in textures_, so whoever erases that entry must null the pointer
// too, as destroyTexture does.
TextureId SdlGraphicsDevice::store(Tex t)
{
    const TextureId id = nextId_++;
    SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
    Tex& kept = textures_.emplace(id, t).first->second;
    if (byId_.size() <= id) byId_.resize(std::size_t(id) + 1, nullptr);
    byId_[id] = &kept;
    return id;
}

// Null for an id beyond the table or already destroyed, so callers test the result.
SdlGraphicsDevice::Tex* SdlGraphicsDevice::find(TextureId id)
{
    return id < byId_.size() ? byId_[id] : nullptr;
}

bool SdlGraphicsDevice::decodeImage(std::span<const std::uint8_t> bytes, Image& img, std::string& error)
{
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 has IMG_Load_RW close the stream, whether or not the image loads.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    return takeSurface(loaded, img, error);
}

// Returns 0 with `error` set on failure; width and height are written on success only.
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

// Replaces the whole picture; an image of another size, or an unknown id, is ignored.
// createTexture uses it for the first upload too, so `opaque` is worked out in one place.
void SdlGraphicsDevice::updateTexture(TextureId id, const Image& image)
{
    Tex* t = find(id);
    if (!t || image.width != t->w || image.height != t->h) return;
    bool opaque = true;
    // Looks at the alpha bytes (3, 7, 11 and so on) and stops at the first that isn't 255.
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
    // The version is part of ScaledKey, so copies scaled from the old picture are no longer found.
    ++t->version;
    ++t->wholeVersion;
    t->opaque = opaque;
}

// Makes a target that starts fully transparent, or returns 0. Either kind is marked premultiplied,
// which readPixels relies on when it hands out straight alpha.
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
    // A new target texture's contents are undefined, so it is cleared at once; the target in use
    // before is then set again, letting this be called between other draws.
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
        // (A mirrored copy is keyed by a size below zero: see mirroredTexels.)
        const ScaledKey& k = c->first;
        // Takes off what the copy added to the cache's pixel count, by the form of its key: 40 x
        // 10 counts 400, a width of -40 with height 10 counts 10 * 10 = 100, and with neither size
        // above zero the source rectangle's area counts. `k` refers into the entry, so this comes
        // before the erase.
        cachedPixels_ -= k.w > 0 ? long(k.w) * k.h : (k.h > 0 ? long(-k.w / 4) * k.h : long(k.sw) * k.sh);
        // uniformTexels_ is keyed by the texture's address, which a later texture may get; a stale
        // entry would then describe the wrong one.
        uniformTexels_.erase(c->second);
        SDL_DestroyTexture(c->second);
        c = scaled_.erase(c);
    }
    if (it->second.tex) SDL_DestroyTexture(it->second.tex);
    if (it->second.display) SDL_DestroyTexture(it->second.display);
    textures_.erase(it);
    byId_[id] = nullptr;
    targetPlanners_.erase(id);
}

// One open font is kept for each path and size. A failure isn't stored, so the next call tries the
// file again.
TTF_Font* SdlGraphicsDevice::font(const std::string& path, int size)
{
    auto key = std::make_pair(path, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = ttfReady() ? TTF_OpenFont(path.c_str(), size) : nullptr;
    if (f) fonts_[key] = f;
    return f;
}

// Draws the text in white with the glyphs' coverage in alpha. Empty text gives an empty image and
// no error, so a caller tells it from a failure by `error`; the font is opened first, so a bad
// path is reported even then.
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
    // A wrap width of 0 breaks lines at newlines only; a negative one is raised to 0, as it would
    // turn into a huge unsigned width.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, req.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    Uint32(std::max(0, req.wrapWidth)));
    if (!s) {
        error = TTF_GetError();
        return out;
    }
    if (!takeSurface(s, out, error)) out = Image{};
    return out;
}

// Takes the size in points, which the draw list uses, and in pixels, which the renderer uses;
// submit derives its scale from the two.
void SdlGraphicsDevice::setScreenSize(float wPt, float hPt, int wPx, int hPx)
{
    screenPointWidth_ = wPt;
    screenPointsH_ = hPt;
    screenW_ = wPx;
    screenH_ = hPx;
    planner_.reset();
}

// Id 0 and an unknown id both select the screen.
void SdlGraphicsDevice::setTarget(TextureId id)
{
    // (SDL never draws into a CPU target itself.)
    Tex* t = id ? find(id) : nullptr;
    SDL_SetRenderTarget(renderer_, t && !t->cpu ? t->tex : nullptr);
}

// Draws one frame. `stack` holds the target being drawn and those around it, with the screen at
// the bottom, so a stack of one means commands are for the screen.
void SdlGraphicsDevice::submit(const engine::DrawList& list)
{
    shareScreen();
    std::vector<Frame> stack;
    Frame screen;
    // Pixels per point: 1280 pixels over 640 points give 2. A size of 0 falls back to 1 rather
    // than dividing by it.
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
    // Last frame's requests move to bigAskedBefore_ and this frame's start empty; the swap lets
    // both keep their storage.
    std::swap(bigAskedBefore_, bigAsked_);
    bigAsked_.clear();
    const std::vector<DrawCommand>& commands = list.commands();
    for (std::size_t n = 0; n < commands.size(); ++n) {
        const DrawCommand& c = commands[n];
        const bool onScreen = stack.size() == 1;
        // Looks for the EndTarget of a block with no other target inside. With BeginTarget at 4,
        // quads at 5 and 6 and EndTarget at 7, `end` stops at 7, the two quads are passed on, and
        // n = 7 lets the loop go on at 8. A nested or unclosed block falls through to the switch,
        // which draws it command by command.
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
            // A clear hides whatever the screen held, so the quads collected so far are dropped
            // and the clear becomes the first quad of pass 2.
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
        // An unknown texture still pushes a frame, a copy of the current one, so that its
        // EndTarget pops the right entry.
        case DrawCommand::Kind::BeginTarget: {
            Tex* t = find(c.texture);
            Frame f = stack.back();
            if (t) {
                f.target = c.texture;
                // Each target has its own scale: one 256 pixels wide that stands for 128 points
                // draws at 2.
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
            // An EndTarget without a begin leaves the screen's frame in place, as stack.back()
            // needs one.
            if (stack.size() > 1) stack.pop_back();
            setTarget(stack.back().target);
            break;
        }
    }
    while (stack.size() > 1) stack.pop_back();
    // A list that ends inside a target must not leave it set, or pass 2 would draw into it.
    setTarget(0);
    (void)screenCleared;

    // Pass 2: the screen, whole or only where something changed.
    drawScreen(screenQuads, screen);
    // Textures retired during the frame are destroyed only now, after both passes, so they stay
    // valid for draws made meanwhile.
    for (SDL_Texture* tex : retiredTextures_) {
        uniformTexels_.erase(tex);
        SDL_DestroyTexture(tex);
    }
    retiredTextures_.clear();
    retiredPacked_.clear();
}

void SdlGraphicsDevice::reclipTarget()
{
    // Setting a render target drops its clip (reading a texture back, stretching a copy
    // into the cache and the CPU erase do): the region of a target being redrawn is set again.
    if (targetClip_.empty() || !SDL_GetRenderTarget(renderer_)) return;
    // x1 and y1 lie just past the region: x0 = 10 and x1 = 30 give a width of 20.
    const SDL_Rect clip{targetClip_.x0, targetClip_.y0, targetClip_.x1 - targetClip_.x0,
                        targetClip_.y1 - targetClip_.y0};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlGraphicsDevice::shareScreen()
{
    // Under X the window's surface draws into memory the server reads in place, and the
    // present does not wait for it (X11ShmPresenter); it waits here, before this frame
    // draws, until the server has read the last one (by now it has).
    SDL_Window* window = software_ && !surface_ ? SDL_RenderGetWindow(renderer_) : nullptr;
    if (!window) return;
    // The flag is set before the attempt, so a display without shared memory is asked once and not
    // at every frame.
    if (!shmPresenterTried_) {
        shmPresenterTried_ = true;
        shmPresenter_ = X11ShmPresenter::create(window);
    }
    if (!shmPresenter_) return;
    shmPresenter_->finish();
    screenShared_ = shmPresenter_->adopt(screenSurface(), havePrev_); // (else drawn whole)
}

// Picks one of three ways to the display: shared memory, SDL's update of the changed rectangles,
// or SDL's present of the whole window. The last also serves accelerated renderers and a rectangle
// update that failed.
void SdlGraphicsDevice::present()
{
    // The software renderer draws straight into the window's surface: only the rectangles
    // the last frame redrew go to the display (SDL's present sends the whole window).
    SDL_Window* window = surface_ ? nullptr : SDL_RenderGetWindow(renderer_);
    if (software_ && window && screenShared_) {
        // SDL queues draw calls; without the flush the surface could be sent before the last of
        // them had reached it.
        SDL_RenderFlush(renderer_);
        // (SDL's own update would send the memory the surface had before.)
        if (outputScaled_ || !havePrev_)
            if (SDL_Surface* s = screenSurface()) presentRects_.assign(1, SDL_Rect{0, 0, s->w, s->h});
        shmPresenter_->present(presentRects_);
        presentRects_.clear();
        return;
    }
    if (software_ && window && !outputScaled_ && havePrev_) {
        SDL_RenderFlush(renderer_);
        // With nothing redrawn there is nothing to send, and that counts as sent. The rectangles
        // are dropped either way, since a failure leads to a present of the whole window.
        const bool sent =
            presentRects_.empty() ||
            SDL_UpdateWindowSurfaceRects(window, presentRects_.data(), int(presentRects_.size())) == 0;
        presentRects_.clear();
        if (sent) return;
    }
    SDL_RenderPresent(renderer_);
}

// Reads a target, or the screen for id 0, as RGBA bytes with straight alpha. A CPU target is
// converted from its own memory, the others are read back through the renderer.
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
    // Rounded to whole pixels, half upwards, and at least 1: 375 points at 1.5 are 562.5, so 563.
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
    // From here the device owns both renderer and surface; the failures above release what exists
    // so far themselves.
    return std::make_unique<SdlGraphicsDevice>(r, s, wPt, hPt);
}

// Draws through a hidden window, as an accelerated renderer needs one. Null when there is no
// video, window or renderer, or when the renderer can't draw into textures, which render targets
// depend on.
std::unique_ptr<SdlGraphicsDevice> createAcceleratedOffscreenDevice(float wPt, float hPt, float ratio)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // The driver is chosen when video starts, so the hint comes before that, and only where no
        // display is announced.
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
    // Hands the window over, so the device's destructor destroys it after the renderer.
    dev->adoptWindow(win);
    return dev;
}

} // namespace platform
