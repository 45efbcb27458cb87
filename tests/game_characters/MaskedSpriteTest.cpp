// The masked container's picture on the offscreen devices: children show only where the
// mask is transparent, never drawn directly, and follow adds and moves at once.
#include <gtest/gtest.h>

#include <array>

#include "engine/render/FrameRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/characters/AMMaskedSprite.h"
#include "platform/sdl/SdlGraphicsDevice.h"

using engine::Image;

namespace {

constexpr int kW = 80, kH = 60;
using Rgba = std::array<int, 4>;
const Rgba kBlue{0, 0, 255, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};

// A picture drawn on a device: blue backdrop, a 40 x 40 window whose mask is opaque on
// its left half and transparent on the right (or as translucent as `rightAlpha` says),
// a red square filling it.
struct Picture {
    engine::Director director{engine::Size(kW, kH), 1.0f};
    engine::GraphicsDevice& device;
    engine::Resources res;
    std::shared_ptr<engine::Scene> scene = engine::Node::create<engine::Scene>();
    engine::FrameRenderer renderer{director, &device};
    std::shared_ptr<game::AMMaskedSprite> window;
    float ratio;

    Picture(engine::GraphicsDevice& d, float pixelRatio, int rightAlpha = 0)
        : director(engine::Size(kW, kH), pixelRatio)
        , device(d)
        , res("", &d)
        , ratio(pixelRatio)
    {
        res.setPixelRatio(pixelRatio);
        director.runWithScene(scene);
        auto bg = square("blue", kW, kH, 0, 0, 255, 255);
        bg->setAnchorPoint({0, 0});
        scene->addChild(bg);
        Image mask = Image::filled(px(40), px(40), 255, 255, 255, std::uint8_t(rightAlpha));
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width / 2; ++x)
                mask.pixels[std::size_t(y * mask.width + x) * 4 + 3] = 255;
        window = game::AMMaskedSprite::initWithMaskSpite(
            res, engine::Sprite::createWithTexture(res.textures().addImage("mask", mask, ratio)));
        scene->addChild(window);
    }
    int px(float points) const { return int(points * ratio); }
    engine::SpritePtr square(const std::string& key, float w, float h, int r, int g, int b, int a)
    {
        return engine::Sprite::createWithTexture(res.textures().addImage(
            key,
            Image::filled(px(w), px(h), std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)),
            ratio));
    }
    // Colour at (x, y) points from the bottom left, after one frame.
    Image frame()
    {
        director.stepFrame();
        Image out;
        device.readPixels(0, out);
        return out;
    }
    Rgba at(const Image& img, float x, float y) const
    {
        const int col = px(x), row = img.height - 1 - px(y);
        const std::size_t i = std::size_t(row * img.width + col) * 4;
        return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2], 255};
    }
};

void expectNear(Rgba got, Rgba want, const char* where)
{
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 6) << where << " channel " << c;
}

void checkPicture(engine::GraphicsDevice& device, float ratio)
{
    Picture p(device, ratio);
    // The window's centre goes to (40, 30): it covers x 20..60, y 10..50.
    p.window->setPosition({40, 30});
    EXPECT_EQ(p.window->position(), (engine::Vec2{40, 30}));
    auto red = p.square("red", 40, 40, 255, 0, 0, 255);
    red->setPosition(20, 20); // fills the texture (its coordinates, origin bottom left)
    p.window->addChild(red);
    Image img = p.frame();
    expectNear(p.at(img, 10, 30), kBlue, "left of the window");
    expectNear(p.at(img, 30, 30), kBlue, "under the opaque half of the mask");
    expectNear(p.at(img, 50, 30), kRed, "under the transparent half");
    expectNear(p.at(img, 50, 55), kBlue, "above the window");
    expectNear(p.at(img, 70, 30), kBlue, "right of the window");

    // A child added later shows at once; moving the window moves the picture.
    auto green = p.square("green", 10, 10, 0, 255, 0, 255);
    green->setPosition(35, 5);
    p.window->addChild(green, 1);
    p.window->setPosition({30, 30}); // now x 10..50
    img = p.frame();
    expectNear(p.at(img, 25, 30), kBlue, "opaque half after the move");
    expectNear(p.at(img, 40, 30), kRed, "transparent half after the move");
    expectNear(p.at(img, 45, 15), kGreen, "the later child");
    expectNear(p.at(img, 55, 30), kBlue, "where the window was");

    // Children that move are redrawn on the next frame without being asked.
    green->setPosition(35, 35);
    img = p.frame();
    img = p.frame();
    expectNear(p.at(img, 45, 15), kRed, "the child left");
    expectNear(p.at(img, 45, 45), kGreen, "the child arrived");
}

// Where the mask is half transparent the child shows half: blended with what is behind
// the window, neither brightened nor darkened (the fading ends of a carousel window).
void checkHalfMask(engine::GraphicsDevice& device, float ratio)
{
    Picture p(device, ratio, 128);
    p.window->setPosition({40, 30});
    auto red = p.square("red", 40, 40, 255, 0, 0, 255);
    red->setPosition(20, 20);
    p.window->addChild(red);
    Image img = p.frame();
    expectNear(p.at(img, 30, 30), kBlue, "under the opaque half of the mask");
    expectNear(p.at(img, 50, 30), Rgba{127, 0, 128, 255}, "under the half-transparent half");
}

} // namespace

TEST(AMMaskedSprite, AddingAChildRedrawsAtOnce)
{
    auto device = platform::createOffscreenGraphicsDevice(kW, kH);
    Picture p(*device, 1.0f);
    // Mask, then mask again on the alpha channel.
    EXPECT_EQ(p.window->renderTexture()->pending().quadCount(), 2u);
    p.window->addChild(p.square("red", 40, 40, 255, 0, 0, 255), 0, 7);
    EXPECT_EQ(p.window->renderTexture()->pending().quadCount(), 3u);
    EXPECT_TRUE(p.window->renderTexture()->pending().commands().back().alphaOnly);
    EXPECT_EQ(p.window->mask()->blendFunc(), engine::BlendFunc::erase());
    EXPECT_EQ(p.window->mask()->position(), (engine::Vec2{20, 20}));
    EXPECT_EQ(p.window->getChildByTag(7)->parent(), p.window.get());
    // Moving the window redraws it too.
    const auto drawn = p.window->renderTexture()->version();
    p.window->setPosition({30, 30});
    EXPECT_GT(p.window->renderTexture()->version(), drawn);
    EXPECT_EQ(p.window->renderTexture()->pending().quadCount(), 3u);
}

TEST(AMMaskedSprite, ChildrenShowOnlyThroughTheMaskOnTheSoftwareRenderer)
{
    for (float ratio : {1.0f, 2.0f}) {
        SCOPED_TRACE(ratio);
        auto device = platform::createOffscreenGraphicsDevice(kW, kH, ratio);
        ASSERT_NE(device, nullptr);
        checkPicture(*device, ratio);
        checkHalfMask(*device, ratio);
    }
}

TEST(AMMaskedSprite, ChildrenShowOnlyThroughTheMaskOnAnAcceleratedRenderer)
{
    auto device = platform::createAcceleratedOffscreenDevice(kW, kH);
    if (!device || !device->supportsCustomBlend())
        GTEST_SKIP() << "no accelerated renderer with custom blend modes here";
    checkPicture(*device, 1.0f);
    checkHalfMask(*device, 1.0f);
}

TEST(AMMaskedSprite, AWindowAtRestKeepsItsTextureAndAMovingChildRedrawsIt)
{
    auto device = platform::createOffscreenGraphicsDevice(kW, kH);
    Picture p(*device, 1.0f);
    p.window->setPosition({20, 20}); // the window covers (0, 0) to (40, 40)
    auto red = p.square("red", 20, 20, 255, 0, 0, 255);
    red->setPosition(30, 20);
    p.window->addChild(red);
    p.frame();
    const auto atRest = p.window->renderTexture()->version();
    p.frame();
    p.frame();
    EXPECT_EQ(p.window->renderTexture()->version(), atRest); // nothing changed: no redraw
    // The child moves into the opaque half: the next frame redraws and hides it.
    red->setPosition(10, 20);
    const Image img = p.frame();
    EXPECT_GT(p.window->renderTexture()->version(), atRest);
    expectNear(p.at(img, 10, 20), kBlue, "moved under the opaque half");
    // A new frame of the child's texture counts as a change too.
    const auto moved = p.window->renderTexture()->version();
    red->setTexture(p.res.textures().addImage("green", Image::filled(20, 20, 0, 255, 0, 255), 1.0f));
    red->setPosition(30, 20);
    const Image green = p.frame();
    EXPECT_GT(p.window->renderTexture()->version(), moved);
    expectNear(p.at(green, 30, 20), kGreen, "the new picture through the window");
}

// A child whose draw bounds lie off the texture (a carousel's figure far round the back)
// is left out of what the texture records, and its moves there redraw nothing; brought
// onto the texture it is drawn again. A child without bounds is always recorded.
TEST(AMMaskedSprite, ChildrenBoundedOffTheTextureAreLeftOut)
{
    auto device = platform::createOffscreenGraphicsDevice(kW, kH);
    Picture p(*device, 1.0f);
    p.window->setPosition({20, 20});
    auto far = p.square("red", 10, 10, 255, 0, 0, 255);
    far->setDrawBounds(engine::Rect{{0, 0}, far->contentSize()});
    far->setPosition(-30, 20);
    p.window->addChild(far);
    auto loose = p.square("green", 10, 10, 0, 255, 0, 255);
    loose->setPosition(-30, 20);
    p.window->addChild(loose);
    p.frame();
    const auto drawn = p.window->renderTexture()->version();
    far->setPosition(-40, 20);
    p.frame();
    EXPECT_EQ(p.window->renderTexture()->version(), drawn); // (moved where it shows nowhere)
    far->setPosition(30, 20);
    const Image img = p.frame();
    EXPECT_GT(p.window->renderTexture()->version(), drawn);
    expectNear(p.at(img, 30, 20), kRed, "brought onto the transparent half");
    p.window->update();
    EXPECT_EQ(p.window->renderTexture()->pending().quadCount(), 4u); // mask, both, mask
}
