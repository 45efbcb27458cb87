#pragma once
// Reader for the XML property-list atlases that texture packers write (formats 2 and 3).
// Values stay in atlas pixels; SpriteFrameCache turns them into points.
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AtlasFrameData {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0; // rectangle in the atlas image (unrotated size)
    float offsetX = 0, offsetY = 0;          // centre of the trimmed rect relative to the source centre, y up
    bool rotated = false;                    // stored turned 90° clockwise in the atlas
    int sourceWidth = 0, sourceHeight = 0;   // untrimmed size
    std::vector<std::string> aliases;
};

struct AtlasData {
    int format = 0;
    std::string textureFileName;             // as the metadata names it (may be empty)
    int textureWidth = 0, textureHeight = 0; // metadata "size", 0 when absent
    std::optional<float> scale;              // metadata "scale", when present and in range
    bool badScale = false;                   // a "scale" out of range, ignored
    std::vector<AtlasFrameData> frames;
};

// Parses the XML text of an atlas. Returns false with a reason on malformed input;
// single malformed frames are skipped (and named in `warnings`).
bool parseAtlasPlist(const std::string& xml, AtlasData& out, std::string& error,
                     std::vector<std::string>* warnings = nullptr);

} // namespace engine
