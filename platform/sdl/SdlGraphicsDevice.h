#pragma once
// GraphicsDevice over SDL_Renderer: a window's renderer, or a software renderer on a
// surface with no window (headless runs and tests). Unrotated quads go through the plain
// copy path; rotated or skewed ones through SDL_RenderGeometry, except on the software
// screen, where AffineQuadPainter paints them into the screen's pixels (SDL's triangle
// filler is several times slower and ignores the clip), and ScreenBlitter does its 1:1
// copies and fills (in SDL's own arithmetic, without SDL's cost per call). On the
// software renderer textures keep the screen's channel order, so copies blend without
// converting pixels. Custom blend modes exist only on the accelerated renderers;
// elsewhere the "erase" blend and premultiplied targets use a CPU path.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/RedrawPlanner.h"
#include "platform/sdl/AffineQuadPainter.h"
#include "platform/sdl/X11ShmPresenter.h"

namespace platform {

class SdlGraphicsDevice : public engine::GraphicsDevice {
public:
    // Takes ownership of the renderer (and of `surface` when given: the offscreen case).
    SdlGraphicsDevice(SDL_Renderer* renderer, SDL_Surface* surface, float widthPoints, float heightPoints);
    ~SdlGraphicsDevice() override;

    engine::TextureId createTextureFromFile(std::span<const std::uint8_t> bytes, int& width, int& height,
                                            std::string& error) override;
    bool decodeImage(std::span<const std::uint8_t> bytes, engine::Image& out, std::string& error) override;
    bool prefersPrescaledTextures() const override { return software_ && prescale_; }
    void setPrescaleTextures(bool on) { prescale_ = on; }
    engine::TextureId createTexture(const engine::Image& image) override;
    void updateTexture(engine::TextureId texture, const engine::Image& image) override;
    engine::TextureId createRenderTarget(int widthPixels, int heightPixels) override;
    void destroyTexture(engine::TextureId texture) override;
    engine::Image rasterizeText(const engine::TextRequest& request, std::string& error) override;

    void setScreenSize(float widthPoints, float heightPoints, int widthPixels, int heightPixels) override;
    int screenPixelWidth() const override { return screenW_; }
    int screenPixelHeight() const override { return screenH_; }

    void submit(const engine::DrawList& list) override;
    void present() override;
    bool readPixels(engine::TextureId target, engine::Image& out) override;
    bool supportsCustomBlend() const override { return customBlend_; }
    std::string name() const override { return rendererName_; }

    // The software renderer's screen keeps its pixels between frames, so a frame whose
    // quads mostly equal the last one's redraws only the rectangles where quads changed
    // (engine::RedrawPlanner: each quad keyed by what decides its pixels; a copy by the
    // whole pixels it lands on, so one that moved less than a pixel is no change). On by
    // default there; off forces full redraws (and on GL it is never used).
    void setPartialRedraw(bool on)
    {
        partialRedraw_ = on;
        planner_.reset();
        backdrop_.valid = false;
    }
    // Pixels redrawn by the last submit (the whole screen for a full redraw), and in how
    // many rectangles (1 for a full redraw, 0 when nothing changed).
    long lastRedrawnPixels() const { return lastRedrawn_; }
    int lastRedrawnRegions() const { return lastRegions_; }
    void invalidate() override
    {
        planner_.reset();
        havePrev_ = false;
        backdrop_.valid = false;
    }

    // Scaled copies (the snow, stretched bars) are stretched once into a cached texture and then
    // blitted 1:1, instead of SDL stretching through scratch surfaces at every draw. On by
    // default on the software renderer; the picture is the same either way.
    void setScaledCopyCache(bool on) { scaledCache_ = on; }

    // Full screen: the picture keeps its size in pixels and SDL scales it to fit the window
    // with its shape kept (black bars beside it). While scaled, turned quads go through SDL
    // (the own painter writes the window's pixels unscaled) and frames are drawn whole.
    void setOutputScaled(bool on);

    // Copies and fills on the software screen go through ScreenBlitter, in SDL's own
    // arithmetic; off leaves them to SDL's renderer (to compare both in tests).
    void setOwnBlits(bool on) { ownBlits_ = on; }

    // Render targets made from now on, on the software renderer, keep their pixels in
    // memory and are drawn into by the own copies, fills and painter, as the screen is
    // (SDL draws only what those cannot, through a scratch target). On by default there;
    // off leaves targets to SDL's renderer (to compare both in tests).
    void setCpuTargets(bool on) { cpuTargets_ = on; }

    // Forces the CPU paths even on an accelerated renderer (to compare both in tests).
    void setForceCpuPaths(bool force) { customBlend_ = force ? false : probedCustomBlend_; }
    SDL_Renderer* renderer() { return renderer_; }
    // Returns once the window shows all that was presented (SDL's update waits for that
    // itself; the shared-memory one does not): for a reader of the window's pixels.
    void waitForPresented()
    {
        if (shmPresenter_) shmPresenter_->finish();
    }
    // Makes the device destroy this window after the renderer (hidden-window devices).
    void adoptWindow(SDL_Window* window) { window_ = window; }

private:
    struct Tex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        bool target = false;
        bool premultiplied = false;
        SDL_Texture* display = nullptr;            // straight-alpha copy of a target (CPU path)
        bool displayDirty = true;                  // all of the display copy is stale
        engine::PixelRect displayStale;            // or this part of it
        std::vector<engine::PixelRect> staleParts; // (a CPU target's: the parts that make it up)
        // What the last submit redrew of this target, when only parts (else its version moved).
        std::vector<engine::PixelRect> redrawn;
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
        std::uint32_t version = 0; // bumped when the pixels change
        std::uint32_t wholeVersion =
            0;               // bumped when they may all have changed (a target redrawn in parts keeps it)
        bool opaque = false; // every pixel's alpha is 255
        // A target drawn by the CPU: its premultiplied pixels (the texture's layout) live
        // here, and `tex` is their straight-alpha copy that the screen draws from.
        bool cpu = false;
        std::vector<std::uint32_t> pixels;
    };
    // Pixels the own copies, fills and painter draw into, cut to `clip`.
    struct Canvas {
        std::uint32_t* pixels = nullptr;
        int pitchWords = 0, width = 0, height = 0;
        bool hasAlpha = true;
        SDL_Rect clip{0, 0, 0, 0};
        const SDL_PixelFormat* format = nullptr; // how an opaque fill's colour is packed
    };
    struct Frame {
        engine::TextureId target = 0;
        float scaleX = 1, scaleY = 1; // pixels per point
        float heightPoints = 0;
    };

    engine::TextureId store(Tex t);
    Tex* find(engine::TextureId id);
    void drawQuad(const engine::DrawCommand& q, const Frame& f);
    // drawQuad's paths; false, drawing nothing, where only SDL could draw it and `sdl` is false.
    bool drawQuadAt(const engine::DrawCommand& q, const Frame& f, bool sdl);
    // A quad the own code cannot draw into a CPU target: SDL draws it on a scratch target
    // holding the target's pixels under it, which are then read back.
    void drawViaScratch(const engine::DrawCommand& q, const Frame& f, Tex& target);
    // The canvas of `f` for the own code (the software screen, while SDL draws to it, or a
    // CPU target); false where SDL must draw. `blits`: for copies and fills (else the painter).
    bool canvasFor(const Frame& f, bool blits, Canvas& c);
    bool isCpuTarget(engine::TextureId id)
    {
        const Tex* t = id ? find(id) : nullptr;
        return t && t->cpu;
    }
    void drawScreen(const std::vector<engine::DrawCommand>& quads, const Frame& screen);
    // Clears r on the screen to opaque black unless `first` (the first quad drawn there) covers it.
    void clearUnlessCovered(const engine::DrawCommand* first, const SDL_Rect& r);
    // A frame's screen quads and their planner items, the storage kept from frame to frame.
    std::vector<engine::DrawCommand> screenQuads_;
    std::vector<engine::RedrawPlanner::Quad> screenItems_;
    // A screen quad's draw as its first region in a frame found it, when the device's own
    // code drew it (a copy, a fill, a turned paint): the regions after the first replay it
    // with their own clip, without looking the quad up and deciding its path again. The
    // pixels it reads stay put through the frame (caches evicted meanwhile are retired and
    // freed when the frame is done).
    struct OwnDraw {
        enum class Kind : std::uint8_t { Unseen, Sdl, Copy, Fill, BlendFill, Paint };
        Kind kind = Kind::Unseen;
        int blend = 0; // ScreenBlitter::Blend or AffineQuadPainter::Blend, by the kind
        const std::uint32_t* texels = nullptr;
        int pitchWords = 0, texW = 0, texH = 0;
        SDL_Rect from{}, to{}; // a copy's source and destination; a fill's rectangle
        bool uniform = false;  // a copy's texels are all one
        std::uint32_t colour = 0;
        AffineQuadPainter::Corner corners[4]{};
        const std::int32_t* rowFirst = nullptr; // a packed frame's columns that are not clear
        const std::int32_t* rowLast = nullptr;
    };
    void drawOnScreen(const engine::DrawCommand& q, OwnDraw& own, const Frame& screen);
    // What the screen holds under a CPU target's sprite just before the sprite is drawn,
    // over the sprite's rectangle: while the quads under it stay as they were (their keys
    // and places, the versions of targets among them hashed), a region within the sprite
    // is redrawn from these pixels and the quads from the sprite on only (a dialog's
    // carousel animating over the still map and panels under it). A large turned picture
    // (a light turning behind a dialog) is kept so too, over the circle it turns in. The
    // quads under it are planned as a screen of their own: where they changed is drawn
    // and taken again before the regions, which then all start from the kept pixels.
    struct Backdrop {
        engine::TextureId texture = 0;
        engine::PixelRect rect;
        std::uint64_t hash = 0;
        bool valid = false;
        std::vector<std::uint32_t> pixels;
    };
    Backdrop backdrop_;
    engine::RedrawPlanner backdropPlanner_{kCallCost};       // the quads under the backdrop's sprite
    std::vector<engine::RedrawPlanner::Quad> backdropItems_; // (those reaching its rectangle)
    std::vector<int> backdropOf_;                            // and each one's quad
    void copyBackdrop(const Canvas& screen, const engine::PixelRect& r, bool toScreen);
    // Asks the cache for the screen's rows of a region and the rows its copies read.
    void prefetchRegion(const engine::PixelRect& r, const std::vector<int>& under);
    OwnDraw* recording_ = nullptr; // where the own paths note what they drew
    std::vector<OwnDraw> ownDraws_;

    void eraseCpu(const engine::DrawCommand& q, const Frame& f);
    SDL_Texture* scaledCopy(Tex& t, engine::TextureId id, const SDL_Rect& src, int w, int h);
    // A copy mirrored across, down or both (1:1 or stretched), drawn as the mirrored texels
    // copied 1:1 at the whole pixels SDL's own flipped copy lands on (a test compares the
    // two): true with its source `sr`, destination `d` and SDL flip flags, where the device's
    // own copies can draw it (no tint, a plain blend).
    bool mirroredCopy(const engine::DrawCommand& q, const Frame& f, SDL_Rect& sr, SDL_Rect& d, int& flip);
    // The texels of `src` stretched to w x h (as a scaled copy's) and mirrored by `flip`,
    // cached as the stretched copies are.
    SDL_Texture* mirroredTexels(Tex& t, engine::TextureId id, const SDL_Rect& src, int flip, int w, int h);
    SDL_Texture* sourceFor(Tex& t, bool& premultipliedSource);
    SDL_Texture* newTexture(int access, int w, int h);
    bool coversOpaquely(const engine::DrawCommand& q, const SDL_Rect& region);
    void uploadRgba(SDL_Texture* tex, const Uint8* rgba, int w, int h, const SDL_Rect* at = nullptr);
    // A 1:1 copy of `sr` to `d` on a canvas by ScreenBlitter; false to leave it to SDL.
    bool blitTo(const Canvas& c, SDL_Texture* src, const SDL_Rect& sr, const SDL_Rect& d, int mode, Uint8 r,
                Uint8 g, Uint8 b, Uint8 a);
    // A fill of `d` on a canvas by ScreenBlitter; false to leave it to SDL.
    bool fillTo(const Canvas& c, const SDL_Rect& d, int mode, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
    // The same on the software screen.
    bool fillOnScreen(const SDL_Rect& d, int mode, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
    // The own paths write the screen's pixels: only while SDL draws to the screen too (a
    // scratch target may be drawn with the screen's frame).
    bool ownBlitsNow() const
    {
        return ownBlits_ && ownPainter_ && !outputScaled_ && !SDL_GetRenderTarget(renderer_);
    }
    // Under the full screen's scale, `dr` sized so that its far edges land where a
    // neighbour starting there begins (see the definition).
    SDL_FRect meetingEdges(SDL_FRect dr) const;
    bool paintAffine(const engine::DrawCommand& q, Tex* t, SDL_Texture* src, Uint8 r, Uint8 g, Uint8 b,
                     Uint8 a, int blend, const Canvas& c, const Frame& f);
    SDL_Surface* screenSurface();
    void shareScreen();
    void setTarget(engine::TextureId id);
    bool readTarget(SDL_Texture* target, int w, int h, std::vector<Uint8>& rgba,
                    const SDL_Rect* part = nullptr);
    TTF_Font* font(const std::string& path, int size);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    SDL_Window* window_ = nullptr;
    std::string rendererName_;
    bool software_ = false;
    // Textures are kept in the screen's own channel order on the software renderer, so
    // copies blend without converting each pixel; RGBA elsewhere.
    Uint32 texFormat_ = SDL_PIXELFORMAT_ABGR8888;
    SDL_PixelFormat* texPixelFormat_ = nullptr;
    bool ownPainter_ = false;  // turned quads on the screen are painted by AffineQuadPainter
    bool ownBlits_ = true;     // and copies and fills drawn by ScreenBlitter
    bool painterFits_ = false; // the screen's layout suits the painter
    bool outputScaled_ = false;
    SDL_Rect clip_{0, 0, 0, 0}; // the region being redrawn on the screen
    bool probedCustomBlend_ = false;
    bool customBlend_ = false;
    SDL_BlendMode premulBlend_ = SDL_BLENDMODE_INVALID;
    SDL_BlendMode eraseBlend_ = SDL_BLENDMODE_INVALID;
    int screenW_ = 0, screenH_ = 0;
    float screenPointsH_ = 0;
    engine::TextureId nextId_ = 1;
    std::unordered_map<engine::TextureId, Tex> textures_;
    // Each texture by its id (ids count up and are never reused; a node of the map stays
    // where it is): find() indexes instead of hashing, for every quad a frame plans and draws.
    std::vector<Tex*> byId_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::vector<SDL_Vertex> verts_;
    bool partialRedraw_ = true;
    bool cpuTargets_ = true;
    // Scratch targets by size, for what SDL draws into a CPU target.
    std::map<std::pair<int, int>, SDL_Texture*> scratch_;
    bool prescale_ = true;
    bool havePrev_ = false;
    struct ScaledKey {
        engine::TextureId texture;
        std::uint32_t version;
        int sx, sy, sw, sh, w, h;
        auto operator<=>(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const;
    };
    // (Looked up for every scaled copy a frame draws: hashed.)
    std::unordered_map<ScaledKey, SDL_Texture*, ScaledKeyHash> scaled_;
    // Keeps px (w x h, the stretched texels) in tex as the cache's copy for key.
    SDL_Texture* keepStretched(const ScaledKey& key, SDL_Texture* tex, const std::vector<std::uint32_t>& px,
                               int w, int h);
    // Those of the cached copies whose texels are all one (a dim layer stretched across
    // the screen): their 1:1 copies blend that one texel instead of reading rows of it.
    std::unordered_set<const SDL_Texture*> uniformTexels_;
    // Packed copies of atlas frames that turned quads are painted from (paintAffine).
    struct PackedKey {
        engine::TextureId texture;
        std::uint32_t version;
        int x, y, w, h;
        auto operator<=>(const PackedKey&) const = default;
    };
    // A frame's packed copy (none: a picture of its own, painted from its texture's texels)
    // and where its texels are clear, which the painter leaves out.
    struct PackedFrame {
        std::vector<std::uint32_t> texels;
        // Per row, the first and last column whose texel is not clear (first > last: none).
        std::vector<std::int32_t> rowFirst, rowLast;
    };
    std::map<PackedKey, PackedFrame> packed_;
    // Caches evicted while a frame is drawn, freed when it is done (OwnDraw reads them).
    std::vector<SDL_Texture*> retiredTextures_;
    std::vector<std::map<PackedKey, PackedFrame>> retiredPacked_;
    long packedWords_ = 0;
    static constexpr long kMaxPackedFrame = 512 * 512;
    static constexpr long kPackedBudgetWords = 1l << 19; // 2 MB
    bool scaledCache_ = true;
    static constexpr int kMaxCachedPixels = 480 * 200;
    // Larger ones up to a screen's size, when asked for at one size in two frames running.
    static constexpr int kMaxBigCachedPixels = 960 * 1600;
    std::set<ScaledKey> bigAsked_, bigAskedBefore_; // this frame's requests, the last frame's
    // Farthest a plain copy's destination may reach, in pixels, before SDL's blit is not trusted.
    static constexpr float kCopyReach = 65536.0f;
    static constexpr long kCacheBudgetPixels = 4l << 20; // 16 MB
    long cachedPixels_ = 0;
    // What one draw call costs the software renderer beyond its pixels, in pixels.
    static constexpr double kCallCost = 64;
    engine::RedrawPlanner planner_{kCallCost};
    // Render targets redrawn from a clear are planned as the screen is: only where their
    // quads changed, and their sprites on the screen redraw only there.
    std::unordered_map<engine::TextureId, engine::RedrawPlanner> targetPlanners_;
    engine::PixelRect targetClip_; // the region of a target being redrawn (empty: all of it)
    // The CPU erase's coverage of a target by a quad (alpha per pixel), by the quad's key.
    std::unordered_map<std::uint64_t, std::vector<Uint8>> eraseCoverage_;
    void reclipTarget();
    // Copies a CPU target's sprite onto the screen from its premultiplied pixels where that
    // is a plain untinted 1:1 copy (false: drawn another way).
    bool copyPremultiplied(const engine::DrawCommand& q, const Frame& f, Tex& t);
    void drawTargetBlock(const engine::DrawCommand& begin, std::span<const engine::DrawCommand> inner);
    // A quad's key and pixel rectangle on a target of w x h pixels (the screen's or one's).
    // (`askedCache` is set where the answer depended on what the cache of stretched copies holds.)
    engine::RedrawPlanner::Quad planQuad(const engine::DrawCommand& q, const Frame& f, int w, int h,
                                         bool* askedCache = nullptr);
    // The screen quad i's item (quads asked in order from 0): the last frame's again where
    // the quad is the very command it was then, of a texture unchanged since, on a screen
    // in the same state (a board's hundreds of still balls are not looked into every frame).
    engine::RedrawPlanner::Quad screenItem(std::size_t i, const engine::DrawCommand& q, const Tex* t,
                                           const Frame& screen);
    struct PlanState {
        float scaleX = 0, scaleY = 0, heightPoints = 0;
        int w = 0, h = 0;
        bool software = false, scaledCache = false, outputScaled = false, ownPainter = false,
             ownBlits = false;
        friend bool operator==(const PlanState&, const PlanState&) = default;
    };
    struct PlannedQuad {
        engine::DrawCommand command;
        const Tex* tex = nullptr;
        std::uint32_t version = 0, wholeVersion = 0;
        bool again = false; // (not where the cache of stretched copies decided it)
        engine::RedrawPlanner::Quad item;
    };
    PlanState plannedState_;
    std::vector<PlannedQuad> planned_, lastPlanned_; // this frame's so far, the last frame's
    long plannedShift_ = 0; // where this frame's quads stand in the last frame's list
    // The screen pixels a plain copy covers with opaque texels alone, for the planner
    // (empty for any other copy, or where that part would be small).
    // The largest such part, and the largest beside it.
    std::pair<engine::PixelRect, engine::PixelRect> opaqueCover(const engine::DrawCommand& q, Tex* t,
                                                                const SDL_Rect& sr, const SDL_Rect& d,
                                                                const engine::PixelRect& clampTo);
    // The largest rectangle of opaque texels in sr, those in `besides` taken as not opaque.
    engine::PixelRect opaqueInside(Tex& t, const SDL_Rect& sr, const engine::PixelRect& besides = {});
    struct OpaqueKey {
        engine::TextureId texture;
        std::uint32_t version;
        int x, y, w, h;
        auto operator<=>(const OpaqueKey&) const = default;
    };
    std::map<OpaqueKey, std::pair<engine::PixelRect, engine::PixelRect>>
        opaqueParts_; // (of texture rectangles, in texels)
    static constexpr long kMinCoverPixels = 64 * 64;
    // Where a turned quad's texels that are not clear can land: within the image of a disc
    // round the middle of its texels (a light's rays end inside its square, whose turning
    // corners reach far beyond them). In points: the middle, the half extents of the
    // ellipse's box and the radius of a circle round it whatever the turn.
    struct ContentDisc {
        double cx = 0, cy = 0, halfX = 0, halfY = 0, radius = 0;
    };
    std::optional<ContentDisc> contentDisc(const engine::DrawCommand& q, Tex& t);
    // The ellipse's box in pixels of a w x h target, a pixel more on each side.
    static engine::PixelRect pixelsOf(const ContentDisc& disc, const Frame& f, int w, int h);
    // The farthest a texel of sr that is not clear reaches from sr's middle, in texels (-1: unknown).
    double contentRadius(Tex& t, const SDL_Rect& sr);
    std::map<OpaqueKey, double> contentRadii_;
    // Rows of such a turned backdrop planned apart (see drawScreen), and the storage for it.
    static constexpr int kLightBands = 12;
    std::vector<engine::RedrawPlanner::Quad> bandItems_;
    std::vector<int> bandOf_; // each planned item's quad
    std::vector<std::vector<int>> bandedQuads_;
    long lastRedrawn_ = 0;
    int lastRegions_ = 0;
    std::vector<SDL_Rect> presentRects_; // what the last submit redrew on the screen
    // Sends those rectangles to an X window (made at the first frame; null elsewhere);
    // while the screen is its image, every present goes through it.
    std::unique_ptr<X11ShmPresenter> shmPresenter_;
    bool shmPresenterTried_ = false;
    bool screenShared_ = false;
};

// The offscreen device that --headless and the scenario tests draw with: a software
// renderer on an RGBA surface, no window, no video driver needed.
// A `surfaceFormat` other than RGBA stands in for a window's surface (XRGB under X) in tests.
std::unique_ptr<engine::GraphicsDevice>
createOffscreenGraphicsDevice(float widthPoints, float heightPoints, float pixelRatio = 1.0f,
                              Uint32 surfaceFormat = SDL_PIXELFORMAT_ABGR8888);

// An accelerated renderer on a hidden window (GL through EGL with the offscreen video
// driver when there is no display); null when none is available.
std::unique_ptr<SdlGraphicsDevice> createAcceleratedOffscreenDevice(float widthPoints, float heightPoints,
                                                                    float pixelRatio = 1.0f);

} // namespace platform
