// The masked drawing the cat carousels need, on the software renderer (CPU path) and
// on an accelerated one (custom blend modes): both must give the same picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/sdl/SdlGraphicsDevice.h"
#include "tests/support/TestFiles.h"

using namespace engine;
using namespace rendertest;

namespace {

constexpr int kW = 64, kH = 48;

// Mask: opaque on the left half, transparent on the right, a soft column between.
Image maskImage()
{
    Image m = Image::filled(40, 40, 255, 255, 255, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            m.pixels[std::size_t(y * 40 + x) * 4 + 3] = x < 19 ? 255 : x == 19 || x == 20 ? 128 : 0;
    return m;
}

// Renders: blue background, then a render texture holding a red square cut by the mask.
Image drawMasked(GraphicsDevice& device, const std::string& root)
{
    Director director(Size(kW, kH), 1.0f);
    Resources res(root, &device);
    auto scene = Node::create<Scene>();
    director.runWithScene(scene);
    FrameRenderer renderer(director, &device);

    auto bg = Sprite::create(res, "blue.png");
    bg->setAnchorPoint({0, 0});
    scene->addChild(bg);

    auto mask = Sprite::create(res, "mask.png");
    mask->setBlendFunc(BlendFunc::erase());
    mask->setPosition(20, 20);
    auto child = Sprite::create(res, "red.png");
    child->setPosition(20, 20);
    child->setOpacity(200);
    auto rt = RenderTexture::create(res, 40, 40);
    rt->sprite()->setBlendFunc(BlendFunc::normal());
    rt->setPosition(10, 4);
    scene->addChild(rt);

    rt->clear(0, 0, 0, 0);
    rt->begin();
    rt->visitNode(*mask);
    rt->visitNode(*child);
    rt->setAlphaOnly(true);
    rt->visitNode(*mask);
    rt->setAlphaOnly(false);
    rt->end();
    director.stepFrame();

    Image out;
    device.readPixels(0, out);
    return out;
}

struct MaskArt : TempDir {
    MaskArt()
    {
        writePng("mask.png", maskImage());
        writePng("red.png", Image::filled(40, 40, 255, 0, 0, 255));
        writePng("blue.png", Image::filled(kW, kH, 0, 0, 255, 255));
    }
};

std::array<int, 4> px(const Image& img, int x, int yFromTop)
{
    const std::size_t i = std::size_t(yFromTop * img.width + x) * 4;
    return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2], img.pixels[i + 3]};
}

} // namespace

TEST(RenderTexture, MaskCutsChildrenOnTheSoftwareRenderer)
{
    MaskArt art;
    auto device = platform::createOffscreenGraphicsDevice(kW, kH);
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->supportsCustomBlend());
    const Image img = drawMasked(*device, art.str());
    ASSERT_EQ(img.width, kW);
    // Rows 4..43 from the top hold the texture (placed at y 4..44 from the bottom).
    const int row = 20;
    // Left of the texture: background. Under the mask's opaque half: background too.
    EXPECT_EQ(px(img, 5, row), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(px(img, 15, row), (std::array<int, 4>{0, 0, 255, 255}));
    // Under the transparent half: red at opacity 200 over blue.
    const auto red = px(img, 40, row);
    EXPECT_NEAR(red[0], 200, 3);
    EXPECT_NEAR(red[2], 55, 3);
}

TEST(RenderTexture, SoftwareAndAcceleratedPicturesAgree)
{
    MaskArt art;
    auto accel = platform::createAcceleratedOffscreenDevice(kW, kH);
    if (!accel || !accel->supportsCustomBlend())
        GTEST_SKIP() << "no accelerated renderer with custom blend modes here";
    auto soft = platform::createOffscreenGraphicsDevice(kW, kH);
    const Image a = drawMasked(*soft, art.str());
    const Image b = drawMasked(*accel, art.str());
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    int worst = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        if (i % 4 == 3) continue;
        worst = std::max(worst, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    }
    EXPECT_LE(worst, 8) << "renderer " << accel->name();
    // The same device with its CPU paths forced gives the same picture as well.
    accel->setForceCpuPaths(true);
    const Image c = drawMasked(*accel, art.str());
    int worstCpu = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (i % 4 != 3) worstCpu = std::max(worstCpu, std::abs(int(c.pixels[i]) - int(b.pixels[i])));
    EXPECT_LE(worstCpu, 8);
}

TEST(RenderTexture, RecordsPassesUntilDrawnAndClearDropsOlderOnes)
{
    MaskArt art;
    Resources res(art.str());
    auto rt = RenderTexture::create(res, 10, 10);
    auto s = Sprite::create(res, "red.png");
    rt->begin();
    rt->visitNode(*s);
    rt->end();
    EXPECT_EQ(rt->pending().quadCount(), 1u);
    rt->clear(0, 0, 0, 0);
    EXPECT_EQ(rt->pending().size(), 1u);
    rt->visitNode(*s); // outside begin/end: ignored
    EXPECT_EQ(rt->pending().size(), 1u);
    rt->beginWithClear(1, 1, 1, 1);
    rt->setAlphaOnly(true);
    rt->visitNode(*s);
    rt->end();
    EXPECT_TRUE(rt->pending().commands().back().alphaOnly);
    DrawList list;
    rt->visit(VisitContext{list, AffineTransform::identity(), 1.0f});
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(list.commands()[0].kind, DrawCommand::Kind::BeginTarget);
    EXPECT_TRUE(rt->pending().empty());
}

TEST(RenderTexture, RecordedQuadsOfAWalkAreTheQuadsVisitingDraws)
{
    // A walk made elsewhere (to tell whether nodes changed) recorded instead of a second
    // visit: the same quads, alpha-only ones marked so, and no other kind of command.
    MaskArt art;
    Resources res(art.str());
    auto s = Sprite::create(res, "red.png");
    s->setPosition(3, 4);
    s->setRotation(30);
    for (const bool alphaOnly : {false, true}) {
        SCOPED_TRACE(alphaOnly);
        auto visited = RenderTexture::create(res, 10, 10), recorded = RenderTexture::create(res, 10, 10);
        DrawList walk;
        s->visit(VisitContext{walk, AffineTransform::identity(), 1.0f});
        walk.addClear({1, 2, 3, 4});
        for (auto& rt : {visited, recorded}) {
            rt->begin();
            rt->setAlphaOnly(alphaOnly);
            if (rt == visited) rt->visitNode(*s);
            else rt->recordQuads(walk);
            rt->end();
        }
        ASSERT_EQ(recorded->pending().size(), visited->pending().size());
        for (std::size_t i = 0; i < visited->pending().size(); ++i) {
            const DrawCommand &a = visited->pending().commands()[i], &b = recorded->pending().commands()[i];
            EXPECT_EQ(b.kind, DrawCommand::Kind::Quad);
            EXPECT_EQ(b.alphaOnly, alphaOnly);
            EXPECT_EQ(b.texture, a.texture);
            for (int k = 0; k < 4; ++k) EXPECT_EQ(b.v[k], a.v[k]);
        }
    }
}

namespace {

// A masked carousel's frames on the software renderer: a render target cleared and drawn
// each frame (the mask cut, a picture copied 1:1, a ball moving, tinted and fading, one
// scaled, one flipped, one added, optionally one turning), shown over a background and
// a ball that now and then moves under it, with a ball over it that moves too.
// Returns each frame's screen; `cpuTargets` draws the target with the device's own code.
std::vector<Image> carouselFrames(const std::string& root, bool cpuTargets, bool partial, bool turning)
{
    auto device = platform::createOffscreenGraphicsDevice(96, 96, 1.0f, SDL_PIXELFORMAT_XRGB8888);
    auto* sdl = static_cast<platform::SdlGraphicsDevice*>(device.get());
    sdl->setCpuTargets(cpuTargets);
    sdl->setPartialRedraw(partial);
    std::vector<Image> frames;
    Director director(Size(96, 96), 1.0f);
    Resources res(root, device.get());
    auto scene = Node::create<Scene>();
    director.runWithScene(scene);
    FrameRenderer renderer(director, device.get());
    auto bg = Sprite::create(res, "bg.png");
    bg->setAnchorPoint({0, 0});
    scene->addChild(bg);
    auto below = Sprite::create(res, "ball.png");
    below->setPosition(20, 30);
    scene->addChild(below);
    auto rt = RenderTexture::create(res, 64, 64);
    rt->sprite()->setBlendFunc(BlendFunc::normal());
    rt->setPosition(48, 48);
    scene->addChild(rt);
    auto above = Sprite::create(res, "ball.png");
    scene->addChild(above);

    auto mask = Sprite::create(res, "mask.png");
    mask->setBlendFunc(BlendFunc::erase());
    mask->setPosition(32, 32);
    auto panel = Sprite::create(res, "bg.png");
    panel->setPosition(30, 34);
    panel->setScale(0.5f); // a scaled copy (cached and blitted)
    auto picture = Sprite::create(res, "ball.png");
    auto ball = Sprite::create(res, "ball.png");
    auto flipped = Sprite::create(res, "ball.png");
    flipped->setFlipX(true);
    auto glow = Sprite::create(res, "ball.png");
    glow->setBlendFunc(BlendFunc::additive());
    auto turner = Sprite::create(res, "ball.png");
    for (int step = 0; step < 16; ++step) {
        picture->setPosition(12, 50);
        ball->setPosition(10.0f + 2.5f * step, 20.0f + step);
        ball->setColor({255, 180, 90});
        ball->setOpacity(std::uint8_t(250 - 12 * step));
        flipped->setPosition(50, 12.0f + 0.5f * step);
        glow->setPosition(40.0f - step, 40);
        turner->setPosition(30, 14);
        turner->setRotation(float(step * 13));
        if (step % 5 == 4) below->setPosition(below->position() + Vec2(7, 3));
        below->setVisible(step != 11);
        above->setPosition(70.0f - step, 60);
        rt->clear(0, 0, 0, 0);
        rt->begin();
        rt->visitNode(*mask);
        for (Sprite* s : {panel.get(), picture.get(), ball.get(), flipped.get(), glow.get()})
            rt->visitNode(*s);
        if (turning) rt->visitNode(*turner);
        rt->setAlphaOnly(true);
        rt->visitNode(*mask);
        rt->setAlphaOnly(false);
        rt->end();
        director.stepFrame();
        frames.emplace_back();
        device->readPixels(0, frames.back());
    }
    return frames;
}

struct CarouselArt : TempDir {
    CarouselArt()
    {
        writePng("bg.png", pattern(96, 96));
        Image mask = Image::filled(64, 64, 255, 255, 255, 0);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                mask.pixels[std::size_t(y * 64 + x) * 4 + 3] = std::uint8_t(x < 8 || y > 58 ? 255 : x * 2);
        writePng("mask.png", mask);
        Image ball = pattern(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((x - 8) * (x - 8) + (y - 8) * (y - 8) > 40)
                    ball.pixels[std::size_t(y * 16 + x) * 4 + 3] = 90;
        writePng("ball.png", ball);
    }
};

} // namespace

// The software renderer's targets are drawn by the device's own copies and fills (what they
// cannot draw, as the flipped copy, through SDL on a scratch target): the same pixels as
// SDL drawing into the target, frame after frame, redrawn whole or in parts (the screen
// under the target's sprite then kept between frames, taken again where the ball under
// it moved or hid).
TEST(RenderTexture, CpuTargetsDrawWhatSdlDrawsIntoATarget)
{
    CarouselArt art;
    const std::vector<Image> sdlFull = carouselFrames(art.str(), false, false, false);
    for (bool partial : {false, true}) {
        SCOPED_TRACE(partial ? "partial" : "full");
        const std::vector<Image> cpu = carouselFrames(art.str(), true, partial, false);
        ASSERT_EQ(cpu.size(), sdlFull.size());
        for (std::size_t f = 0; f < cpu.size(); ++f)
            ASSERT_EQ(cpu[f].pixels, sdlFull[f].pixels) << "frame " << f;
    }
}

// A turning quad in a target is painted as on the screen (SDL's triangles differ): a
// target redrawn in parts gives the pixels of one redrawn whole.
TEST(RenderTexture, CpuTargetsRedrawnInPartsMatchWholeRedrawsWithATurningQuad)
{
    CarouselArt art;
    const std::vector<Image> full = carouselFrames(art.str(), true, false, true);
    const std::vector<Image> partial = carouselFrames(art.str(), true, true, true);
    ASSERT_EQ(partial.size(), full.size());
    for (std::size_t f = 0; f < full.size(); ++f)
        ASSERT_EQ(partial[f].pixels, full[f].pixels) << "frame " << f;
}
