#pragma once
// Decoded RGBA8 pixels and the image decoders that need no graphics device:
// the ".pvr.ccz" / ".pvr" containers that atlas tools write, and a PNG size probe.
// All decoders reject truncated or garbage input with a message instead of crashing.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    bool premultiplied = false;       // colour already multiplied by alpha
    std::vector<std::uint8_t> pixels; // RGBA, 4 bytes a pixel, top row first

    bool empty() const { return width <= 0 || height <= 0; }
    static Image filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
};

// CCZ container (16-byte big-endian header, zlib stream) holding a PVR file.
bool decodePvrCcz(std::span<const std::uint8_t> bytes, Image& out, std::string& error);
// A PVR v3 (or legacy v2) file with RGBA8888 pixels.
bool decodePvr(std::span<const std::uint8_t> bytes, Image& out, std::string& error);
// Width and height from a PNG's signature and IHDR chunk, without decoding.
bool probePngSize(std::span<const std::uint8_t> bytes, int& width, int& height, std::string& error);

// Text (white, straight alpha) laid over an outline of `radius` pixels in the colour
// (r, g, b) round every glyph: the image grows by the radius on each side, and the
// outline keeps the glyphs' antialiased edges soft. A radius of 0 or less returns the text.
Image outlinedText(const Image& text, int radius, std::uint8_t r, std::uint8_t g, std::uint8_t b);

void premultiply(Image& image);
// Half the size (rounded up), each pixel the mean of a 2 × 2 block, weighted by alpha.
Image downsample2x(const Image& image);
void unpremultiply(Image& image);

// Names ending in ".pvr.ccz" (or ".ccz") / ".pvr".
bool isPvrCczName(const std::string& path);
bool isPvrName(const std::string& path);

} // namespace engine
