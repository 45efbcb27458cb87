/*
 * Turns the XML property list of a texture atlas into AtlasData. parseAtlasPlist reads the
 * metadata first, because its format number decides which keys readFrame looks up, then walks the
 * frames dictionary entry by entry. The small helpers accept null elements, so lookups can be
 * chained without checks in between. A fault in the file as a whole returns false and leaves out
 * untouched, while a broken frame is dropped and the rest are kept.
 */
#include "engine/render/AtlasPlist.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/ContentScale.h"

namespace engine {
namespace {

using tinyxml2::XMLElement;

// "{{x,y},{w,h}}" and "{x,y}": read the numbers in order, ignoring braces and commas.
int readNumbers(const char* text, float* out, int max)
{
    if (!text) return 0;
    int n = 0;
    const char* p = text;
    while (*p && n < max) {
        // Only a digit, sign or dot starts a number, which keeps strtof from accepting words such
        // as "nan". "-inf" still gets through here and is refused by the range check in
        // readCoords.
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            const float v = std::strtof(p, &end);
            // A lone sign or dot converts nothing and would leave p where it is, so the scan ends
            // here instead of looping forever.
            if (end == p) return n;
            out[n++] = v;
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t' || *p == '\n' ||
                   *p == '\r') {
            ++p;
        } else {
            return n;
        }
    }
    return n;
}

const XMLElement* dictValue(const XMLElement* dict, const char* key)
{
    // A property-list dictionary is flat: each key element is followed by its value as the next
    // sibling. The first matching key wins, and a null dict or an unknown key gives null.
    for (const XMLElement* k = dict ? dict->FirstChildElement("key") : nullptr; k;
         k = k->NextSiblingElement("key")) {
        if (k->GetText() && std::strcmp(k->GetText(), key) == 0) return k->NextSiblingElement();
    }
    return nullptr;
}

const char* textOf(const XMLElement* e) { return e && e->GetText() ? e->GetText() : ""; }

// Booleans are stored as the element's name, not its text, so an absent value reads as false.
bool boolOf(const XMLElement* e) { return e && std::strcmp(e->Name(), "true") == 0; }

bool numberOf(const XMLElement* e, float& out)
{
    if (!e) return false;
    // A number kept in a string element is accepted too. When no digits convert, out has already
    // become 0, so callers must go by the return value.
    if (std::strcmp(e->Name(), "integer") != 0 && std::strcmp(e->Name(), "real") != 0 &&
        std::strcmp(e->Name(), "string") != 0)
        return false;
    char* end = nullptr;
    const char* t = textOf(e);
    out = std::strtof(t, &end);
    return end != t;
}

// Atlas coordinates and sizes lie within the largest image the texture cache loads; a
// number beyond that (or not finite) marks a broken frame, and would overflow later sums.
constexpr float kMaxAtlasPixels = 8192;

bool inAtlasRange(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxAtlasPixels; }

// Reads `count` numbers of a "{{x,y},{w,h}}" text, each within the atlas range.
bool readCoords(const char* text, float* out, int count)
{
    // Reading stops at count, so further numbers in the text are ignored, while too few make the
    // whole value bad.
    if (readNumbers(text, out, count) != count) return false;
    for (int i = 0; i < count; ++i)
        if (!inAtlasRange(out[i])) return false;
    return true;
}

bool readFrame(const char* name, const XMLElement* d, int format, AtlasFrameData& f)
{
    f.name = name;
    // One buffer serves every lookup below, so its numbers must be copied into f before the next
    // call overwrites them.
    float v[4];
    // A present but unreadable or out-of-range value spoils the frame; an absent one keeps
    // its default.
    auto optional = [&](const char* key, int count) {
        // The result tells three cases apart: 0 for absent or empty, 1 for numbers now in v, -1
        // for a value that spoils the frame.
        const char* t = textOf(dictValue(d, key));
        if (*t == '\0') return 0;
        return readCoords(t, v, count) ? 1 : -1;
    };
    if (format == 3) {
        if (!readCoords(textOf(dictValue(d, "textureRect")), v, 4)) return false;
        // The casts drop fractions, so 10.7 becomes 10; the range check in readCoords has already
        // made sure the value fits an int.
        f.x = int(v[0]);
        f.y = int(v[1]);
        f.width = int(v[2]);
        f.height = int(v[3]);
        int r = optional("spriteOffset", 2);
        if (r < 0) return false;
        if (r > 0) {
            f.offsetX = v[0];
            f.offsetY = v[1];
        }
        f.rotated = boolOf(dictValue(d, "textureRotated"));
        if ((r = optional("spriteSourceSize", 2)) < 0) return false;
        if (r > 0) {
            f.sourceWidth = int(v[0]);
            f.sourceHeight = int(v[1]);
        }
        if ((r = optional("spriteSize", 2)) < 0) return false;
        if (r > 0) {
            // spriteSize is the trimmed size; it wins over the rect's when they differ.
            f.width = int(v[0]);
            f.height = int(v[1]);
        }
        // Further names for the same frame; elements of the array that are not strings, or are
        // empty, are passed over.
        if (const XMLElement* a = dictValue(d, "aliases"); a && std::strcmp(a->Name(), "array") == 0) {
            for (const XMLElement* s = a->FirstChildElement("string"); s; s = s->NextSiblingElement("string"))
                if (s->GetText()) f.aliases.emplace_back(s->GetText());
        }
    } else {
        if (!readCoords(textOf(dictValue(d, "frame")), v, 4)) return false;
        f.x = int(v[0]);
        f.y = int(v[1]);
        f.width = int(v[2]);
        f.height = int(v[3]);
        int r = optional("offset", 2);
        if (r < 0) return false;
        if (r > 0) {
            f.offsetX = v[0];
            f.offsetY = v[1];
        }
        f.rotated = boolOf(dictValue(d, "rotated"));
        if ((r = optional("sourceSize", 2)) < 0) return false;
        if (r > 0) {
            f.sourceWidth = int(v[0]);
            f.sourceHeight = int(v[1]);
        }
    }
    // Offsets may be negative, but a position or size may not. A zero size is accepted.
    if (f.width < 0 || f.height < 0 || f.x < 0 || f.y < 0) return false;
    // Without a usable source size the frame counts as untrimmed: a 30 by 20 frame gets a source
    // of 30 by 20. One bad dimension replaces both.
    if (f.sourceWidth <= 0 || f.sourceHeight <= 0) {
        f.sourceWidth = f.width;
        f.sourceHeight = f.height;
    }
    return true;
}

} // namespace

bool parseAtlasPlist(const std::string& xml, AtlasData& out, std::string& error,
                     std::vector<std::string>* warnings)
{
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("malformed XML: ") + (doc.ErrorStr() ? doc.ErrorStr() : "");
        return false;
    }
    const XMLElement* plist = doc.FirstChildElement("plist");
    const XMLElement* root = plist ? plist->FirstChildElement("dict") : nullptr;
    if (!root) {
        error = "not a property list";
        return false;
    }
    const XMLElement* frames = dictValue(root, "frames");
    if (!frames || std::strcmp(frames->Name(), "dict") != 0) {
        error = "no frames dictionary";
        return false;
    }
    // Filled locally and moved to out at the very end, so an early return cannot leave the caller
    // with half an atlas.
    AtlasData data;
    const XMLElement* meta = dictValue(root, "metadata");
    if (meta) {
        float f = 0;
        // Casting a huge float to int is undefined, so anything from 1000 up, or not finite,
        // becomes -1 and is refused below. With no readable number the format stays 0.
        if (numberOf(dictValue(meta, "format"), f))
            data.format = std::isfinite(f) && std::fabs(f) < 1000 ? int(f) : -1;
        const char* tex = textOf(dictValue(meta, "realTextureFileName"));
        if (!*tex) tex = textOf(dictValue(meta, "textureFileName"));
        data.textureFileName = tex;
        float v[2];
        if (readCoords(textOf(dictValue(meta, "size")), v, 2)) {
            data.textureWidth = int(v[0]);
            data.textureHeight = int(v[1]);
        }
        if (numberOf(dictValue(meta, "scale"), f)) {
            // A NaN fails both comparisons and so lands in badScale; an absent or unreadable scale
            // sets neither field.
            if (f >= kMinContentScale && f <= kMaxContentScale) data.scale = f;
            else data.badScale = true;
        }
    }
    // Formats 0 and 1, and a file with no metadata, pass on to readFrame, which treats everything
    // but 3 like format 2.
    if (data.format != 2 && data.format != 3) {
        // Format 0/1 atlases are not produced by our tools; frame keys of format 2 are the fallback.
        if (data.format != 0 && data.format != 1) {
            error = "unsupported atlas format " + std::to_string(data.format);
            return false;
        }
    }
    for (const XMLElement* k = frames->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        // The value must be a dictionary, so a key followed directly by another key is reported
        // and skipped, and the walk goes on with the next key.
        const XMLElement* d = k->NextSiblingElement();
        if (!k->GetText() || !d || std::strcmp(d->Name(), "dict") != 0) {
            if (warnings) warnings->push_back(k->GetText() ? k->GetText() : "(unnamed frame)");
            continue;
        }
        AtlasFrameData f;
        if (!readFrame(k->GetText(), d, data.format, f)) {
            if (warnings) warnings->push_back(k->GetText());
            continue;
        }
        data.frames.push_back(std::move(f));
    }
    out = std::move(data);
    return true;
}

} // namespace engine
