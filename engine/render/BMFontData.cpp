/*
 * Parses a text bitmap font description line by line into page names, glyph metrics and kerning
 * pairs. parseBMFont takes the first word as the tag, attributes cuts the rest into keys and
 * values, and toInt checks each number. Lines may come in any order, so rules that span several
 * lines are checked after the loop. Unknown tags are skipped, and out is written only on success.
 */
#include "engine/render/BMFontData.h"

#include <charconv>
#include <sstream>

namespace engine {
namespace {

// Splits `key=value key="quoted value"` pairs of one line.
std::map<std::string, std::string> attributes(const std::string& line, std::size_t from)
{
    std::map<std::string, std::string> out;
    std::size_t i = from;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        if (i >= line.size() || line[i] != '=') {
            // A bare word is kept with an empty value, which toInt refuses as a number even where
            // the key is optional.
            if (!key.empty()) out[key] = "";
            continue;
        }
        ++i;
        std::string value;
        // Quotes let a value hold spaces, as file names may. Without a closing quote the rest of
        // the line is the value.
        if (i < line.size() && line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                value = line.substr(i + 1);
                i = line.size();
            } else {
                value = line.substr(i + 1, close - i - 1);
                i = close + 1;
            }
        } else {
            const std::size_t s = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(s, i - s);
        }
        out[key] = value;
    }
    return out;
}

// Font numbers are page pixels (pages are at most 8192 wide) and small offsets; anything
// beyond this marks a broken file and would overflow the sums of the layout.
constexpr int kMaxFontValue = 32767;
// The highest Unicode code point; character ids need this wider limit because many lie above
// kMaxFontValue.
constexpr int kMaxCodePoint = 0x10FFFF;

bool toInt(const std::map<std::string, std::string>& a, const char* key, int& out, bool required = true,
           int limit = kMaxFontValue)
{
    auto it = a.find(key);
    // An absent optional key succeeds and leaves out at its default, whereas a present but bad
    // value fails either way.
    if (it == a.end()) return !required;
    const std::string& s = it->second;
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be consumed, so "12px" and "3.5" are refused, not read as 12 and 3. The
    // limit is tested on the long long, before the value is narrowed to int.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < -limit || v > limit) return false;
    out = int(v);
    return true;
}

} // namespace

bool parseBMFont(const std::string& text, BMFontData& out, std::string& error)
{
    BMFontData font;
    bool haveCommon = false;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::size_t sp = line.find_first_of(" \t");
        const std::string tag = line.substr(0, sp);
        // A line holding just a tag has no attributes, so its required keys are then found
        // missing.
        const std::size_t rest = sp == std::string::npos ? line.size() : sp;
        if (tag == "info") {
            auto a = attributes(line, rest);
            // The result is ignored, since a missing or bad size is not fatal and keeps the
            // default.
            toInt(a, "size", font.size, false);
            if (font.size < 0) font.size = -font.size; // negative sizes mean "match char height"
        } else if (tag == "common") {
            auto a = attributes(line, rest);
            if (!toInt(a, "lineHeight", font.lineHeight) || !toInt(a, "base", font.base, false)) {
                error = "bad common line " + std::to_string(lineNo);
                return false;
            }
            haveCommon = true;
        } else if (tag == "page") {
            auto a = attributes(line, rest);
            int id = 0;
            // Indexing with "file" adds an empty entry when the key is absent, so absent and empty
            // names fail alike. The cap on id also bounds the resize below to 256 entries.
            if (!toInt(a, "id", id) || id < 0 || id > 255 || a["file"].empty()) {
                error = "bad page line " + std::to_string(lineNo);
                return false;
            }
            // Pages may arrive out of order: id 2 first makes three slots, with 0 and 1 empty
            // until their own lines fill them.
            if (font.pages.size() <= std::size_t(id)) font.pages.resize(std::size_t(id) + 1);
            font.pages[std::size_t(id)] = a["file"];
        } else if (tag == "char") {
            auto a = attributes(line, rest);
            int id = 0;
            BMGlyph g;
            if (!toInt(a, "id", id, true, kMaxCodePoint) || id < 0 || !toInt(a, "x", g.x) ||
                !toInt(a, "y", g.y) || !toInt(a, "width", g.width) || !toInt(a, "height", g.height) ||
                !toInt(a, "xoffset", g.xOffset, false) || !toInt(a, "yoffset", g.yOffset, false) ||
                !toInt(a, "xadvance", g.xAdvance, false) || !toInt(a, "page", g.page, false) || g.width < 0 ||
                g.height < 0 || g.page < 0) {
                error = "bad char line " + std::to_string(lineNo);
                return false;
            }
            // A repeated id replaces the earlier glyph.
            font.glyphs[unsigned(id)] = g;
        } else if (tag == "kerning") {
            auto a = attributes(line, rest);
            int first = 0, second = 0, amount = 0;
            // Unlike a bad char line, a kerning line with a missing or bad number is dropped and
            // parsing goes on.
            if (toInt(a, "first", first, true, kMaxCodePoint) &&
                toInt(a, "second", second, true, kMaxCodePoint) && toInt(a, "amount", amount))
                font.kerning[{unsigned(first), unsigned(second)}] = amount;
        }
    }
    if (!haveCommon) {
        error = "no common line";
        return false;
    }
    if (font.pages.empty() || font.pages[0].empty()) {
        error = "no page";
        return false;
    }
    // Waits until all page lines are in, so that each glyph's page is a valid index into pages:
    // with two pages, page 2 is refused.
    for (const auto& [id, g] : font.glyphs) {
        if (std::size_t(g.page) >= font.pages.size()) {
            error = "char " + std::to_string(id) + " names a missing page";
            return false;
        }
    }
    out = std::move(font);
    return true;
}

} // namespace engine
