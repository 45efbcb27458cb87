// What the nodes put into the DrawList: positions, texture corners, colour, order.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/render/Animate.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/ParticleRain.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/sdl/SdlGraphicsDevice.h"
#include "tests/support/TestFiles.h"

using namespace engine;
using namespace rendertest;

namespace {

struct DrawFixture : ::testing::Test {
    TempDir art;
    std::unique_ptr<Resources> res;
    Director director{Size(480, 800), 1.0f};
    std::shared_ptr<Scene> scene = Node::create<Scene>();

    void SetUp() override
    {
        art.write("content-scale", "2");
        art.writePng("ball.png", pattern(20, 20));
        art.writePng("atlas.png", pattern(64, 64));
        art.writePng("other.png", pattern(64, 64));
        art.write("atlas.plist",
                  atlasFormat2("atlas.png", frame2("a.png", "{{2,4},{10,12}}", "{1,-2}", false, "{14,18}") +
                                                frame2("b.png", "{{20,0},{8,8}}") +
                                                frame2("r.png", "{{40,0},{6,10}}", "{0,0}", true, "{10,6}")));
        art.write("other.plist", atlasFormat2("other.png", frame2("o.png", "{{0,0},{8,8}}")));
        res = std::make_unique<Resources>(art.str());
        res->spriteFrames().addSpriteFramesWithFile("atlas.plist");
        res->spriteFrames().addSpriteFramesWithFile("other.plist");
        director.runWithScene(scene);
    }
    DrawList frame()
    {
        DrawList list;
        director.drawScene(list);
        return list;
    }
};

void expectCorners(const DrawCommand& q, float x0, float y0, float x1, float y1)
{
    EXPECT_NEAR(q.v[0].x, x0, 1e-4);
    EXPECT_NEAR(q.v[0].y, y0, 1e-4);
    EXPECT_NEAR(q.v[2].x, x1, 1e-4);
    EXPECT_NEAR(q.v[2].y, y1, 1e-4);
}

} // namespace

TEST_F(DrawFixture, SpriteFromFileIsCentredOnItsPosition)
{
    auto s = Sprite::create(*res, "ball.png");
    s->setPosition(100, 200);
    scene->addChild(s);
    DrawList list = frame();
    ASSERT_EQ(list.quadCount(), 1u);
    const DrawCommand& q = list.commands()[0];
    expectCorners(q, 95, 195, 105, 205); // 20 px at scale 2 = 10 points
    EXPECT_TRUE(q.axisAligned);
    EXPECT_EQ(q.v[0].u, 0);
    EXPECT_EQ(q.v[0].v, 20); // bottom-left samples the image's last row
    EXPECT_EQ(q.source, s.get());
}

TEST_F(DrawFixture, TrimmedFrameKeepsItsOffsetAndFlipsMirrorIt)
{
    auto s = Sprite::createWithSpriteFrameName(*res, "a.png");
    s->setAnchorPoint({0, 0});
    scene->addChild(s);
    EXPECT_EQ(s->contentSize(), Size(7, 9));
    // Trimmed 5x6 inside 7x9, centred, moved by (0.5, -1).
    expectCorners(frame().commands()[0], 1.5f, 0.5f, 6.5f, 6.5f);
    s->setFlipX(true);
    s->setFlipY(true);
    const DrawCommand q = frame().commands()[0];
    expectCorners(q, 0.5f, 2.5f, 5.5f, 8.5f);
    EXPECT_EQ(q.v[0].u, 12); // mirrored: the bottom-left corner samples the frame's right
    EXPECT_EQ(q.v[0].v, 4);  // and top
}

TEST_F(DrawFixture, RotatedSpritesAndRotatedFramesLeaveTheCopyPath)
{
    auto s = Sprite::createWithSpriteFrameName(*res, "b.png");
    s->setPosition(50, 50);
    s->setRotation(90);
    auto r = Sprite::createWithSpriteFrameName(*res, "r.png");
    scene->addChild(s);
    scene->addChild(r);
    DrawList list = frame();
    ASSERT_EQ(list.quadCount(), 2u);
    EXPECT_FALSE(list.commands()[0].axisAligned);
    // 90° clockwise: the quad's bottom-left corner goes to the top left.
    EXPECT_NEAR(list.commands()[0].v[0].x, 48, 1e-4);
    EXPECT_NEAR(list.commands()[0].v[0].y, 52, 1e-4);
    // A frame stored turned in the atlas samples a 10 x 6 region for its 6 x 10 rect.
    const DrawCommand& q = list.commands()[1];
    EXPECT_EQ(q.v[0].u, 40);
    EXPECT_EQ(q.v[0].v, 0);
    EXPECT_EQ(q.v[2].u, 50);
    EXPECT_EQ(q.v[2].v, 6);
}

TEST_F(DrawFixture, OpacityCascadesAndColourTints)
{
    auto parent = Node::create<Node>();
    parent->setOpacity(128);
    auto s = Sprite::create(*res, "ball.png");
    s->setOpacity(128);
    s->setColor({255, 0, 10});
    parent->addChild(s);
    scene->addChild(parent);
    const DrawColor c = frame().commands()[0].color;
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 10);
    EXPECT_NEAR(c.a, 64, 1);
}

TEST_F(DrawFixture, BatchChildrenDrawWithTheirOwnTextureInZOrder)
{
    auto batch = SpriteBatchNode::create(*res, "atlas.png", 10);
    auto a = Sprite::createWithSpriteFrameName(*res, "b.png");
    auto o = Sprite::createWithSpriteFrameName(*res, "o.png"); // another atlas's frame
    batch->addChild(a, 2);
    batch->addChild(o, 1);
    scene->addChild(batch);
    DrawList list = frame();
    ASSERT_EQ(list.quadCount(), 2u);
    EXPECT_EQ(list.commands()[0].source, o.get());
    EXPECT_EQ(list.commands()[1].source, a.get());
    EXPECT_EQ(o->texture()->name(), "other.png");
}

TEST_F(DrawFixture, EmptySpritesDrawNothing)
{
    scene->addChild(Sprite::create());
    scene->addChild(Sprite::create(*res, "missing.png"));
    scene->addChild(Sprite::createWithSpriteFrameName(*res, "missing_frame.png"));
    EXPECT_EQ(frame().quadCount(), 0u);
}

TEST_F(DrawFixture, AnimateShowsEachFrameForItsDelayAndMayRestore)
{
    auto& frames = res->spriteFrames();
    auto anim = Animation::create({frames.spriteFrameByName("a.png"), frames.spriteFrameByName("b.png"),
                                   frames.spriteFrameByName("o.png")},
                                  0.1f, false);
    for (bool restore : {false, true}) {
        anim->setRestoreOriginalFrame(restore);
        auto s = Sprite::createWithSpriteFrameName(*res, "r.png");
        const SpriteFramePtr original = s->displayFrame();
        scene->addChild(s);
        s->runAction(Animate::create(anim));
        std::vector<std::string> seen;
        for (int i = 0; i < 20; ++i) {
            director.stepWithoutDrawing();
            seen.push_back(s->displayFrame() == frames.spriteFrameByName("a.png")   ? "a"
                           : s->displayFrame() == frames.spriteFrameByName("b.png") ? "b"
                           : s->displayFrame() == frames.spriteFrameByName("o.png") ? "o"
                                                                                    : "r");
        }
        // 0.1 s = 6 steps per frame; the animation lasts 18 steps.
        std::vector<std::string> expect;
        for (int i = 1; i <= 20; ++i)
            expect.push_back(i < 6 ? "a" : i < 12 ? "b" : i < 18 ? "o" : (restore ? "r" : "o"));
        EXPECT_EQ(seen, expect) << "restore " << restore;
        EXPECT_EQ(s->numberOfRunningActions(), 0u);
        if (restore) {
            EXPECT_EQ(s->displayFrame(), original);
        }
    }
}

TEST_F(DrawFixture, AnimateRunsInsideASequence)
{
    auto& frames = res->spriteFrames();
    auto anim =
        Animation::create({frames.spriteFrameByName("a.png"), frames.spriteFrameByName("b.png")}, 0.05f);
    auto s = Sprite::createWithSpriteFrameName(*res, "r.png");
    scene->addChild(s);
    int doneAt = -1, step = 0;
    s->runAction(Sequence::create(Animate::create(anim), CallFunc::create([&] { doneAt = step; })));
    for (step = 1; step <= 10; ++step) director.stepWithoutDrawing();
    EXPECT_EQ(doneAt, 6); // 2 × 0.05 s = 6 steps, then the call-back in the same step
    EXPECT_EQ(s->displayFrame(), frames.spriteFrameByName("b.png"));
}

TEST_F(DrawFixture, BitmapLabelSkipsMissingCharactersAndScalesByThePage)
{
    art.write("f.fnt", "common lineHeight=20 base=16\npage id=0 file=\"atlas.png\"\n"
                       "char id=49 x=0 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=10 page=0\n"
                       "char id=50 x=8 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=10 page=0\n");
    auto l = LabelBMFont::create(*res, "1?2", "f.fnt");
    l->setAnchorPoint({0, 0});
    scene->addChild(l);
    EXPECT_EQ(l->contentSize(), Size(10, 10)); // two advances of 10 px, a line of 20 px, at scale 2
    DrawList list = frame();
    ASSERT_EQ(list.quadCount(), 2u);
    expectCorners(list.commands()[0], 0, 4, 4, 9);
    expectCorners(list.commands()[1], 5, 4, 9, 9);
    l->setString("1\n22");
    EXPECT_EQ(l->contentSize(), Size(10, 20));
    EXPECT_EQ(frame().quadCount(), 3u);
}

TEST_F(DrawFixture, BarProgressGrowsFromItsMidpoint)
{
    auto p = ProgressTimer::create(Sprite::create(*res, "ball.png"));
    p->setType(ProgressTimer::Type::Bar);
    p->setMidpoint({0, 0.5f});
    p->setBarChangeRate({1, 0});
    p->setAnchorPoint({0, 0});
    scene->addChild(p);
    EXPECT_EQ(frame().quadCount(), 0u); // 0 %
    p->setPercentage(25);
    DrawCommand q = frame().commands()[0];
    expectCorners(q, 0, 0, 2.5f, 10);
    EXPECT_NEAR(q.v[1].u, 5, 1e-4); // a quarter of the 20 px image
    p->setMidpoint({0.5f, 0.5f});
    p->setPercentage(50);
    expectCorners(frame().commands()[0], 2.5f, 0, 7.5f, 10);
    p->setPercentage(150);
    EXPECT_FLOAT_EQ(p->percentage(), 100);
}

TEST_F(DrawFixture, RadialProgressSweepsClockwiseFromTwelve)
{
    auto p = ProgressTimer::create(Sprite::create(*res, "ball.png"));
    p->setAnchorPoint({0, 0});
    scene->addChild(p);
    p->setPercentage(25);
    DrawList list = frame();
    // From twelve to three o'clock: two triangles split at the top-right corner.
    ASSERT_EQ(list.quadCount(), 2u);
    const DrawCommand& first = list.commands()[0];
    EXPECT_NEAR(first.v[0].x, 5, 1e-4);
    EXPECT_NEAR(first.v[0].y, 5, 1e-4); // centre
    EXPECT_NEAR(first.v[1].x, 5, 1e-4);
    EXPECT_NEAR(first.v[1].y, 10, 1e-4); // twelve
    EXPECT_NEAR(first.v[2].x, 10, 1e-4);
    EXPECT_NEAR(first.v[2].y, 10, 1e-4); // the corner
    const DrawCommand& second = list.commands()[1];
    EXPECT_NEAR(second.v[2].x, 10, 1e-4);
    EXPECT_NEAR(second.v[2].y, 5, 1e-4); // three
    p->setPercentage(100);
    EXPECT_EQ(frame().quadCount(), 1u);
}

TEST_F(DrawFixture, RainUsesItsOwnRandomStreamAndStaysBounded)
{
    auto make = [&] {
        auto r = ParticleRain::create(40);
        r->setTexture(res->textures().addImage("ball.png"));
        r->life = 1.0f;
        r->setPosition(240, 800);
        return r;
    };
    auto a = make(), b = make();
    scene->addChild(a);
    scene->addChild(b);
    Random48 game(7);
    const auto before = Random48(7).next();
    for (int i = 0; i < 180; ++i) director.stepWithoutDrawing();
    EXPECT_EQ(game.next(), before);
    EXPECT_LE(a->particleCount(), 40u);
    EXPECT_GT(a->particleCount(), 20u);
    // Same seed, same particles.
    DrawList list = frame();
    std::size_t n = a->particleCount();
    ASSERT_EQ(list.quadCount(), 2 * n);
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(list.commands()[i].v[0], list.commands()[n + i].v[0]);
}

TEST_F(DrawFixture, FrameRendererSkipsUnchangedFramesAndDrawsTheFade)
{
    auto device = platform::createOffscreenGraphicsDevice(480, 800);
    Resources gres(art.str(), device.get());
    FrameRenderer renderer(director, device.get());
    auto s = Sprite::create(gres, "ball.png");
    s->setPosition(10, 10);
    scene->addChild(s);
    director.stepFrame();
    director.stepFrame();
    EXPECT_EQ(renderer.framesSubmitted(), 1u);
    EXPECT_EQ(renderer.framesSkipped(), 1u);
    s->setPosition(11, 10);
    director.stepFrame();
    EXPECT_EQ(renderer.framesSubmitted(), 2u);

    director.replaceScene(Node::create<Scene>(), 1.0f);
    for (int i = 0; i < 15; ++i) director.stepFrame();
    const DrawCommand& last = renderer.lastFrame().commands().back();
    EXPECT_TRUE(last.solid);
    EXPECT_EQ(last.color.r, 0);
    EXPECT_NEAR(last.color.a, 255 * 0.5, 10); // a quarter of the way: half dark
    expectCorners(last, 0, 0, 480, 800);
    director.setDisplayStats(true);
    director.stepFrame();
    EXPECT_GT(renderer.lastFrame().quadCount(), 3u);
}

TEST_F(DrawFixture, TrueTypeLabelRendersOnlyWhenItsTextChanges)
{
    auto device = platform::createOffscreenGraphicsDevice(480, 800);
    Resources gres(art.str(), device.get());
    gres.setPixelRatio(2);
    auto l = LabelTTF::create(gres, "+50 Coins", "fonts/none.ttf", 24, Size(100, 30), TextAlign::Center,
                              VerticalAlign::Center);
    ASSERT_NE(l->texture(), nullptr);
    EXPECT_FLOAT_EQ(l->texture()->contentScale(), 2); // rendered at 48 px, shown at 24 pt
    EXPECT_EQ(l->contentSize(), Size(100, 30));
    const unsigned n = l->renderCount();
    l->setString("+50 Coins");
    EXPECT_EQ(l->renderCount(), n);
    l->setString("two\nlines");
    EXPECT_EQ(l->renderCount(), n + 1);
    l->setAnchorPoint({0, 0});
    scene->addChild(l);
    DrawList list = frame();
    ASSERT_EQ(list.quadCount(), 1u);
    // Centred in the box both ways (and cut at its height).
    const DrawBounds b = list.commands()[0].bounds();
    EXPECT_NEAR((b.minX + b.maxX) / 2, 50, 1);
    EXPECT_NEAR((b.minY + b.maxY) / 2, 15, 1);
    EXPECT_LE(b.maxY - b.minY, 30.01);
}

// A label that goes back to the text it showed last (a score label: "10", blank, "10")
// takes that texture again; a change in what it is drawn with draws it anew.
TEST_F(DrawFixture, TrueTypeLabelTakesBackItsLastTexture)
{
    auto device = platform::createOffscreenGraphicsDevice(480, 800);
    Resources gres(art.str(), device.get());
    auto l = LabelTTF::create(gres, "10", "fonts/none.ttf", 24);
    l->setOutline({30, 20, 60}, 2);
    ASSERT_NE(l->texture(), nullptr);
    const TexturePtr first = l->texture();
    const Size size = l->contentSize();
    const unsigned n = l->renderCount();
    l->setString("");
    EXPECT_EQ(l->texture(), nullptr);
    l->setString("10");
    EXPECT_EQ(l->renderCount(), n);
    EXPECT_EQ(l->texture(), first);
    EXPECT_EQ(l->contentSize(), size);
    l->setOutline({200, 20, 60}, 2);
    EXPECT_EQ(l->renderCount(), n + 1);
    EXPECT_NE(l->texture(), first);
    l->setString("30");
    l->setString("10");
    EXPECT_EQ(l->renderCount(), n + 3);
}

// The rim lies round the text: the quad grows by its width on every side about the same
// centre, and setting the same rim again draws nothing anew.
TEST_F(DrawFixture, TrueTypeLabelOutlineGrowsTheQuadAboutTheText)
{
    auto device = platform::createOffscreenGraphicsDevice(480, 800);
    Resources gres(art.str(), device.get());
    gres.setPixelRatio(2);
    auto l = LabelTTF::create(gres, "30", "fonts/none.ttf", 24, Size(100, 30), TextAlign::Center,
                              VerticalAlign::Center);
    l->setAnchorPoint({0, 0});
    scene->addChild(l);
    ASSERT_EQ(frame().quadCount(), 1u);
    const DrawBounds plain = frame().commands()[0].bounds();
    const unsigned n = l->renderCount();
    l->setOutline({30, 20, 60}, 2);
    l->setOutline({30, 20, 60}, 2);
    EXPECT_EQ(l->renderCount(), n + 1);
    EXPECT_EQ(l->contentSize(), Size(100, 30));
    const DrawBounds rim = frame().commands()[0].bounds();
    EXPECT_NEAR(rim.minX, plain.minX - 2, 0.01);
    EXPECT_NEAR(rim.maxX, plain.maxX + 2, 0.01);
    EXPECT_NEAR(rim.minY, plain.minY - 2, 0.01);
    EXPECT_NEAR(rim.maxY, plain.maxY + 2, 0.01);
    EXPECT_EQ(l->texture()->pixelsWide(), int(std::lround((plain.maxX - plain.minX + 4) * 2)));
}

// A frame whose list hashes as the last one's is not drawn again, so every field that
// decides a command's pixels must change the hash, each vertex's and each colour
// channel's apart.
TEST(DrawListSignature, EveryFieldThatDecidesPixelsChangesIt)
{
    DrawCommand base;
    base.texture = 3;
    for (int i = 0; i < 4; ++i) base.v[i] = {float(i), float(i * 2), float(i * 3), float(i * 5)};
    base.color = {10, 20, 30, 40};
    auto signatureOf = [](const DrawCommand& c) {
        DrawList list;
        list.addQuad(c);
        return list.signature();
    };
    const std::uint64_t before = signatureOf(base);
    const std::pair<const char*, void (*)(DrawCommand&)> changes[] = {
        {"texture", [](DrawCommand& c) { c.texture = 4; }},
        {"solid", [](DrawCommand& c) { c.solid = true; }},
        {"alpha only", [](DrawCommand& c) { c.alphaOnly = true; }},
        {"red", [](DrawCommand& c) { c.color.r = 11; }},
        {"green", [](DrawCommand& c) { c.color.g = 21; }},
        {"blue", [](DrawCommand& c) { c.color.b = 31; }},
        {"alpha", [](DrawCommand& c) { c.color.a = 41; }},
        {"blend source", [](DrawCommand& c) { c.blend.src = BlendFactor::One; }},
        {"blend target", [](DrawCommand& c) { c.blend.dst = BlendFactor::One; }},
    };
    for (const auto& [name, change] : changes) {
        DrawCommand c = base;
        change(c);
        EXPECT_NE(signatureOf(c), before) << name;
    }
    for (int i = 0; i < 4; ++i)
        for (float DrawVertex::*field : {&DrawVertex::x, &DrawVertex::y, &DrawVertex::u, &DrawVertex::v}) {
            DrawCommand c = base;
            c.v[i].*field += 0.5f;
            EXPECT_NE(signatureOf(c), before) << "vertex " << i;
        }
    // Render targets' sizes too (a target begun at a new size is drawn again).
    DrawList a, b;
    a.beginTarget(5, 100, 50);
    b.beginTarget(5, 100, 51);
    EXPECT_NE(a.signature(), b.signature());
}

// A node whose draw bounds lie wholly off the window is left out of the window's walk with
// its children; one whose bounds reach onto the window by a point, or one without bounds,
// is drawn. Moved back into view it draws again; a walk not onto the window leaves none out.
TEST_F(DrawFixture, NodesWhoseDrawBoundsLieOffTheWindowAreLeftOut)
{
    auto layer = Node::create<Node>();
    scene->addChild(layer);
    auto add = [&](float x, float y, bool bounded) {
        auto s = Sprite::create(*res, "ball.png"); // 10 x 10 points
        s->setPosition(x, y);
        if (bounded) s->setDrawBounds(Rect{{0, 0}, s->contentSize()});
        layer->addChild(s);
        return s;
    };
    auto off = add(100, -50, true);
    off->addChild(Sprite::create(*res, "ball.png"));
    add(100, 900, true);   // above the window
    add(-4.5f, 400, true); // its right edge half a point onto the window
    add(100, -50, false);  // off, but without bounds
    add(240, 400, true);   // in the middle
    EXPECT_EQ(frame().commands().size(), 3u);

    layer->setPosition(0, 100); // the first one and its child come into view
    EXPECT_EQ(frame().commands().size(), 5u);

    layer->setPosition(0, 0);
    DrawList all;
    scene->visit(VisitContext{all, AffineTransform::identity(), 1.0f});
    EXPECT_EQ(all.commands().size(), 6u);
}
