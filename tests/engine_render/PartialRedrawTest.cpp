// The software screen redraws only around what changed, and the picture is the same
// as a full redraw's.
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/FrameRenderer.h"
#include "engine/render/ParticleRain.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/sdl/SdlGraphicsDevice.h"
#include "tests/support/TestFiles.h"

using namespace engine;
using namespace rendertest;

TEST(PartialRedraw, SamePictureAsAFullRedrawWhileRedrawingLess)
{
    TempDir art;
    Image bgImg = pattern(120, 200);
    art.writePng("bg.png", bgImg);
    Image ball = Image::filled(16, 16, 250, 200, 10, 255);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x - 8) * (x - 8) + (y - 8) * (y - 8) > 49) ball.pixels[std::size_t(y * 16 + x) * 4 + 3] = 60;
    art.writePng("ball.png", ball);

    auto run = [&](bool partial, std::vector<long>* redrawn) {
        auto dev = platform::createOffscreenGraphicsDevice(120, 200);
        auto* sdl = static_cast<platform::SdlGraphicsDevice*>(dev.get());
        sdl->setPartialRedraw(partial);
        std::vector<Image> frames;
        {
            Director director(Size(120, 200), 1.0f);
            Resources res(art.str(), dev.get());
            auto scene = Node::create<Scene>();
            director.runWithScene(scene);
            FrameRenderer renderer(director, dev.get());
            auto bg = Sprite::create(res, "bg.png");
            bg->setAnchorPoint({0, 0});
            scene->addChild(bg);
            std::vector<std::shared_ptr<Sprite>> balls;
            for (int i = 0; i < 6; ++i) {
                auto b = Sprite::create(res, "ball.png");
                b->setPosition(15.0f + 18 * i, 40.0f + 20 * i);
                scene->addChild(b);
                balls.push_back(b);
            }
            // Two overlapping balls that never move but change places in the drawing order,
            // one that hides and shows, and ones taken out and put back in the middle of the
            // list: unchanged quads in a new order draw new pixels.
            auto under = Sprite::create(res, "ball.png"), over = Sprite::create(res, "bg.png");
            under->setPosition(30, 150);
            over->setPosition(38, 156);
            over->setScale(0.1f);
            scene->addChild(under, 2);
            scene->addChild(over, 3);
            for (int step = 0; step < 12; ++step) {
                balls[step % 6]->setPosition(balls[step % 6]->position() + Vec2(3.5f, -2.25f));
                balls[(step + 3) % 6]->setRotation(float(step * 17));
                balls[1]->setOpacity(std::uint8_t(255 - step * 10));
                if (step % 3 == 1) {
                    under->setZOrder(step % 2 ? 4 : 2);
                    over->setZOrder(3);
                }
                balls[4]->setVisible(step % 4 != 2);
                if (step == 5) balls[2]->removeFromParent();
                if (step == 8) scene->addChild(balls[2]);
                director.stepFrame();
                if (redrawn) redrawn->push_back(sdl->lastRedrawnPixels());
                frames.emplace_back();
                dev->readPixels(0, frames.back());
            }
        }
        return frames;
    };
    std::vector<long> redrawn;
    const std::vector<Image> partial = run(true, &redrawn);
    const std::vector<Image> full = run(false, nullptr);
    ASSERT_EQ(partial.size(), full.size());
    for (std::size_t f = 0; f < full.size(); ++f)
        EXPECT_EQ(partial[f].pixels, full[f].pixels) << "frame " << f;
    EXPECT_EQ(redrawn.front(), 120 * 200); // the first frame is whole
    for (std::size_t i = 1; i < redrawn.size(); ++i) EXPECT_LT(redrawn[i], 120 * 200 / 2) << i;
}

// Level play: 150 snow particles (scaled copies of a small texture, growing, appearing and
// dying, so the quad list changes length and order) over a background, a ball flying
// across them, one turning, three mirrored and moving, one stretched across the top, one tinted, one
// fading and one added. Every frame, partial redraws with the cache of scaled copies and
// the screen's own copies must match full redraws that let SDL stretch and blit every
// copy, exactly, and the partial ones must really redraw less.
class PartialRedrawPlay : public ::testing::TestWithParam<Uint32> {};

TEST_P(PartialRedrawPlay, ManySmallChangesDrawTheSamePixelsAsFullFrames)
{
    TempDir art;
    art.writePng("bg.png", pattern(480, 800));
    Image flake = Image::filled(16, 16, 255, 255, 255, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int d2 = (2 * x - 15) * (2 * x - 15) + (2 * y - 15) * (2 * y - 15);
            flake.pixels[std::size_t(y * 16 + x) * 4 + 3] = std::uint8_t(std::max(0, 255 - d2));
        }
    art.writePng("flake.png", flake);
    Image ball = pattern(20, 20);
    for (int y = 0; y < 20; ++y) ball.pixels[std::size_t(y * 20 + y) * 4 + 3] = 90;
    art.writePng("ball.png", ball);

    struct Run {
        std::unique_ptr<GraphicsDevice> dev;
        std::unique_ptr<Director> director;
        std::unique_ptr<Resources> res;
        std::unique_ptr<FrameRenderer> renderer;
        std::shared_ptr<Sprite> flyer, turner, fader, glow, flipped[5];
        TexturePtr repainted; // a still sprite's picture, its pixels replaced now and then
        platform::SdlGraphicsDevice* sdl = nullptr;
    };
    // The device under test against the reference (full frames, SDL stretching and blitting every copy),
    // on an RGBA screen and on an XRGB one (a window under X).
    const Uint32 screenFormat = GetParam();
    auto make = [&](bool partial) {
        Run r;
        r.dev = platform::createOffscreenGraphicsDevice(480, 800, 1.0f, screenFormat);
        r.sdl = static_cast<platform::SdlGraphicsDevice*>(r.dev.get());
        r.sdl->setPartialRedraw(partial);
        r.sdl->setScaledCopyCache(partial);
        r.sdl->setOwnBlits(partial);
        r.director = std::make_unique<Director>(Size(480, 800), 1.0f);
        r.res = std::make_unique<Resources>(art.str(), r.dev.get());
        auto scene = Node::create<Scene>();
        r.director->runWithScene(scene);
        r.renderer = std::make_unique<FrameRenderer>(*r.director, r.dev.get());
        auto bg = Sprite::create(*r.res, "bg.png");
        bg->setAnchorPoint({0, 0});
        scene->addChild(bg, -1);
        auto snow = ParticleRain::create();
        snow->setPosition(240, 800);
        snow->life = 2.5f;
        snow->speed = 260;
        snow->startSize = 6;
        snow->startSizeVar = 6;
        snow->endSize = 15;
        snow->endSizeVar = 15;
        snow->startColor = snow->endColor = Color4F{1, 1, 1, 1};
        snow->startColorVar = snow->endColorVar = Color4F{0, 0, 0, 0.5f};
        snow->setTexture(r.res->textures().addImage("flake.png"));
        snow->seed(99);
        scene->addChild(snow, 0);
        r.flyer = Sprite::create(*r.res, "ball.png");
        r.flyer->setPosition(60, 60);
        scene->addChild(r.flyer, 1);
        r.turner = Sprite::create(*r.res, "ball.png");
        r.turner->setPosition(360, 400);
        scene->addChild(r.turner, 1);
        // A bar stretched across the top, where the snow starts.
        auto bar = Sprite::create(*r.res, "ball.png");
        bar->setPosition(240, 784);
        bar->setScale(24.0f, 1.7f);
        scene->addChild(bar, 1);
        // Mirrored across, down and both, moving by parts of a pixel (one off the left edge);
        // then a bar stretched across and mirrored down (as SDL stretches and then mirrors)
        // and one shrunk and mirrored across.
        for (int k = 0; k < 5; ++k) {
            r.flipped[k] = Sprite::create(*r.res, "ball.png");
            r.flipped[k]->setPosition(k == 2 ? 4.0f : 120.0f + 50.0f * float(k), k == 3 ? 700.0f : 600.0f);
            r.flipped[k]->setFlipX(k != 1 && k != 3);
            r.flipped[k]->setFlipY(k != 0 && k != 4);
            if (k == 3) r.flipped[k]->setScale(23.7f, 1.55f);
            if (k == 4) r.flipped[k]->setScale(0.71f, 1.3f);
            scene->addChild(r.flipped[k], 1);
        }
        auto tinted = Sprite::create(*r.res, "ball.png");
        tinted->setPosition(300.5f, 650.25f);
        tinted->setColor(Color3B{200, 120, 60});
        scene->addChild(tinted, 1);
        // A still sprite over the snow whose picture is painted anew in place: its quad
        // stays the very same, its pixels do not.
        r.repainted = r.res->textures().addImage("repainted", pattern(20, 20), 1.0f);
        auto still = Sprite::createWithTexture(r.repainted);
        still->setPosition(250, 450);
        scene->addChild(still, 1);
        r.fader = Sprite::create(*r.res, "flake.png");
        r.fader->setPosition(200, 300);
        scene->addChild(r.fader, 1);
        r.glow = Sprite::create(*r.res, "flake.png");
        r.glow->setBlendFunc(BlendFunc::additive());
        r.glow->setPosition(100, 500);
        scene->addChild(r.glow, 2);
        return r;
    };
    Run partial = make(true), full = make(false);
    int partialFrames = 0, maxParticles = 0;
    for (int step = 0; step < 150; ++step) {
        for (Run* r : {&partial, &full}) {
            r->flyer->setPosition(r->flyer->position() + Vec2(2.5f, 4.5f));
            r->turner->setRotation(float(step * 3));
            r->fader->setOpacity(std::uint8_t(255 - step));
            r->glow->setPosition(r->glow->position() + Vec2(1.25f, -0.5f));
            for (const auto& f : r->flipped)
                f->setPosition(f->position() + Vec2(step % 8 < 4 ? 0.75f : -1.0f, -0.5f));
            if (step % 10 == 5) {
                Image repaint = pattern(20, 20);
                for (std::size_t k = 0; k < repaint.pixels.size(); k += 4)
                    repaint.pixels[k] ^= std::uint8_t(step);
                r->dev->updateTexture(r->repainted->id(), repaint);
            }
            r->director->stepFrame();
        }
        if (step >= 100)
            maxParticles = std::max(maxParticles, int(partial.renderer->lastFrame().quadCount()));
        Image a, b;
        ASSERT_TRUE(partial.dev->readPixels(0, a));
        ASSERT_TRUE(full.dev->readPixels(0, b));
        ASSERT_EQ(a.pixels.size(), b.pixels.size());
        std::size_t diff = 0;
        int mx0 = 9999, my0 = 9999, mx1 = -1, my1 = -1;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            if (a.pixels[i] != b.pixels[i]) {
                ++diff;
                const int px = int(i / 4) % a.width, py = int(i / 4) / a.width;
                mx0 = std::min(mx0, px);
                my0 = std::min(my0, py);
                mx1 = std::max(mx1, px);
                my1 = std::max(my1, py);
            }
        ASSERT_EQ(diff, 0u) << "frame " << step << ", pixels " << mx0 << "," << my0 << " to " << mx1 << ","
                            << my1;
        if (step > 0 && partial.sdl->lastRedrawnPixels() < 480 * 800) ++partialFrames;
    }
    EXPECT_GT(maxParticles, 100);  // the rain is really falling
    EXPECT_GT(partialFrames, 100); // and most frames redraw only part of the screen
}

INSTANTIATE_TEST_SUITE_P(ScreenFormats, PartialRedrawPlay,
                         ::testing::Values(Uint32(SDL_PIXELFORMAT_ABGR8888), Uint32(SDL_PIXELFORMAT_RGB888)));

// A light turning over a backdrop whose texels are clear outside a disc in its middle
// (coloured where clear, so a blend that takes a clear texel's colour shows it): where a
// clear texel leaves what is under it (normal and additive blends) only the disc's box is
// redrawn, though the square's corners sweep far beyond it; where it does not (multiplied,
// copied) the corners change pixels too and are redrawn. Sprites move under the light and
// over it; every frame must match a full redraw.
class PartialRedrawLight : public ::testing::TestWithParam<Uint32> {};

TEST_P(PartialRedrawLight, ATurningLightRedrawsWhereItsTexelsReach)
{
    TempDir art;
    art.writePng("bg.png", pattern(200, 200));
    Image light = Image::filled(64, 64, 255, 0, 40, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if ((2 * x - 63) * (2 * x - 63) + (2 * y - 63) * (2 * y - 63) < 4 * 20 * 20) {
                std::uint8_t* p = &light.pixels[std::size_t(y * 64 + x) * 4];
                p[0] = std::uint8_t(200 + x);
                p[1] = std::uint8_t(4 * y);
                p[2] = 90;
                p[3] = std::uint8_t(x % 5 == 0 ? 0 : 60 + 3 * y); // rays with clear gaps
            }
    art.writePng("light.png", light);
    art.writePng("ball.png", pattern(8, 8));
    struct Case {
        const char* what;
        BlendFunc blend;
        bool withinDisc; // only the disc's box redraws
    };
    const std::vector<Case> cases = {
        {"normal", BlendFunc::normal(), true},
        {"additive", BlendFunc::additive(), true},
        {"multiplied", BlendFunc{BlendFactor::DstColor, BlendFactor::Zero}, false},
        {"copied", BlendFunc::opaque(), false},
    };
    struct Run {
        std::unique_ptr<GraphicsDevice> dev;
        std::unique_ptr<Director> director;
        std::unique_ptr<Resources> res;
        std::unique_ptr<FrameRenderer> renderer;
        std::shared_ptr<Sprite> light, under, over;
    };
    auto make = [&](bool partial, const Case& c) {
        Run r;
        r.dev = platform::createOffscreenGraphicsDevice(200, 200, 1.0f, GetParam());
        static_cast<platform::SdlGraphicsDevice*>(r.dev.get())->setPartialRedraw(partial);
        r.director = std::make_unique<Director>(Size(200, 200), 1.0f);
        r.res = std::make_unique<Resources>(art.str(), r.dev.get());
        auto scene = Node::create<Scene>();
        r.director->runWithScene(scene);
        r.renderer = std::make_unique<FrameRenderer>(*r.director, r.dev.get());
        auto bg = Sprite::create(*r.res, "bg.png");
        bg->setAnchorPoint({0, 0});
        scene->addChild(bg);
        r.under = Sprite::create(*r.res, "ball.png");
        scene->addChild(r.under);
        r.light = Sprite::create(*r.res, "light.png");
        r.light->setPosition(100, 100);
        r.light->setScale(2.0f); // a 128-pixel square; the disc reaches 42 pixels out
        r.light->setBlendFunc(c.blend);
        scene->addChild(r.light);
        r.over = Sprite::create(*r.res, "ball.png");
        scene->addChild(r.over);
        return r;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run partial = make(true, c), full = make(false, c);
        auto* sdl = static_cast<platform::SdlGraphicsDevice*>(partial.dev.get());
        long most = 0;
        for (int step = 0; step < 40; ++step) {
            for (Run* r : {&partial, &full}) {
                r->light->setRotation(float(step) * 7.0f);
                r->under->setPosition(80.0f + float(step), 90.0f + float(step % 7));
                r->over->setPosition(120.0f - float(step), 110.0f);
                r->director->stepFrame();
            }
            Image a, b;
            ASSERT_TRUE(partial.dev->readPixels(0, a));
            ASSERT_TRUE(full.dev->readPixels(0, b));
            ASSERT_EQ(a.pixels, b.pixels) << "frame " << step;
            // (Unturned in the first frame, the light is a plain copy over its whole square.)
            if (step > 1) most = std::max(most, sdl->lastRedrawnPixels());
        }
        // The disc's box, 85 pixels across and a pixel more each side; the square's
        // corners at an eighth of a turn sweep a box 181 pixels across.
        if (c.withinDisc) EXPECT_LE(most, 90 * 90);
        else EXPECT_GT(most, 150 * 150);
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenFormats, PartialRedrawLight,
                         ::testing::Values(Uint32(SDL_PIXELFORMAT_ABGR8888), Uint32(SDL_PIXELFORMAT_RGB888)));

// Sprites a scene can hold but no screen can show right: far off, scaled past any screen,
// not a number. Those past the draw list's reach are left out, the rest draw as well as
// they can, and a plain sprite beside them is drawn as ever, in full and partial redraws.
TEST(PartialRedraw, QuadsFarOffHugeOrNotANumberLeaveTheRestOfTheFrameRight)
{
    TempDir art;
    art.writePng("red.png", Image::filled(16, 16, 255, 0, 0, 255));
    art.writePng("green.png", Image::filled(8, 8, 0, 255, 0, 255));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Vec2 position;
        float scale, rotation;
        bool listed;    // in the draw list
        bool coversAll; // the red quad covers the whole screen
    };
    const std::vector<Case> cases = {
        {"far off", {1e30f, -1e30f}, 1, 0, false, false},
        {"not a number", {nan, 50}, 1, 0, false, false},
        {"scaled past the list's reach", {60, 100}, 1e30f, 0, false, false},
        {"turned, scaled past it", {60, 100}, 1e30f, 30, false, false},
        {"scaled to a million", {60, 100}, 1e6f, 0, true, true},
        {"turned, scaled to a million", {60, 100}, 1e6f, 30, true, true},
        {"just off, turned", {-2e6f, 100}, 1e5f, 30, true, false},
    };
    for (const Case& c : cases) {
        for (bool partial : {true, false}) {
            auto dev = platform::createOffscreenGraphicsDevice(120, 200);
            static_cast<platform::SdlGraphicsDevice*>(dev.get())->setPartialRedraw(partial);
            Image out;
            std::size_t listed = 0;
            {
                Director director(Size(120, 200), 1.0f);
                Resources res(art.str(), dev.get());
                auto scene = Node::create<Scene>();
                director.runWithScene(scene);
                FrameRenderer renderer(director, dev.get());
                auto odd = Sprite::create(res, "red.png");
                scene->addChild(odd);
                auto plain = Sprite::create(res, "green.png");
                plain->setPosition(10, 10);
                scene->addChild(plain, 1);
                for (int step = 0; step < 3; ++step) {
                    odd->setPosition(c.position + Vec2(float(step), 0));
                    odd->setScale(c.scale);
                    odd->setRotation(c.rotation);
                    director.stepFrame();
                }
                listed = renderer.lastFrame().quadCount();
                dev->readPixels(0, out);
            }
            SCOPED_TRACE(std::string(c.what) + (partial ? ", partial" : ", full"));
            EXPECT_EQ(listed, c.listed ? 2u : 1u);
            auto at = [&](int x, int y) { return &out.pixels[std::size_t(y * out.width + x) * 4]; };
            // The green sprite at (10, 10) from the bottom: rows 186-193 from the top.
            EXPECT_EQ(at(10, 190)[1], 255);
            EXPECT_EQ(at(10, 190)[0], 0);
            EXPECT_EQ(at(100, 20)[0] == 255, c.coversAll);
            EXPECT_EQ(at(20, 150)[0] == 255, c.coversAll);
        }
    }
}

// A quad drawn in several regions of a frame is drawn by the first and replayed by the
// rest from the pixels the first found; when the cache of stretched copies fills in the
// middle of the frame and is emptied, a stretched bar under every region must still be
// replayed right (the emptied copies live until the frame is drawn). Forty small sprites
// over the bar take a new size every frame, so the cache fills every 25 frames or so, at a
// different region each time; every frame must match a full redraw.
TEST(PartialRedraw, ReplaysOutliveTheStretchedCopiesEmptiedWithinTheFrame)
{
    TempDir art;
    art.writePng("bg.png", pattern(480, 800));
    art.writePng("ball.png", pattern(10, 10));
    auto make = [&](bool partial) {
        auto dev = platform::createOffscreenGraphicsDevice(480, 800);
        static_cast<platform::SdlGraphicsDevice*>(dev.get())->setPartialRedraw(partial);
        return dev;
    };
    auto partialDev = make(true), fullDev = make(false);
    auto* sdl = static_cast<platform::SdlGraphicsDevice*>(partialDev.get());
    struct Run {
        std::unique_ptr<Director> director;
        std::unique_ptr<Resources> res;
        std::unique_ptr<FrameRenderer> renderer;
        std::vector<std::shared_ptr<Sprite>> small;
    };
    auto start = [&](GraphicsDevice* dev) {
        Run r;
        r.director = std::make_unique<Director>(Size(480, 800), 1.0f);
        r.res = std::make_unique<Resources>(art.str(), dev);
        auto scene = Node::create<Scene>();
        r.director->runWithScene(scene);
        r.renderer = std::make_unique<FrameRenderer>(*r.director, dev);
        auto bg = Sprite::create(*r.res, "bg.png");
        bg->setAnchorPoint({0, 0});
        scene->addChild(bg);
        auto bar = Sprite::create(*r.res, "ball.png"); // 400 x 200 pixels, stretched once
        bar->setPosition(240, 400);
        bar->setScale(40.0f, 20.0f);
        scene->addChild(bar);
        for (int i = 0; i < 40; ++i) {
            auto s = Sprite::create(*r.res, "ball.png");
            s->setPosition(70.0f + float(i % 8) * 48, 330.0f + float(i / 8) * 35);
            scene->addChild(s);
            r.small.push_back(s);
        }
        return r;
    };
    Run partial = start(partialDev.get()), full = start(fullDev.get());
    int partialFrames = 0;
    for (int step = 0; step < 80; ++step) {
        for (Run* r : {&partial, &full}) {
            for (int i = 0; i < 40; ++i) {
                const int n = step * 40 + i;
                r->small[std::size_t(i)]->setScale(0.6f + float(n * 7 % 40) / 10.0f,
                                                   0.6f + float(n * 11 % 39) / 10.0f);
            }
            r->director->stepFrame();
        }
        Image a, b;
        ASSERT_TRUE(partialDev->readPixels(0, a));
        ASSERT_TRUE(fullDev->readPixels(0, b));
        ASSERT_EQ(a.pixels, b.pixels) << "frame " << step;
        if (sdl->lastRedrawnRegions() > 1) ++partialFrames;
    }
    EXPECT_GT(partialFrames, 70); // the bar was drawn by several regions a frame
}

// A whole frame starts from black, which a first picture covering the screen opaquely
// leaves nothing of; where that picture falls short of an edge, or lets what is under it
// show, the black must be there, never the last frame's pixels.
TEST(PartialRedraw, WholeFramesStartFromBlackUnlessTheFirstPictureCoversTheScreen)
{
    TempDir art;
    art.writePng("red.png", Image::filled(120, 200, 255, 0, 0, 255));
    art.writePng("clear-red.png", Image::filled(120, 200, 255, 0, 0, 128));
    art.writePng("green.png", Image::filled(8, 8, 0, 255, 0, 255));
    struct Frame {
        const char* what;
        const char* picture;
        float x;              // the picture's left edge, in points
        std::uint8_t leftRed; // the red of the screen's first column
    };
    const std::vector<Frame> frames = {
        {"covering", "red.png", 0, 255},
        {"short of the left edge", "red.png", 5, 0},
        {"covering again", "red.png", 0, 255},
        {"translucent", "clear-red.png", 0, 128},
    };
    auto dev = platform::createOffscreenGraphicsDevice(120, 200);
    static_cast<platform::SdlGraphicsDevice*>(dev.get())->setPartialRedraw(false);
    Director director(Size(120, 200), 1.0f);
    Resources res(art.str(), dev.get());
    auto scene = Node::create<Scene>();
    director.runWithScene(scene);
    FrameRenderer renderer(director, dev.get());
    auto plain = Sprite::create(res, "green.png");
    plain->setPosition(60, 100);
    scene->addChild(plain, 1);
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        auto picture = Sprite::create(res, f.picture);
        picture->setAnchorPoint({0, 0});
        picture->setPosition(f.x, 0);
        scene->addChild(picture, 0);
        director.stepFrame();
        Image out;
        ASSERT_TRUE(dev->readPixels(0, out));
        auto at = [&](int x, int y) { return &out.pixels[std::size_t(y * out.width + x) * 4]; };
        EXPECT_NEAR(at(0, 100)[0], f.leftRed, 1);
        EXPECT_EQ(at(0, 100)[1], 0);
        EXPECT_EQ(at(119, 10)[0], f.leftRed > 0 ? at(0, 100)[0] : 255);
        EXPECT_EQ(at(60, 100)[1], 255); // (the sprite over it)
        picture->removeFromParent();
    }
}
