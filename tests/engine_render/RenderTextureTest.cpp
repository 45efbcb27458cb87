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
