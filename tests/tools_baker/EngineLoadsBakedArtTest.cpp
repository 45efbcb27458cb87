// The engine's own readers accept what the baker writes: every atlas parses with no
// skipped frame and the scale of the art, the ".pvr.ccz" textures decode to the size of
// their PNG twins, and every bitmap font parses with its page and the glyphs the game prints.
#include "engine/render/AtlasPlist.h"
#include "engine/render/BMFontData.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Root of the baked art. The tests only read from "common" and "fonts" below it, so the baker must
// have filled that directory before they run.
const fs::path kRoot = FIZZ_BAKED_DIR;

// Returns an empty string when the file cannot be opened, so a missing file reaches the parser as
// empty input and fails there. Binary mode keeps every byte as stored, which the PNG and
// ".pvr.ccz" data need.
std::string slurp(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> bytes(const fs::path& p)
{
    std::string s = slurp(p);
    return {s.begin(), s.end()};
}

TEST(EngineLoadsBakedArt, AtlasesParseWithEveryFrameAtTwiceScale)
{
    for (const char* name : {"common1", "character", "common2", "button", "animation1", "bubble", "top"}) {
        engine::AtlasData atlas;
        std::string error;
        std::vector<std::string> warnings;
        ASSERT_TRUE(engine::parseAtlasPlist(slurp(kRoot / "common" / (std::string(name) + ".plist")), atlas,
                                            error, &warnings))
            << name << ": " << error;
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(warnings.empty()) << name << ": " << warnings.front();
        EXPECT_EQ(atlas.format, 2) << name;
        // This has to be an ASSERT because the next line dereferences the optional.
        ASSERT_TRUE(atlas.scale.has_value()) << name;
        EXPECT_FLOAT_EQ(*atlas.scale, 2.0f) << name;
        EXPECT_FALSE(atlas.frames.empty()) << name;
        int w = 0, h = 0;
        // The size in the property list and the size in the PNG are written separately by the
        // baker; comparing them catches a list paired with a texture from another bake.
        ASSERT_TRUE(engine::probePngSize(bytes(kRoot / "common" / atlas.textureFileName), w, h, error))
            << name << ": " << error;
        EXPECT_EQ(w, atlas.textureWidth) << name;
        EXPECT_EQ(h, atlas.textureHeight) << name;
    }
}

TEST(EngineLoadsBakedArt, PvrCczTexturesDecodeToTheirPngSize)
{
    for (const char* name : {"common1", "top", "animation1"}) {
        engine::Image image;
        std::string error;
        ASSERT_TRUE(
            engine::decodePvrCcz(bytes(kRoot / "common" / (std::string(name) + ".pvr.ccz")), image, error))
            << name << ": " << error;
        // The baker writes straight alpha and a flags word of 0, so the decoder must not report
        // the colours as already multiplied.
        EXPECT_FALSE(image.premultiplied) << name;
        int w = 0, h = 0;
        ASSERT_TRUE(
            engine::probePngSize(bytes(kRoot / "common" / (std::string(name) + ".png")), w, h, error));
        EXPECT_EQ(image.width, w) << name;
        EXPECT_EQ(image.height, h) << name;
    }
}

TEST(EngineLoadsBakedArt, BitmapFontsParseWithTheirPage)
{
    for (const char* name : {"gold", "white", "score_font", "time_font", "waitfont"}) {
        engine::BMFontData font;
        std::string error;
        ASSERT_TRUE(engine::parseBMFont(slurp(kRoot / "fonts" / (std::string(name) + ".fnt")), font, error))
            << name << ": " << error;
        // An ASSERT, since pages[0] is indexed on the next line.
        ASSERT_EQ(font.pages.size(), 1u) << name;
        EXPECT_TRUE(fs::is_regular_file(kRoot / "fonts" / font.pages[0])) << name;
        EXPECT_GT(font.lineHeight, 0) << name;
        // Printable ASCII, 95 characters from space to '~'. Only '0' is also checked for a real
        // advance and height, as a space may well have no height.
        for (unsigned c = 32; c <= 126; ++c)
            EXPECT_NE(font.glyph(c), nullptr) << name << " lacks " << char(c);
        const engine::BMGlyph* zero = font.glyph('0');
        ASSERT_NE(zero, nullptr);
        EXPECT_GT(zero->xAdvance, 0) << name;
        EXPECT_GT(zero->height, 0) << name;
    }
}

} // namespace
