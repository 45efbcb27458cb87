// Texture cache, sprite-frame cache and fonts over files in a temp folder, with and
// without a graphics device.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Resources.h"
#include "engine/render/TextureCache.h"
#include "platform/sdl/SdlGraphicsDevice.h"
#include "tests/support/TestFiles.h"

using namespace engine;
using namespace rendertest;

namespace {

struct Art : TempDir {
    Art()
    {
        write("content-scale", "2\n");
        writePng("bg.png", pattern(40, 20));
        writeBytes("atlas.pvr.ccz", ccz(pvr3(pattern(64, 32))));
        writePng("atlas.png", pattern(64, 32));
        write("atlas.plist",
              atlasFormat2("atlas.png", frame2("a.png", "{{2,4},{10,12}}", "{1,-2}", false, "{14,18}")));
        write("scaled.plist", atlasFormat2("atlas.png", frame2("s.png", "{{0,0},{12,12}}"),
                                           "<key>scale</key><real>4</real>"));
        write("cut.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR");
        write("junk.pvr.ccz", "CCZ!\0\0\0\2garbage garbage");
        write("fonts/white.fnt",
              "common lineHeight=20 base=16\npage id=0 file=\"white.png\"\n"
              "char id=49 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=10 page=0\n");
        writePng("fonts/white.png", pattern(16, 16));
    }
};

int ourLines(const std::string& log, const std::string& start)
{
    int n = 0;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) n += line.rfind(start, 0) == 0;
    return n;
}

} // namespace

TEST(TextureCache, SizesInPointsFollowTheContentScale)
{
    Art art;
    for (bool withDevice : {false, true}) {
        auto device = withDevice ? platform::createOffscreenGraphicsDevice(64, 64) : nullptr;
        Resources res(art.str(), device.get());
        EXPECT_FLOAT_EQ(res.contentScale(), 2.0f);
        TexturePtr bg = res.textures().addImage("bg.png");
        ASSERT_TRUE(bg->valid()) << withDevice;
        EXPECT_EQ(bg->contentSize(), Size(20, 10));
        EXPECT_EQ(bg->id() != 0, withDevice);
        TexturePtr pvr = res.textures().addImage("atlas.pvr.ccz");
        EXPECT_EQ(pvr->contentSize(), Size(32, 16));
        // Shared by name.
        EXPECT_EQ(res.textures().addImage("bg.png"), bg);
    }
}

TEST(TextureCache, MissingAndBrokenFilesGiveEmptyTextures)
{
    Art art;
    // A PNG cut inside its pixel data (the header and size still read), and bytes that
    // are no image at all under a .png name.
    {
        std::ifstream in(art.path / "bg.png", std::ios::binary);
        std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        art.write("halved.png", png.substr(0, png.size() / 2));
    }
    art.write("garbage.png", std::string(300, '\x5a'));
    auto device = platform::createOffscreenGraphicsDevice(64, 64);
    for (GraphicsDevice* dev : {static_cast<GraphicsDevice*>(nullptr), device.get()}) {
        Resources res(art.str(), dev);
        for (const std::string name :
             {"nope.png", "cut.png", "garbage.png", "junk.pvr.ccz", "content-scale"}) {
            testing::internal::CaptureStderr();
            TexturePtr t = res.textures().addImage(name);
            res.textures().addImage(name); // cached: no second line
            const std::string err = testing::internal::GetCapturedStderr();
            ASSERT_NE(t, nullptr);
            EXPECT_FALSE(t->valid()) << name;
            // libpng may add a line of its own; ours is the one that names the file.
            EXPECT_EQ(ourLines(err, "TextureCache: cannot load " + name + ":"), 1) << name << ": " << err;
        }
        EXPECT_FALSE(res.textures().addImage("")->valid());
        // Without a device only the header is read, so a cut body still gives the size.
        if (dev) {
            EXPECT_FALSE(res.textures().addImage("halved.png")->valid());
        }
    }
}

TEST(TextureCache, MissingContentScaleFileMeansOne)
{
    TempDir dir;
    dir.writePng("x.png", pattern(8, 4));
    Resources res(dir.str());
    EXPECT_EQ(res.textures().addImage("x.png")->contentSize(), Size(8, 4));
}

TEST(SpriteFrameCache, LoadsFramesInPointsWithTheNamedTexture)
{
    Art art;
    Resources res(art.str());
    auto& frames = res.spriteFrames();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("atlas.plist", "atlas.pvr.ccz"));
    SpriteFramePtr a = frames.spriteFrameByName("a.png");
    ASSERT_FALSE(a->empty());
    EXPECT_EQ(a->texture()->name(), "atlas.pvr.ccz");
    EXPECT_EQ(a->rect(), Rect(1, 2, 5, 6));
    EXPECT_EQ(a->originalSize(), Size(7, 9));
    EXPECT_EQ(a->offset(), Vec2(0.5f, -1));

    // The metadata's own texture name is used when the caller names none, and an atlas
    // "scale" overrides the content scale.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("scaled.plist"));
    SpriteFramePtr s = frames.spriteFrameByName("s.png");
    EXPECT_EQ(s->texture()->name(), "atlas.png");
    EXPECT_EQ(s->originalSize(), Size(3, 3));

    frames.removeSpriteFramesFromFile("atlas.plist");
    EXPECT_FALSE(frames.has("a.png"));
    EXPECT_TRUE(frames.has("s.png"));
}

TEST(SpriteFrameCache, MissingFramesAndBrokenAtlasesAreEmptyNotFatal)
{
    Art art;
    art.write("broken.plist", "<plist><dict><key>frames</key><dict><key>x");
    Resources res(art.str());
    auto& frames = res.spriteFrames();
    static const char kGarbage[] = "\x89PNG\0\x01 not a property list";
    art.write("garbage.plist", std::string(kGarbage, sizeof kGarbage - 1));
    for (const std::string name : {"broken.plist", "missing.plist", "garbage.plist"}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(frames.addSpriteFramesWithFile(name));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(name), std::string::npos) << err;
    }
    testing::internal::CaptureStderr();
    SpriteFramePtr f = frames.spriteFrameByName("bubble_1.png");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->empty());
    EXPECT_TRUE(frames.spriteFrameByName("bubble_1.png")->empty());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "a missing frame is logged once: " << err;
}

TEST(Resources, BitmapFontsShareTheirPagesAndScale)
{
    Art art;
    Resources res(art.str());
    BMFontPtr f = res.bitmapFont("fonts/white.fnt");
    ASSERT_TRUE(f->valid());
    EXPECT_FLOAT_EQ(f->scale, 2.0f);
    EXPECT_EQ(f->pages[0]->name(), "fonts/white.png");
    EXPECT_EQ(res.bitmapFont("fonts/white.fnt"), f);
    art.write("fonts/cut.fnt",
              "common lineHeight=20 base=16\npage id=0 file=\"white.png\"\nchar id=49 x=0 y=");
    art.write("fonts/garbage.fnt", std::string("\0\xff\xfe binary", 10));
    for (const std::string name : {"fonts/none.fnt", "fonts/cut.fnt", "fonts/garbage.fnt"}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(res.bitmapFont(name)->valid()) << name;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(name), std::string::npos) << err;
    }
}

TEST(TextureCache, SoftwareDeviceStoresDoubleDensityArtAtScreenDensity)
{
    Art art;
    auto device = platform::createOffscreenGraphicsDevice(64, 64);
    Resources res(art.str(), device.get());
    TexturePtr bg = res.textures().addImage("bg.png");
    EXPECT_EQ(bg->pixelsWide(), 20); // 40 file pixels halved
    EXPECT_FLOAT_EQ(bg->uvScale(), 0.5f);
    EXPECT_EQ(bg->contentSize(), Size(20, 10)); // points unchanged
    ASSERT_TRUE(res.spriteFrames().addSpriteFramesWithFile("atlas.plist", "atlas.pvr.ccz"));
    SpriteFramePtr a = res.spriteFrames().spriteFrameByName("a.png");
    EXPECT_EQ(a->rect(), Rect(1, 2, 5, 6)); // frames keep their point geometry
    ASSERT_TRUE(res.spriteFrames().addSpriteFramesWithFile("scaled.plist"));
    EXPECT_EQ(res.spriteFrames().spriteFrameByName("s.png")->originalSize(), Size(3, 3));
    EXPECT_EQ(res.bitmapFont("fonts/white.fnt")->scale, 2.0f);
}

// The build leaves each picture halved under 1x/ (".png" added to other names); a 1x
// screen takes that copy, unless the picture is newer, and halves nothing itself.
TEST(TextureCache, OneXScreensTakeTheBuildsHalvedCopyUnlessThePictureIsNewer)
{
    Art art;
    // Sizes that differ from the true halves (20x10, 32x16) show which file was used.
    art.writePng("1x/bg.png", pattern(21, 11));
    art.writePng("1x/atlas.pvr.ccz.png", pattern(33, 17));
    EXPECT_EQ(halfArtName("bg.png"), "1x/bg.png");
    EXPECT_EQ(halfArtName("common/atlas.pvr.ccz"), "1x/common/atlas.pvr.ccz.png");
    auto device = platform::createOffscreenGraphicsDevice(64, 64);
    {
        Resources res(art.str(), device.get());
        TexturePtr bg = res.textures().addImage("bg.png");
        EXPECT_EQ(bg->pixelsWide(), 21);
        EXPECT_FLOAT_EQ(bg->uvScale(), 0.5f);
        EXPECT_EQ(bg->contentSize(), Size(21, 11)); // one pixel per point
        EXPECT_EQ(res.textures().addImage("atlas.pvr.ccz")->pixelsWide(), 33);
    }
    // A picture changed after the copy was made: the copy is stale.
    const auto later = std::filesystem::last_write_time(art.path / "1x/bg.png") + std::chrono::seconds(5);
    std::filesystem::last_write_time(art.path / "bg.png", later);
    {
        Resources res(art.str(), device.get());
        EXPECT_EQ(res.textures().addImage("bg.png")->pixelsWide(), 20);
        EXPECT_EQ(res.textures().addImage("atlas.pvr.ccz")->pixelsWide(), 33);
    }
    // A 2x screen uses the pictures themselves.
    auto dense = platform::createOffscreenGraphicsDevice(64, 64, 2.0f);
    Resources res(art.str(), dense.get());
    res.setPixelRatio(2.0f);
    EXPECT_EQ(res.textures().addImage("atlas.pvr.ccz")->pixelsWide(), 64);
}

TEST(Image, DownsampleAveragesByAlpha)
{
    Image img = Image::filled(3, 2, 0, 0, 0, 0);
    auto set = [&](int x, int y, std::uint8_t r, std::uint8_t a) {
        img.pixels[std::size_t(y * 3 + x) * 4] = r;
        img.pixels[std::size_t(y * 3 + x) * 4 + 3] = a;
    };
    set(0, 0, 200, 255); // one opaque red pixel among three transparent ones
    set(2, 0, 100, 255);
    set(2, 1, 100, 255);
    Image half = downsample2x(img);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    EXPECT_NEAR(half.pixels[0], 200, 2); // colour of the only visible pixel, not darkened
    EXPECT_NEAR(half.pixels[3], 64, 1);
    EXPECT_NEAR(half.pixels[4], 100, 2);
    EXPECT_NEAR(half.pixels[7], 128, 1);
}

// One opaque white dot and one half-covered edge pixel beside it, ringed at radius 2: the
// ring is opaque and dark out to the radius, soft at it, absent past it, and the text
// stays white on top (the half-covered pixel shows half text, half rim).
TEST(Image, OutlinedTextRingsEveryGlyphPixel)
{
    Image dot = Image::filled(2, 1, 255, 255, 255, 0);
    dot.pixels[3] = 255;
    dot.pixels[7] = 128;
    Image out = outlinedText(dot, 2, 20, 10, 60);
    ASSERT_EQ(out.width, 6);
    ASSERT_EQ(out.height, 5);
    auto px = [&](int x, int y) { return &out.pixels[std::size_t(y * out.width + x) * 4]; };
    EXPECT_EQ(px(2, 2)[0], 255); // the dot itself: white, opaque
    EXPECT_EQ(px(2, 2)[3], 255);
    EXPECT_EQ(px(3, 2)[3], 255); // the half-covered pixel, over the rim
    EXPECT_NEAR(px(3, 2)[0], (255 + 20) / 2, 2);
    EXPECT_EQ(px(1, 2)[0], 20); // one pixel out: the rim's colour, opaque
    EXPECT_EQ(px(1, 2)[2], 60);
    EXPECT_EQ(px(1, 2)[3], 255);
    EXPECT_NEAR(px(0, 2)[3], 128, 1); // at the radius the rim's edge is soft, on every side
    EXPECT_NEAR(px(2, 0)[3], 128, 1);
    EXPECT_NEAR(px(2, 4)[3], 128, 1);
    EXPECT_NEAR(px(4, 2)[3], 128, 1); // beside the half-covered pixel the rim is half as dense
    EXPECT_NEAR(px(5, 2)[3], 64, 1);
    EXPECT_EQ(px(0, 0)[3], 0); // past it (the corner) nothing
    EXPECT_EQ(outlinedText(dot, 0, 0, 0, 0).width, 2);
}

// On a high-density window (two pixels per point) art measures half as many points, and
// the game's sprite scales (which include the window's pixels per point) bring it back:
// the layout stays the same and each file pixel lands on one screen pixel.
TEST(TextureCache, HighDensityWindowsMeasureArtInTheirPoints)
{
    Art art;
    auto device = platform::createOffscreenGraphicsDevice(64, 64, 2.0f);
    for (GraphicsDevice* dev : {static_cast<GraphicsDevice*>(nullptr), device.get()}) {
        Resources res(art.str(), dev);
        res.setPixelRatio(2.0f);
        TexturePtr bg = res.textures().addImage("bg.png");
        EXPECT_EQ(bg->contentSize(), Size(10, 5)) << (dev ? "device" : "no device");
        EXPECT_EQ(res.textures().addImage("atlas.pvr.ccz")->contentSize(), Size(16, 8));
        ASSERT_TRUE(res.spriteFrames().addSpriteFramesWithFile("atlas.plist", "atlas.pvr.ccz"));
        EXPECT_EQ(res.spriteFrames().spriteFrameByName("a.png")->originalSize(), Size(3.5f, 4.5f));
        ASSERT_TRUE(res.spriteFrames().addSpriteFramesWithFile("scaled.plist"));
        EXPECT_EQ(res.spriteFrames().spriteFrameByName("s.png")->originalSize(), Size(1.5f, 1.5f));
        EXPECT_EQ(res.bitmapFont("fonts/white.fnt")->scale, 4.0f);
    }
}

// A PNG signature and header claiming `w` x `h` pixels, with a little data after it.
std::string pngHeader(std::uint32_t w, std::uint32_t h)
{
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    for (std::uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) s += char((v >> (8 * i)) & 0xff);
    s += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0') + std::string(64, '\0');
    return s;
}

TEST(TextureCache, FoldersAndCraftedHeadersGiveOneLineAndNoImage)
{
    struct Case {
        const char* name;
        const char* why; // in the log line
    };
    const Case cases[] = {
        {"folder.png", "a folder"},
        {"folder.pvr.ccz", "a folder"},
        {"huge.png", "implausible PNG size"},
        {"tall.png", "implausible PNG size"},
    };
    TempDir art;
    std::filesystem::create_directories(art.path / "folder.png" / "inside");
    std::filesystem::create_directories(art.path / "folder.pvr.ccz");
    art.write("huge.png", pngHeader(100000, 100000));
    art.write("tall.png", pngHeader(1, 0x7fffffff));
    auto device = platform::createOffscreenGraphicsDevice(64, 64);
    for (GraphicsDevice* dev : {static_cast<GraphicsDevice*>(nullptr), device.get()}) {
        Resources res(art.str(), dev);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dev ? " with a device" : ""));
            testing::internal::CaptureStderr();
            TexturePtr t = res.textures().addImage(c.name);
            const std::string err = testing::internal::GetCapturedStderr();
            ASSERT_NE(t, nullptr);
            EXPECT_FALSE(t->valid());
            EXPECT_EQ(ourLines(err, std::string("TextureCache: cannot load ") + c.name + ": " + c.why), 1)
                << err;
        }
    }
}

TEST(Resources, ContentScaleOutOfRangeMeansOneWithALine)
{
    for (const char* text : {"1e-30", "0.001", "-2", "1e9", "inf", "two"}) {
        SCOPED_TRACE(text);
        TempDir dir;
        dir.write("content-scale", text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Resources::readContentScale(dir.str()), 1.0f);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ourLines(err, "Resources: ignoring content-scale"), 1) << err;
    }
    TempDir dir;
    std::filesystem::create_directories(dir.path / "content-scale");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Resources::readContentScale(dir.str()), 1.0f);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ourLines(err, "Resources: ignoring content-scale (a folder"), 1) << err;
}

TEST(SpriteFrameCache, CraftedSizesAndScalesAreRefusedWithALine)
{
    struct Case {
        const char* name;
        std::string plist;
        const char* logged;
        Size frameSize; // of frame "ok.png", in points (content scale 2)
    };
    const std::string ok = frame2("ok.png", "{{0,0},{8,8}}");
    const Case cases[] = {
        {"a tiny scale", atlasFormat2("atlas.png", ok, "<key>scale</key><real>1e-30</real>"),
         "scale out of range", Size(4, 4)},
        {"a huge scale", atlasFormat2("atlas.png", ok, "<key>scale</key><real>1e30</real>"),
         "scale out of range", Size(4, 4)},
        {"a scale that is not a number", atlasFormat2("atlas.png", ok, "<key>scale</key><real>nan</real>"),
         "scale out of range", Size(4, 4)},
        {"a frame of 90000000 pixels",
         atlasFormat2("atlas.png", ok + frame2("big.png", "{{0,0},{90000000,90000000}}")),
         "skipped malformed frame big.png", Size(4, 4)},
        {"a frame beyond any float", atlasFormat2("atlas.png", ok + frame2("big.png", "{{1e39,0},{8,8}}")),
         "skipped malformed frame big.png", Size(4, 4)},
        {"an offset out of range",
         atlasFormat2("atlas.png", ok + frame2("big.png", "{{0,0},{8,8}}", "{1e20,0}")),
         "skipped malformed frame big.png", Size(4, 4)},
        {"a source size out of range",
         atlasFormat2("atlas.png", ok + frame2("big.png", "{{0,0},{8,8}}", "{0,0}", false, "{2147483647,8}")),
         "skipped malformed frame big.png", Size(4, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir art;
        art.write("content-scale", "2");
        art.writePng("atlas.png", pattern(16, 16));
        art.write("crafted.plist", c.plist);
        Resources res(art.str());
        testing::internal::CaptureStderr();
        EXPECT_TRUE(res.spriteFrames().addSpriteFramesWithFile("crafted.plist"));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.logged), std::string::npos) << err;
        EXPECT_EQ(res.spriteFrames().spriteFrameByName("ok.png")->originalSize(), c.frameSize);
        EXPECT_FALSE(res.spriteFrames().has("big.png"));
    }
}

TEST(Resources, BitmapFontsWithNumbersNearTheIntegerLimitAreRefused)
{
    const char* lines[] = {
        "common lineHeight=20 base=16\nchar id=49 x=2147483647 y=0 width=8 height=10 xadvance=10",
        "common lineHeight=20 base=16\nchar id=49 x=0 y=0 width=2147483647 height=10 xadvance=10",
        "common lineHeight=20 base=16\nchar id=49 x=0 y=0 width=8 height=10 xadvance=2147483647",
        "common lineHeight=20 base=16\nchar id=49 x=0 y=0 width=8 height=10 xoffset=-2147483648",
        "common lineHeight=2147483647 base=16",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        TempDir art;
        art.writePng("white.png", pattern(16, 16));
        art.write("crafted.fnt", std::string(line) + "\npage id=0 file=\"white.png\"\n");
        Resources res(art.str());
        testing::internal::CaptureStderr();
        BMFontPtr f = res.bitmapFont("crafted.fnt");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(f->valid());
        EXPECT_EQ(ourLines(err, "Resources: cannot read bitmap font crafted.fnt"), 1) << err;
    }
    // Lines the reader takes as optional drop such numbers instead of keeping them.
    TempDir art;
    art.writePng("white.png", pattern(16, 16));
    art.write("optional.fnt",
              "info size=-2147483648\ncommon lineHeight=20 base=16\npage id=0 file=\"white.png\"\n"
              "char id=49 x=0 y=0 width=8 height=10 xadvance=10\n"
              "kerning first=49 second=49 amount=2147483647\n");
    Resources res(art.str());
    BMFontPtr f = res.bitmapFont("optional.fnt");
    ASSERT_TRUE(f->valid());
    EXPECT_EQ(f->data.size, 0);
    EXPECT_EQ(f->data.kern(49, 49), 0);
}

TEST(Resources, FolderNamedLikeAnAtlasOrFontGivesOneLine)
{
    TempDir art;
    std::filesystem::create_directories(art.path / "a.plist");
    std::filesystem::create_directories(art.path / "f.fnt");
    Resources res(art.str());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(res.spriteFrames().addSpriteFramesWithFile("a.plist"));
    EXPECT_FALSE(res.bitmapFont("f.fnt")->valid());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
}
