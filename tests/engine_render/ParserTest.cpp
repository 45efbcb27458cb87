// The decoders and parsers on good, truncated and garbage input.
#include <gtest/gtest.h>

#include "engine/render/AtlasPlist.h"
#include "engine/render/BMFontData.h"
#include "engine/render/Image.h"
#include "tests/support/TestFiles.h"

using namespace engine;
using namespace rendertest;

// Feeds the image decoders and the atlas and font parsers input built by the test helpers or
// written out here. Good input must come back field by field; cut, damaged or misshapen input must
// make the call return false. The one softer case is an atlas with a single broken frame, which
// still loads without it.
TEST(PvrCcz, RoundTripsPixelsAndPremultipliedFlag)
{
    Image src = pattern(5, 3);
    // The decoded pixels must equal the source with the flag on or off; the flag itself is
    // reported beside them.
    for (bool premul : {false, true}) {
        Image out;
        std::string err;
        ASSERT_TRUE(decodePvrCcz(ccz(pvr3(src, premul)), out, err)) << err;
        EXPECT_EQ(out.width, 5);
        EXPECT_EQ(out.height, 3);
        EXPECT_EQ(out.premultiplied, premul);
        EXPECT_EQ(out.pixels, src.pixels);
    }
}

TEST(PvrCcz, AcceptsLegacyV2Header)
{
    Image src = pattern(2, 2);
    std::vector<std::uint8_t> v;
    // The header is thirteen 32-bit words, 13 * 4 = 52 bytes, and the first word states that size.
    // The sixth is the size of the pixel data, 2 * 2 * 4 = 16, so both must change if the
    // pattern's size does.
    put32le(v, 52);
    put32le(v, 2);
    put32le(v, 2);
    put32le(v, 0);
    put32le(v, 0x12);
    put32le(v, 16);
    put32le(v, 32);
    put32le(v, 0xff);
    put32le(v, 0xff00);
    put32le(v, 0xff0000);
    put32le(v, 0xff000000u);
    for (char c : {'P', 'V', 'R', '!'}) v.push_back(std::uint8_t(c));
    put32le(v, 1);
    v.insert(v.end(), src.pixels.begin(), src.pixels.end());
    Image out;
    std::string err;
    // These bytes have no CCZ wrapper, so they go straight to the inner decoder.
    ASSERT_TRUE(decodePvr(v, out, err)) << err;
    EXPECT_EQ(out.pixels, src.pixels);
}

TEST(PvrCcz, RejectsEveryTruncationAndGarbage)
{
    const auto good = ccz(pvr3(pattern(8, 8)));
    // Lengths 0, 3, 6 and so on all fall short of the whole, so cuts land in the wrapper's header
    // as well as in the compressed data.
    for (std::size_t n = 0; n < good.size(); n += 3) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
        Image out;
        std::string err;
        EXPECT_FALSE(decodePvrCcz(cut, out, err)) << "length " << n;
        EXPECT_FALSE(err.empty());
    }
    // Flipped bytes inside the zlib stream, a wrong magic, a huge claimed length.
    auto bad = good;
    // Starting at 20 leaves the 16-byte CCZ header whole, so the failure has to come from
    // unpacking.
    for (std::size_t i = 20; i < bad.size(); i += 7) bad[i] ^= 0x5a;
    auto magic = good;
    magic[0] = 'X';
    auto huge = good;
    // Byte 12 is the top byte of the big-endian unpacked length, which now claims about 2 GB.
    huge[12] = 0x7f;
    // The wrapper is sound here and unpacks; it is the 100 bytes inside that must be refused.
    const auto payloadNotPvr = ccz(std::vector<std::uint8_t>(100, 0x41));
    auto tooFewPixels = pvr3(pattern(8, 8));
    // One byte short of the 8 * 8 * 4 = 256 needed. It is cut before wrapping, so the compressed
    // stream itself is complete.
    tooFewPixels.resize(tooFewPixels.size() - 1);
    for (const auto& input : {bad, magic, huge, payloadNotPvr, ccz(tooFewPixels)}) {
        Image out;
        std::string err;
        EXPECT_FALSE(decodePvrCcz(input, out, err));
    }
}

TEST(PngProbe, ReadsSizeAndRejectsCutFiles)
{
    TempDir dir;
    dir.writePng("a.png", pattern(7, 9));
    std::ifstream in(dir.path / "a.png", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    std::string err;
    ASSERT_TRUE(probePngSize(bytes, w, h, err)) << err;
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 9);
    // A PNG's signature and IHDR chunk take 33 bytes, with width at 16 and height at 20. So 20
    // cuts between the two, 32 loses the last checksum byte, and 40 must fail even though both
    // sizes are present.
    for (std::size_t n : {0, 5, 8, 20, 32, 40}) {
        std::vector<std::uint8_t> cut(bytes.begin(),
                                      bytes.begin() + std::ptrdiff_t(std::min(n, bytes.size())));
        EXPECT_FALSE(probePngSize(cut, w, h, err)) << n;
    }
}

TEST(AtlasPlist, ReadsFormat2Frames)
{
    const std::string xml = atlasFormat2("atlas.png",
                                         frame2("a.png", "{{2,4},{10,12}}", "{1,-2}", false, "{14,18}") +
                                             frame2("b.png", "{{20,0},{6,8}}", "{0,0}", true, "{6,8}"),
                                         "<key>size</key><string>{64,32}</string>");
    AtlasData atlas;
    std::string err;
    ASSERT_TRUE(parseAtlasPlist(xml, atlas, err)) << err;
    EXPECT_EQ(atlas.format, 2);
    EXPECT_EQ(atlas.textureFileName, "atlas.png");
    EXPECT_EQ(atlas.textureWidth, 64);
    // With no scale key the value stays unset instead of defaulting to 1.
    EXPECT_FALSE(atlas.scale.has_value());
    ASSERT_EQ(atlas.frames.size(), 2u);
    const auto& a = atlas.frames[0];
    EXPECT_EQ(a.name, "a.png");
    EXPECT_EQ(a.x, 2);
    EXPECT_EQ(a.y, 4);
    EXPECT_EQ(a.width, 10);
    EXPECT_EQ(a.height, 12);
    EXPECT_FLOAT_EQ(a.offsetX, 1);
    EXPECT_FLOAT_EQ(a.offsetY, -2);
    EXPECT_EQ(a.sourceWidth, 14);
    EXPECT_EQ(a.sourceHeight, 18);
    EXPECT_FALSE(a.rotated);
    EXPECT_TRUE(atlas.frames[1].rotated);
}

TEST(AtlasPlist, ReadsFormat3FramesAndScale)
{
    const std::string xml =
        "<plist><dict><key>frames</key><dict><key>c.png</key><dict>"
        "<key>aliases</key><array><string>c_alias.png</string></array>"
        "<key>spriteOffset</key><string>{3,4}</string><key>spriteSize</key><string>{5,6}</string>"
        "<key>spriteSourceSize</key><string>{9,10}</string><key>textureRect</key><string>{{1,2},{5,6}}</"
        "string>"
        "<key>textureRotated</key><true/></dict></dict>"
        "<key>metadata</key><dict><key>format</key><integer>3</integer>"
        "<key>realTextureFileName</key><string>real.pvr.ccz</string><key>textureFileName</key><string>t.png</"
        "string>"
        "<key>scale</key><real>2</real></dict></dict></plist>";
    AtlasData atlas;
    std::string err;
    ASSERT_TRUE(parseAtlasPlist(xml, atlas, err)) << err;
    // Both texture names are in the metadata, and realTextureFileName wins over textureFileName.
    EXPECT_EQ(atlas.textureFileName, "real.pvr.ccz");
    ASSERT_TRUE(atlas.scale.has_value());
    EXPECT_FLOAT_EQ(*atlas.scale, 2.0f);
    ASSERT_EQ(atlas.frames.size(), 1u);
    const auto& c = atlas.frames[0];
    EXPECT_EQ(c.x, 1);
    EXPECT_EQ(c.width, 5);
    EXPECT_EQ(c.sourceWidth, 9);
    EXPECT_FLOAT_EQ(c.offsetY, 4);
    EXPECT_TRUE(c.rotated);
    EXPECT_EQ(c.aliases, std::vector<std::string>{"c_alias.png"});
}

TEST(AtlasPlist, RejectsBrokenInputAndSkipsBrokenFrames)
{
    const std::string good = atlasFormat2("t.png", frame2("a.png", "{{0,0},{4,4}}"));
    // Each cut drops more than ten characters from the end.
    for (std::size_t n = 0; n + 10 < good.size(); n += 17) {
        AtlasData atlas;
        std::string err;
        EXPECT_FALSE(parseAtlasPlist(good.substr(0, n), atlas, err)) << n;
    }
    // Not XML at all, then well-formed XML of the wrong shape: an array as the root, and a string
    // where the frames dictionary belongs.
    for (const std::string& junk :
         {std::string("\x89PNG garbage"), std::string("<plist><array/></plist>"),
          std::string("<plist><dict><key>frames</key><string>x</string></dict></plist>")}) {
        AtlasData atlas;
        std::string err;
        EXPECT_FALSE(parseAtlasPlist(junk, atlas, err)) << junk;
    }
    AtlasData atlas;
    std::string err;
    std::vector<std::string> warnings;
    // A frame whose rectangle can't be read is dropped and its name added to the warnings, while
    // the parse still succeeds.
    ASSERT_TRUE(parseAtlasPlist(
        atlasFormat2("t.png", frame2("ok.png", "{{0,0},{4,4}}") + frame2("bad.png", "{{nonsense}}")), atlas,
        err, &warnings));
    ASSERT_EQ(atlas.frames.size(), 1u);
    EXPECT_EQ(atlas.frames[0].name, "ok.png");
    EXPECT_EQ(warnings, std::vector<std::string>{"bad.png"});
}

// The page's file name holds a space, so a parser that splits lines at spaces must respect quotes.
const char* kFont = "info face=\"Test\" size=32 bold=0\n"
                    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
                    "page id=0 file=\"font page.png\"\n"
                    "chars count=2\n"
                    "char id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=9 page=0 chnl=15\n"
                    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
                    "kerning first=65 second=65 amount=-1\n";

TEST(BMFont, ParsesTextFormat)
{
    BMFontData f;
    std::string err;
    ASSERT_TRUE(parseBMFont(kFont, f, err)) << err;
    EXPECT_EQ(f.size, 32);
    EXPECT_EQ(f.lineHeight, 20);
    EXPECT_EQ(f.pages, std::vector<std::string>{"font page.png"});
    ASSERT_NE(f.glyph('A'), nullptr);
    EXPECT_EQ(f.glyph('A')->xAdvance, 9);
    EXPECT_EQ(f.kern('A', 'A'), -1);
    // A character the font lacks gives null, so callers must check before using a glyph.
    EXPECT_EQ(f.glyph('B'), nullptr);
}

TEST(BMFont, RejectsTruncatedAndGarbage)
{
    const std::string good = kFont;
    // Cut before the page line: no page; cut inside a char line: bad numbers.
    for (std::size_t n : {std::size_t(0), std::size_t(30), good.find("page"), good.find("char id=65") + 30}) {
        BMFontData f;
        std::string err;
        EXPECT_FALSE(parseBMFont(good.substr(0, n), f, err)) << n;
    }
    BMFontData f;
    std::string err;
    // The length is given because the text starts with a zero byte, which would otherwise end the
    // string at once.
    EXPECT_FALSE(parseBMFont(std::string("\x00\x01\x02 binary", 10), f, err));
    EXPECT_FALSE(parseBMFont("common lineHeight=abc\npage id=0 file=\"x.png\"\n", f, err));
    // Only page 0 is declared, so a glyph on page 3 must fail the whole font.
    EXPECT_FALSE(parseBMFont(
        "common lineHeight=10\npage id=0 file=\"x.png\"\nchar id=1 x=0 y=0 width=1 height=1 page=3\n", f,
        err));
}
