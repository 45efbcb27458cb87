// The baked resource folder holds every asset the game asks for: asset-names.txt lists
// each name the game opens (files under the resource root, or frames inside the atlases),
// and every one of them must be there.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Base names in the "common" folder, to which the tests add .plist, .png or .pvr.ccz. If two
// atlases held the same frame name, the later one here would win in the frame map.
const char* const kAtlases[] = {"common1", "character", "common2", "button", "animation1", "bubble", "top"};
const fs::path kRoot = FIZZ_BAKED_DIR;

struct Asset {
    std::string name;
};

// Every name of the list; what follows a tab on a line says where the game uses it.
std::vector<Asset> allAssets()
{
    std::ifstream in(FIZZ_ASSET_NAMES);
    std::vector<Asset> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Without a tab, find gives npos and substr keeps the whole line.
        out.push_back({line.substr(0, line.find('\t'))});
    }
    return out;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Splits the list in two: "background/play_mask.png" is a path under the root, while
// "bubble_1.png" is a frame to look for in the atlases.
bool isFile(const std::string& name) { return name.find('/') != std::string::npos; }

std::string slurp(const fs::path& p)
{
    // A file that cannot be opened gives an empty string, so the callers' size and signature
    // checks fail instead of this function.
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

struct PngSize {
    uint32_t w = 0, h = 0;
};
PngSize pngSize(const fs::path& p)
{
    std::string d = slurp(p);
    // Width and height sit at bytes 16 and 20, after the 8-byte signature and the first chunk's
    // length and type, so 24 bytes are needed. Anything shorter or without the signature counts as
    // 0 x 0.
    if (d.size() < 24 || d.compare(1, 3, "PNG") != 0) return {};
    auto be = [&](size_t i) {
        // Each char passes through uint8_t first: where char is signed, a byte such as 0x80 would
        // otherwise spread its sign over the higher bits.
        return (uint32_t(uint8_t(d[i])) << 24) | (uint32_t(uint8_t(d[i + 1])) << 16) |
               (uint32_t(uint8_t(d[i + 2])) << 8) | uint8_t(d[i + 3]);
    };
    return {be(16), be(20)};
}

struct Rect {
    int x, y, w, h;
};

// frame name -> (atlas, rectangle), from the texture-packer property lists
struct Atlases {
    std::map<std::string, std::pair<std::string, Rect>> frames;
    std::map<std::string, std::string> texture; // atlas -> textureFileName
    std::map<std::string, PngSize> size;        // atlas -> metadata size
};

const tinyxml2::XMLElement* valueOf(const tinyxml2::XMLElement* dict, const char* key)
{
    // A property list keeps each key and its value as neighbours, so the value is the element
    // right after the matching key. Only this dictionary's own keys are searched, not those of
    // nested ones.
    for (auto* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key"))
        if (k->GetText() && std::string(k->GetText()) == key) return k->NextSiblingElement();
    return nullptr;
}

const Atlases& atlases()
{
    // Parsed once, on first use, and then shared by the tests.
    static const Atlases all = [] {
        Atlases a;
        for (const char* name : kAtlases) {
            tinyxml2::XMLDocument doc;
            // An atlas that does not load is left out of the maps; FramesLieInsideTheirTextures
            // then reports it by name.
            if (doc.LoadFile((kRoot / "common" / (std::string(name) + ".plist")).c_str()) !=
                tinyxml2::XML_SUCCESS)
                continue;
            auto* root = doc.FirstChildElement("plist")->FirstChildElement("dict");
            auto* frames = valueOf(root, "frames");
            auto* meta = valueOf(root, "metadata");
            if (!frames || !meta) continue;
            if (auto* t = valueOf(meta, "textureFileName")) a.texture[name] = t->GetText();
            if (auto* s = valueOf(meta, "size")) {
                PngSize ps;
                std::sscanf(s->GetText(), "{%u,%u}", &ps.w, &ps.h);
                a.size[name] = ps;
            }
            for (auto* k = frames->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
                // Starts at zero, so a missing or unreadable rectangle keeps zero width and height
                // and fails the bounds test.
                Rect r{};
                if (auto* f = valueOf(k->NextSiblingElement("dict"), "frame"))
                    std::sscanf(f->GetText(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h);
                a.frames[k->GetText()] = {name, r};
            }
        }
        return a;
    }();
    return all;
}

TEST(BakedResources, EveryFileTheGameOpensExists)
{
    // An unread list would be empty, and the loop below would then pass without looking at a
    // single file.
    ASSERT_GT(allAssets().size(), 400u) << "the name list was not read";
    std::vector<std::string> missing;
    for (const Asset& a : allAssets()) {
        if (!isFile(a.name)) continue;
        fs::path p = kRoot / a.name;
        // The engine resolves a missing ".mp3" to the same path with ".ogg".
        bool ok = fs::is_regular_file(p) ||
                  (p.extension() == ".mp3" && fs::is_regular_file(fs::path(p).replace_extension(".ogg")));
        if (!ok) missing.push_back(a.name);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing: " << joined(missing);
}

TEST(BakedResources, EveryFrameIsInAnAtlas)
{
    std::vector<std::string> missing;
    // The names that hold no slash, which the file test above passes over.
    for (const Asset& a : allAssets())
        if (!isFile(a.name) && !atlases().frames.count(a.name)) missing.push_back(a.name);
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing: " << joined(missing);
}

TEST(BakedResources, FramesLieInsideTheirTextures)
{
    for (const char* name : kAtlases) {
        // Stops the test here, because the at() below would throw for an atlas that was not
        // loaded.
        ASSERT_TRUE(atlases().texture.count(name)) << name << ".plist is missing or malformed";
        PngSize png = pngSize(kRoot / "common" / atlases().texture.at(name));
        PngSize meta = atlases().size.at(name);
        // The size the property list declares must be the real picture's, since the bounds check
        // below relies on it.
        EXPECT_EQ(png.w, meta.w) << name;
        EXPECT_EQ(png.h, meta.h) << name;
    }
    for (const auto& [frame, where] : atlases().frames) {
        const auto& [atlas, r] = where;
        PngSize s = atlases().size.at(atlas);
        // The right and bottom ends are exclusive: x = 10 with w = 90 covers 10 to 99 and fits a
        // texture 100 wide. The sign checks come first, so the sums are not negative when cast to
        // unsigned.
        EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && uint32_t(r.x + r.w) <= s.w &&
                    uint32_t(r.y + r.h) <= s.h)
            << frame << " in " << atlas;
    }
}

// Sprites drawn through one batch must come from that batch's texture.
TEST(BakedResources, BatchedFramesShareTheirBatchTexture)
{
    // A sample of frames from each batch, not the whole list; a frame moved to another atlas has
    // to keep this table true.
    const std::vector<std::pair<std::string, std::string>> batched = {
        {"bubble_1.png", "bubble"},   {"bubble_23.png", "bubble"},     {"bubble_37.png", "bubble"},
        {"hint1.png", "bubble"},      {"hint7.png", "bubble"},         {"boss.png", "bubble"},
        {"boss_cover.png", "bubble"}, {"cat_small.png", "bubble"},     {"top_info_pad.png", "top"},
        {"coin.png", "top"},          {"top_cat_pad.png", "top"},      {"icon_cat.png", "top"},
        {"slash.png", "top"},         {"top_progress_pad.png", "top"}, {"txt_good_1.png", "top"},
        {"txt_good_4.png", "top"},    {"txt_combo.png", "top"},        {"effect_1.png", "common1"},
        {"effect_3.png", "common1"},  {"effect_6.png", "common1"},     {"effect_7.png", "common1"},
        {"effect_8.png", "common1"},
    };
    for (const auto& [frame, atlas] : batched) {
        auto it = atlases().frames.find(frame);
        // Must stop the test, as the next line reads through the iterator.
        ASSERT_NE(it, atlases().frames.end()) << frame;
        EXPECT_EQ(it->second.first, atlas) << frame;
    }
}

// Balls, dots, icons and buttons stand free on screen: a drawing that runs past its frame is
// cut off there (flat ear tips, arrowheads, outlines), so their outermost pixels stay clear.
// Bars, panels, lines, beams and the cats' parts are meant to reach their edges.
TEST(BakedResources, FreeStandingSpritesAreNotCutByTheirFrame)
{
    // regex_match needs the whole name to fit, so "star.png" is taken and "my_star.png" would not
    // be. effect_4 is left out of the digits on purpose of the pattern: it is not held to this
    // rule.
    const std::regex freeStanding(
        R"((bubble_[0-9]+|hint[0-9]|cat_small|cat_falldown|icon_cat|icon_check|coin|slash|lock|arrow1|star|star_bg|)"
        R"(hart[12]|ball_boss|boss|boss_cover|btn_dlg_close|btn_game_pause|btn_itembuy|item_pad|item_pad_select|)"
        R"(effect_[1235678])\.png)");
    // One decoded picture for each atlas, shared by its frames and freed after the loop.
    std::map<std::string, cairo_surface_t*> textures;
    int checked = 0;
    for (const auto& [frame, where] : atlases().frames) {
        if (!std::regex_match(frame, freeStanding)) continue;
        const auto& [atlas, r] = where;
        // A reference into the map: a new entry starts as null, and the load below fills it in
        // place.
        cairo_surface_t*& tex = textures[atlas];
        if (!tex) tex = cairo_image_surface_create_from_png((kRoot / "common" / (atlas + ".png")).c_str());
        ASSERT_EQ(cairo_surface_status(tex), CAIRO_STATUS_SUCCESS) << atlas;
        const unsigned char* data = cairo_image_surface_get_data(tex);
        const int stride = cairo_image_surface_get_stride(tex);
        auto alpha = [&](int x, int y) {
            // Cairo keeps an ARGB pixel as one native-endian 32-bit word with alpha in the top
            // byte, so the shift works on any byte order. Rows are found by stride, which may be
            // wider than the picture.
            return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) >> 24;
        };
        uint32_t edge = 0; // the most opaque pixel on the frame's border
        // The top and bottom rows here, the left and right columns next. Corners are read twice,
        // which does not change a maximum.
        for (int x = r.x; x < r.x + r.w; ++x) edge = std::max({edge, alpha(x, r.y), alpha(x, r.y + r.h - 1)});
        for (int y = r.y; y < r.y + r.h; ++y) edge = std::max({edge, alpha(r.x, y), alpha(r.x + r.w - 1, y)});
        EXPECT_LE(edge, 96u) << frame << " is cut by its frame"; // above an antialiased fringe
        ++checked;
    }
    for (auto& [atlas, tex] : textures) cairo_surface_destroy(tex);
    // Guards against renamed frames: if the pattern stopped matching, the loop would check nothing
    // and still pass.
    EXPECT_GT(checked, 40);
}

// A masked container shows its children where its mask is transparent, so a content mask
// must be clear over its window and opaque round it (the shop's cats once vanished behind a
// mask drawn the other way round).
TEST(BakedResources, ContentMasksAreClearInsideAndOpaqueRound)
{
    for (const char* name :
         {"background/play_mask.png", "background/daily_mask.png", "background/dlg_bg_mask.png"}) {
        // Cairo returns a surface even on failure, so the status has to be asked before the pixels
        // are read.
        cairo_surface_t* mask = cairo_image_surface_create_from_png((kRoot / name).c_str());
        ASSERT_EQ(cairo_surface_status(mask), CAIRO_STATUS_SUCCESS) << name;
        const int w = cairo_image_surface_get_width(mask), h = cairo_image_surface_get_height(mask);
        const int stride = cairo_image_surface_get_stride(mask);
        const unsigned char* data = cairo_image_surface_get_data(mask);
        auto alpha = [&](int x, int y) {
            return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) >> 24;
        };
        // Sampled one pixel in from the corner, and again at the opposite corner below.
        EXPECT_EQ(alpha(1, 1), 255u) << name << ": the corner hides the content";
        EXPECT_EQ(alpha(w - 2, h - 2), 255u) << name;
        long clear = 0;
        // Adds 1 for each fully transparent pixel; a half-transparent one does not count as
        // window. A mask of 100 x 100 needs more than 3000 of them.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) clear += alpha(x, y) == 0;
        EXPECT_GT(double(clear) / (double(w) * h), 0.3) << name << ": too little window to show the content";
        cairo_surface_destroy(mask);
    }
}

TEST(BakedResources, PvrCczHoldsTheSamePixelsSize)
{
    for (const char* name : {"common1", "top", "animation1"}) {
        std::string d = slurp(kRoot / "common" / (std::string(name) + ".pvr.ccz"));
        // The header takes 16 bytes, and the reads and the subtraction below depend on having
        // them.
        ASSERT_GE(d.size(), 16u) << name;
        EXPECT_EQ(d.substr(0, 4), "CCZ!") << name;
        auto be32 = [&](size_t i) {
            return (uint32_t(uint8_t(d[i])) << 24) | (uint32_t(uint8_t(d[i + 1])) << 16) |
                   (uint32_t(uint8_t(d[i + 2])) << 8) | uint8_t(d[i + 3]);
        };
        // The header's unpacked length sizes the buffer. uncompress then replaces len with the
        // count it really wrote, so the last check of this test measures the data and not the
        // header's claim.
        uLongf len = be32(12);
        std::vector<unsigned char> pvr(len);
        ASSERT_EQ(uncompress(pvr.data(), &len, reinterpret_cast<const Bytef*>(d.data() + 16), d.size() - 16),
                  Z_OK);
        auto le32 = [&](size_t i) {
            return uint32_t(pvr[i]) | (uint32_t(pvr[i + 1]) << 8) | (uint32_t(pvr[i + 2]) << 16) |
                   (uint32_t(pvr[i + 3]) << 24);
        };
        EXPECT_EQ(le32(0), 0x03525650u);
        // The pixel format's channel names start at byte 8, after the signature and the flags.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(&pvr[8]), 4), "rgba");
        // Height comes before width in this header.
        uint32_t h = le32(24), w = le32(28);
        PngSize png = pngSize(kRoot / "common" / (std::string(name) + ".png"));
        EXPECT_EQ(w, png.w) << name;
        EXPECT_EQ(h, png.h) << name;
        // The 52-byte header plus four bytes a pixel: 2 x 2 pixels would make 68. Extra mip levels
        // or metadata would break the equality.
        EXPECT_EQ(len, 52u + size_t(w) * h * 4) << name;
    }
}

TEST(BakedResources, BitmapFontsHaveTheirPageAndEveryPrintedCharacter)
{
    for (const Asset& a : allAssets()) {
        if (fs::path(a.name).extension() != ".fnt") continue;
        std::string fnt = slurp(kRoot / a.name);
        ASSERT_FALSE(fnt.empty()) << a.name;
        std::smatch m;
        // m points into fnt, so that string has to stay alive and unchanged while m is used.
        ASSERT_TRUE(std::regex_search(fnt, m, std::regex(R"(page id=0 file="([^"]+)\")"))) << a.name;
        // The page's file name is taken relative to the font's own folder.
        EXPECT_TRUE(fs::is_regular_file(kRoot / fs::path(a.name).parent_path() / m[1].str())) << a.name;
        for (char c : std::string("0123456789 x/:+-%,.!?ABCXYZabcxyz")) {
            // The space at the end closes the number: without it, a search for 48 would also
            // accept 480.
            std::string id = "char id=" + std::to_string(int(c)) + " ";
            EXPECT_NE(fnt.find(id), std::string::npos) << a.name << " lacks '" << c << "'";
        }
    }
}

TEST(BakedResources, SoundsAreOggAndTrueTypeFontsAreTrueType)
{
    for (const Asset& a : allAssets()) {
        fs::path p = kRoot / a.name;
        // The list keeps the .mp3 names the game asks for, while the folder holds .ogg files of
        // the same name. A missing .ogg reads as empty and fails the signature check.
        if (p.extension() == ".mp3") {
            EXPECT_FALSE(fs::exists(p)) << a.name << ": sounds are baked as .ogg only";
            EXPECT_EQ(slurp(fs::path(p).replace_extension(".ogg")).substr(0, 4), "OggS") << a.name;
        } else if (p.extension() == ".ttf") {
            std::string head = slurp(p).substr(0, 4);
            // The length is given because the text begins with a zero byte, where a plain C string
            // would end at once.
            EXPECT_EQ(head, std::string("\0\1\0\0", 4)) << a.name;
        }
    }
}

// Effects are short and start at once; the music is a loop of about half a minute.
TEST(BakedResources, SoundsDecodeAtCdRateWithLengthsThatFitTheirUse)
{
    for (const Asset& a : allAssets()) {
        if (fs::path(a.name).extension() != ".mp3") continue;
        fs::path ogg = fs::path(kRoot / a.name).replace_extension(".ogg");
        SF_INFO info{};
        SNDFILE* f = sf_open(ogg.c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr) << a.name;
        // Samples of all channels are interleaved, so the buffer holds frames times channels,
        // while the read below counts in frames.
        std::vector<float> pcm(size_t(info.frames) * info.channels);
        sf_readf_float(f, pcm.data(), info.frames);
        sf_close(f);
        EXPECT_EQ(info.samplerate, 44100) << a.name;
        // Counted in frames, so a stereo file is not taken for twice its length.
        double seconds = double(info.frames) / info.samplerate;
        bool music = a.name.find("music") != std::string::npos;
        if (music) {
            EXPECT_GT(seconds, 25.0) << a.name;
            EXPECT_LT(seconds, 45.0) << a.name;
        } else {
            EXPECT_GT(seconds, 0.04) << a.name;
            EXPECT_LT(seconds, 3.0) << a.name;
        }
        float peak = 0;
        // The buffer's size stands for "no sound yet"; the loop replaces it once, at the first
        // sample above 0.02.
        size_t firstSound = pcm.size();
        for (size_t i = 0; i < pcm.size(); ++i) {
            peak = std::max(peak, std::abs(pcm[i]));
            if (firstSound == pcm.size() && std::abs(pcm[i]) > 0.02f) firstSound = i;
        }
        EXPECT_GT(peak, 0.3f) << a.name << " is nearly silent";
        // Samples decoded to float can go past 1.0, so a sound that is too loud shows up here.
        EXPECT_LE(peak, 1.0f) << a.name << " clips";
        if (!music) {
            EXPECT_LT(double(firstSound) / info.samplerate, 0.03) << a.name << " starts late";
        }
    }
}

TEST(BakedResources, ImagesAreMarkedAsDrawnAtTwiceTheDesignSize)
{
    // Only the first character is compared, so a line end after it does no harm.
    EXPECT_EQ(slurp(kRoot / "content-scale").substr(0, 1), "2");
    // A ball is 45 points: 90 pixels at that scale.
    auto it = atlases().frames.find("bubble_1.png");
    ASSERT_NE(it, atlases().frames.end());
    EXPECT_EQ(it->second.second.w, 90);
    EXPECT_EQ(it->second.second.h, 90);
}

// The map lays its fog masks one screen above the other ("mask2" lowest, "mask3" above it
// as often as needed): each joint has to meet the same pixels on both sides, or the map
// shows a hard line across the locked levels.
TEST(BakedResources, StackedMapMasksMeetWithoutASeam)
{
    auto load = [](const char* name) {
        return cairo_image_surface_create_from_png((kRoot / "background" / name).c_str());
    };
    cairo_surface_t* lowest = load("mask2.png");
    cairo_surface_t* upper = load("mask3.png");
    ASSERT_EQ(cairo_surface_status(lowest), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_status(upper), CAIRO_STATUS_SUCCESS);
    const int w = cairo_image_surface_get_width(upper);
    // worstStep walks the same number of pixels in both rows, so a narrower picture would be read
    // past its row.
    ASSERT_EQ(cairo_image_surface_get_width(lowest), w);
    auto row = [](cairo_surface_t* s, int y) {
        // Negative rows count from the bottom: -1 in a picture 800 high is row 799.
        if (y < 0) y += cairo_image_surface_get_height(s);
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                 y * cairo_image_surface_get_stride(s));
    };
    // Row 0 is a picture's top edge, the last row its bottom edge.
    auto worstStep = [&](const uint32_t* below, const uint32_t* above) {
        // Compares the four bytes of each pixel one by one and keeps the largest difference: 0x10
        // against 0x13 gives 3, the most the checks below allow.
        int worst = 0;
        for (int x = 0; x < w; ++x)
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst,
                                 std::abs(int((below[x] >> shift) & 0xff) - int((above[x] >> shift) & 0xff)));
        return worst;
    };
    // The lower picture's top row touches the bottom row of the one above it. The second check
    // joins mask3 to itself, for maps tall enough to repeat it.
    EXPECT_LE(worstStep(row(lowest, 0), row(upper, -1)), 3) << "mask2 under mask3";
    EXPECT_LE(worstStep(row(upper, 0), row(upper, -1)), 3) << "mask3 under mask3";
    cairo_surface_destroy(lowest);
    cairo_surface_destroy(upper);
}

} // namespace
