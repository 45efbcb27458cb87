// A window on X shows exactly what the software screen drew: the rectangles sent through
// shared memory, and the whole picture after partial redraws, a redraw of everything and
// a stretch of scaled output (SDL's own update) in between. Needs an X server (ctest runs
// these under Xvfb); skipped without one.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

#include "engine/render/FrameRenderer.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/sdl/SdlGraphicsDevice.h"
#include "platform/sdl/X11ShmPresenter.h"
#include "tests/support/TestFiles.h"

namespace {

// A shown window on the X server, and a connection of the test's own to read it back.
class XWindow : public testing::Test {
protected:
    void SetUp() override
    {
        if (!SDL_getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no X video: " << SDL_GetError();
        window_ = SDL_CreateWindow("present", 0, 0, kW, kH, SDL_WINDOW_SHOWN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        reader_ = XOpenDisplay(nullptr);
        ASSERT_NE(reader_, nullptr);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info));
        xid_ = info.info.x11.window;
    }
    void TearDown() override
    {
        if (reader_) XCloseDisplay(reader_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The window's pixels as the server holds them, 0xRRGGBB.
    std::vector<std::uint32_t> shown()
    {
        XImage* img = XGetImage(reader_, xid_, 0, 0, kW, kH, AllPlanes, ZPixmap);
        std::vector<std::uint32_t> px;
        if (!img) return px;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) px.push_back(std::uint32_t(XGetPixel(img, x, y)) & 0xFFFFFFu);
        XDestroyImage(img);
        return px;
    }

    static constexpr int kW = 96, kH = 64;
    SDL_Window* window_ = nullptr;
    Display* reader_ = nullptr;
    Window xid_ = 0;
};

void paint(SDL_Surface* s, std::uint32_t seed)
{
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            static_cast<std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
                SDL_MapRGB(s->format, Uint8(x * 2 + seed), Uint8(y * 3 + seed * 7), Uint8(seed * 40 + x + y));
}

std::uint32_t rgbAt(const SDL_Surface* s, int x, int y)
{
    Uint8 r, g, b;
    SDL_GetRGB(static_cast<const std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
}

bool inside(const std::vector<SDL_Rect>& rects, int x, int y)
{
    for (const SDL_Rect& r : rects)
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
}

} // namespace

using WindowPresent = XWindow;

TEST_F(WindowPresent, TheWindowShowsTheGivenRectanglesAndKeepsTheRestAsItWas)
{
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    ASSERT_NE(s, nullptr);
    auto presenter = platform::X11ShmPresenter::create(window_);
    if (!presenter) GTEST_SKIP() << "this X server shares no memory with us";

    // What the surface held comes along into the shared image.
    paint(s, 1);
    std::vector<std::uint32_t> before(std::size_t(kW * kH));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) before[std::size_t(y * kW + x)] = rgbAt(s, x, y);
    void* own = s->pixels;
    ASSERT_TRUE(presenter->adopt(s));
    EXPECT_NE(s->pixels, own);
    EXPECT_TRUE(presenter->adopt(s)); // (already)
    const std::vector<SDL_Rect> whole{{0, 0, kW, kH}};
    presenter->present(whole);
    presenter->finish();
    ASSERT_EQ(shown(), before);

    // Two rectangles, one reaching past the window's corner, an empty one, one wholly outside.
    paint(s, 2);
    const std::vector<SDL_Rect> rects{{5, 7, 20, 11}, {80, 50, 40, 40}, {30, 30, 0, 9}, {-20, 10, 10, 10}};
    std::vector<std::uint32_t> expected = before;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (inside(rects, x, y)) expected[std::size_t(y * kW + x)] = rgbAt(s, x, y);
    presenter->present(rects);
    presenter->finish();
    EXPECT_EQ(shown(), expected);

    // Given its own memory back, with what it holds, when the presenter goes.
    paint(s, 3);
    std::vector<std::uint32_t> last;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) last.push_back(rgbAt(s, x, y));
    presenter.reset();
    EXPECT_EQ(s->pixels, own);
    std::vector<std::uint32_t> after;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) after.push_back(rgbAt(s, x, y));
    EXPECT_EQ(after, last);

    // A surface of another size (the window's after a resize) gets an image of its size.
    presenter = platform::X11ShmPresenter::create(window_);
    ASSERT_NE(presenter, nullptr);
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, s->format->format);
    void* smallOwn = small->pixels;
    ASSERT_TRUE(presenter->adopt(small));
    paint(small, 4);
    presenter->present(std::vector<SDL_Rect>{{0, 0, 40, 30}});
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) expected[std::size_t(y * kW + x)] = rgbAt(small, x, y);
    presenter->finish();
    EXPECT_EQ(shown(), expected);

    // Pixels in another channel order are refused, and the surface keeps its memory.
    const Uint32 other =
        s->format->format == SDL_PIXELFORMAT_ABGR8888 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ABGR8888;
    SDL_Surface* swapped = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, other);
    void* swappedOwn = swapped->pixels;
    EXPECT_FALSE(presenter->adopt(swapped));
    EXPECT_EQ(swapped->pixels, swappedOwn);
    SDL_FreeSurface(swapped);
    presenter.reset(); // (no window's surface: the small one keeps the image's address)
    small->pixels = smallOwn;
    SDL_FreeSurface(small);
}

TEST_F(WindowPresent, TheWindowShowsTheScreenThroughPartialFullAndScaledFrames)
{
    rendertest::TempDir art;
    art.writePng("bg.png", rendertest::pattern(kW, kH));
    art.writePng("ball.png", engine::Image::filled(12, 12, 250, 200, 10, 160));
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_Renderer* r = SDL_CreateRenderer(window_, -1, 0);
    ASSERT_NE(r, nullptr) << SDL_GetError();
    auto dev = std::make_unique<platform::SdlGraphicsDevice>(r, nullptr, float(kW), float(kH));
    {
        engine::Director director(engine::Size(kW, kH), 1.0f);
        engine::Resources res(art.str(), dev.get());
        auto scene = engine::Node::create<engine::Scene>();
        director.runWithScene(scene);
        engine::FrameRenderer renderer(director, dev.get());
        auto bg = engine::Sprite::create(res, "bg.png");
        bg->setAnchorPoint({0, 0});
        scene->addChild(bg);
        std::vector<std::shared_ptr<engine::Sprite>> balls;
        for (int i = 0; i < 3; ++i) {
            balls.push_back(engine::Sprite::create(res, "ball.png"));
            balls.back()->setPosition(12.0f + 25 * i, 15.0f + 12 * i);
            scene->addChild(balls.back());
        }
        for (int step = 0; step < 10; ++step) {
            balls[std::size_t(step % 3)]->setPosition(balls[std::size_t(step % 3)]->position() +
                                                      engine::Vec2(3.5f, 2.0f));
            balls[1]->setRotation(float(step * 23));
            if (step == 4) renderer.invalidate(); // as after an expose: all of it again
            if (step == 6) dev->setOutputScaled(true);
            if (step == 7) dev->setOutputScaled(false);
            director.stepFrame();
            if (step == 6) continue; // (a scaled frame is the window's, not the screen's)
            dev->waitForPresented();
            engine::Image screen;
            ASSERT_TRUE(dev->readPixels(0, screen));
            std::vector<std::uint32_t> expected;
            for (std::size_t i = 0; i + 3 < screen.pixels.size(); i += 4)
                expected.push_back(std::uint32_t(screen.pixels[i]) << 16 |
                                   std::uint32_t(screen.pixels[i + 1]) << 8 | screen.pixels[i + 2]);
            ASSERT_EQ(shown(), expected)
                << "frame " << step << " (" << dev->lastRedrawnRegions() << " regions)";
        }
    }
    dev.reset();
}
