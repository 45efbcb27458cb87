// Atlas: packs rendered frames into one texture and writes the texture-packer (format 2)
// property list, the PNG and, for atlases the game batches from it, the ".pvr.ccz".
#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>
#include <vector>

namespace baker {

struct Frame {
    std::string name;
    cairo_surface_t* image; // borrowed
    int x = 0, y = 0;       // place in the texture, pixels
};

constexpr int kPadding = 2; // transparent pixels around every frame

// Places the frames (shelf packing, tallest first); returns the texture size.
struct Packed {
    int w, h;
};
Packed pack(std::vector<Frame>& frames, int maxWidth = 2048);

// Writes "<dir>/<name>.plist", "<dir>/<name>.png" and optionally "<dir>/<name>.pvr.ccz".
void writeAtlas(const std::filesystem::path& dir, const std::string& name, std::vector<Frame>& frames,
                bool pvr);

// RGBA8888 bytes, top row first, straight alpha (cairo keeps premultiplied ARGB).
std::vector<unsigned char> straightRgba(cairo_surface_t* s);
void writePvrCcz(const std::filesystem::path& file, int w, int h, const std::vector<unsigned char>& rgba);
void writePng(cairo_surface_t* s, const std::filesystem::path& file);

} // namespace baker
