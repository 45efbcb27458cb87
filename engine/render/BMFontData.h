#pragma once
// Reader for AngelCode bitmap fonts in the text ".fnt" format. Coordinates stay in
// page pixels; labels divide them by the page texture's content scale.
#include <map>
#include <string>
#include <vector>

namespace engine {

struct BMGlyph {
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

struct BMFontData {
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    std::vector<std::string> pages;     // file names, relative to the .fnt
    std::map<unsigned, BMGlyph> glyphs; // by code point
    std::map<std::pair<unsigned, unsigned>, int> kerning;

    const BMGlyph* glyph(unsigned id) const
    {
        auto it = glyphs.find(id);
        return it == glyphs.end() ? nullptr : &it->second;
    }
    int kern(unsigned first, unsigned second) const
    {
        auto it = kerning.find({first, second});
        return it == kerning.end() ? 0 : it->second;
    }
};

// Returns false with a reason when the text is not a usable font (no common line,
// no page, malformed numbers). Unknown tags are ignored.
bool parseBMFont(const std::string& text, BMFontData& out, std::string& error);

} // namespace engine
