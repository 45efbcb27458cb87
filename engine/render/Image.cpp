/*
 * Turns image files into RGBA pixels and reworks pixels already in memory. A CCZ file is inflated
 * and handed on to the PVR decoder, while PNG data only has its header checked for a size. The
 * readers return false with a reason, and write their results only after the checks have passed.
 * Halving an image goes through the premultiply and unpremultiply pair, which rely on the image's
 * flag to know which form the pixels are in.
 */
#include "engine/render/Image.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// CCZ and PNG headers store numbers high byte first, PVR headers low byte first. None of these
// readers checks bounds, so callers test the size beforehand.
std::uint32_t be32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint16_t be16(const std::uint8_t* p) { return std::uint16_t((p[0] << 8) | p[1]); }
std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// Only the path's letters are folded to lower case, so the suffix must be given in lower case:
// "A.PVR" matches ".pvr".
bool endsWith(const std::string& s, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

// Atlases larger than this are certainly corrupt headers, not art.
constexpr std::uint64_t kMaxPixels = 8192ull * 8192ull;

} // namespace

// Grows the image by the radius on each side, so text pixel (x, y) lands at (x + radius, y +
// radius). The outline's alpha at a pixel is the largest weighted text alpha under a disc centred
// there. Premultiplied input comes back unchanged, as the mixing below assumes straight alpha.
Image outlinedText(const Image& text, int radius, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    if (radius <= 0 || text.empty() || text.premultiplied) return text;
    const int w = text.width + 2 * radius, h = text.height + 2 * radius;
    // The text's alpha with a margin of the radius round the output, so every tap of the
    // disc reads inside the buffer.
    const int bw = w + 2 * radius;
    // Text starts 2 radius in: one radius for the output's own border and one for the taps. Text
    // 20 wide with radius 2 gives w = 24 and bw = 28.
    std::vector<std::uint16_t> alpha(std::size_t(bw) * std::size_t(h + 2 * radius), 0);
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x)
            alpha[std::size_t(y + 2 * radius) * std::size_t(bw) + std::size_t(x + 2 * radius)] =
                text.pixels[(std::size_t(y) * std::size_t(text.width) + std::size_t(x)) * 4 + 3];
    // The disc of offsets, each with the share (of 256) of the pixel the disc's edge covers.
    struct Tap {
        // Distance from the centre tap in elements of the alpha buffer, valid only for its row
        // length bw.
        std::ptrdiff_t offset;
        std::uint16_t weight;
    };
    std::vector<Tap> disc;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            // With radius 2, offset (1, 1) is covered fully, (2, 0) by half, (2, 1) by about 0.26,
            // and (2, 2) not at all, so it is left out.
            const float cover =
                std::clamp(float(radius) + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (cover > 0)
                disc.push_back({std::ptrdiff_t(dy) * bw + dx, std::uint16_t(std::lround(cover * 256.0f))});
        }
    // Full taps first: inside the strokes the ring is found opaque at the first tap.
    std::stable_sort(disc.begin(), disc.end(),
                     [](const Tap& x, const Tap& y) { return x.weight > y.weight; });

    // Whether any text lies within the radius's square of an output pixel (two passes of a
    // running count), so the empty margin skips the disc.
    std::vector<std::uint16_t> across(std::size_t(w) * std::size_t(text.height), 0);
    // Columns outside the text count as empty, which lets the running count slide past both ends;
    // y must be a valid text row.
    auto opaqueAt = [&text](int x, int y) {
        return x >= 0 && x < text.width &&
               text.pixels[(std::size_t(y) * std::size_t(text.width) + std::size_t(x)) * 4 + 3] != 0;
    };
    for (int y = 0; y < text.height; ++y) {
        int count = 0; // text pixels at x - 2 radius ... x of this row
        // Output column x sits over text column x - radius, so its reach is text columns x - 2
        // radius to x. Each step adds the entering pixel and removes the one that just left.
        for (int x = 0; x < w; ++x) {
            count += opaqueAt(x, y);
            count -= opaqueAt(x - 2 * radius - 1, y);
            across[std::size_t(y) * std::size_t(w) + std::size_t(x)] = std::uint16_t(count);
        }
    }
    // The square is wider than the disc, so a true result may still end with no ring; a false one
    // is certain.
    auto nearText = [&](int x, int y) {
        for (int sy = std::max(0, y - 2 * radius); sy <= std::min(text.height - 1, y); ++sy)
            if (across[std::size_t(sy) * std::size_t(w) + std::size_t(x)]) return true;
        return false;
    };

    Image out;
    out.width = w;
    out.height = h;
    out.pixels.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y) {
        // Points at the buffer cell under output column 0, so that at[0] is the text's own alpha
        // at the pixel.
        const std::uint16_t* row = &alpha[std::size_t(y + radius) * std::size_t(bw) + std::size_t(radius)];
        std::uint8_t* px = &out.pixels[std::size_t(y) * std::size_t(w) * 4];
        for (int x = 0; x < w; ++x, px += 4) {
            if (!nearText(x, y)) continue;
            const std::uint16_t* at = row + x;
            unsigned ring = 0; // alpha x 256
            for (const Tap& t : disc) {
                ring = std::max(ring, unsigned(at[t.offset]) * t.weight);
                // 255 x 256 is the highest product a tap can give, so no later tap could raise it.
                if (ring >= 255u * 256u) break;
            }
            // The centre tap has full weight, so a zero ring means zero text alpha too. Skipping
            // it also keeps the division by total away from zero.
            if (ring == 0) continue;
            // The white glyph over the rim, in straight alpha.
            const float a = float(*at) / 255.0f, o = float(ring) / (255.0f * 256.0f);
            const float total = a + o * (1 - a);
            // The outline colour's share of the visible mix. With a = 0.5 and o = 1, total is 1
            // and the share 0.5, so a black outline gives a mid grey of 128.
            const float under = o * (1 - a) / total;
            px[0] = std::uint8_t(std::lround(255.0f * (1 - under) + float(r) * under));
            px[1] = std::uint8_t(std::lround(255.0f * (1 - under) + float(g) * under));
            px[2] = std::uint8_t(std::lround(255.0f * (1 - under) + float(b) * under));
            px[3] = std::uint8_t(std::lround(total * 255.0f));
        }
    }
    return out;
}

Image Image::filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = r;
        img.pixels[i + 1] = g;
        img.pixels[i + 2] = b;
        img.pixels[i + 3] = a;
    }
    return img;
}

bool isPvrCczName(const std::string& path) { return endsWith(path, ".ccz"); }
bool isPvrName(const std::string& path) { return endsWith(path, ".pvr"); }

// The header takes 16 bytes: tag at 0, compression type at 4, unpacked length at 12, all numbers
// big-endian. The zlib stream follows.
bool decodePvrCcz(std::span<const std::uint8_t> bytes, Image& out, std::string& error)
{
    if (bytes.size() < 16) {
        error = "truncated CCZ header";
        return false;
    }
    if (std::memcmp(bytes.data(), "CCZ!", 4) != 0) {
        error = "not a CCZ file";
        return false;
    }
    if (be16(bytes.data() + 4) != 0) {
        error = "unsupported CCZ compression";
        return false;
    }
    const std::uint32_t length = be32(bytes.data() + 12);
    // Checked before the buffer is allocated, since the length comes straight from the file. The
    // lower bound is the PVR header's size; the upper one allows the largest image plus 64 KiB for
    // header and metadata.
    if (length < 52 || length > kMaxPixels * 4 + 65536) {
        error = "implausible CCZ length";
        return false;
    }
    std::vector<std::uint8_t> raw(length);
    uLongf rawLen = length;
    const int rc = uncompress(raw.data(), &rawLen, bytes.data() + 16, uLong(bytes.size() - 16));
    // uncompress stores the size it really produced in rawLen, so a stream that ends early but
    // validly is caught by the comparison.
    if (rc != Z_OK || rawLen != length) {
        error = "corrupt or truncated zlib stream";
        return false;
    }
    return decodePvr(raw, out, error);
}

bool decodePvr(std::span<const std::uint8_t> bytes, Image& out, std::string& error)
{
    if (bytes.size() < 52) {
        error = "truncated PVR header";
        return false;
    }
    const std::uint8_t* h = bytes.data();
    std::uint32_t width = 0, height = 0;
    std::size_t dataOffset = 0;
    bool premultiplied = false;
    // The bytes 'P', 'V', 'R', 3 read as a little-endian number.
    if (le32(h) == 0x03525650u) {
        // v3: version, flags, pixel format (8), colour space, channel type, height, width,
        // depth, surfaces, faces, mipmaps, metadata size.
        const std::uint32_t flags = le32(h + 4);
        static const std::uint8_t rgba8888[8] = {'r', 'g', 'b', 'a', 8, 8, 8, 8};
        if (std::memcmp(h + 8, rgba8888, 8) != 0) {
            error = "PVR pixel format is not RGBA8888";
            return false;
        }
        height = le32(h + 24);
        width = le32(h + 28);
        const std::uint32_t meta = le32(h + 48);
        // Only this header version sets the flag; v2 pixels are reported as straight alpha.
        premultiplied = (flags & 0x2u) != 0;
        dataOffset = 52 + std::size_t(meta);
    } else if (le32(h) == 52 && std::memcmp(h + 44, "PVR!", 4) == 0) {
        // v2: header length, height, width, mipmaps, flags (format in the low byte), data
        // length, bpp, masks, tag, surfaces.
        height = le32(h + 4);
        width = le32(h + 8);
        const std::uint32_t format = le32(h + 16) & 0xff;
        if (format != 0x12 || le32(h + 24) != 32) {
            error = "PVR pixel format is not RGBA8888";
            return false;
        }
        dataOffset = 52;
    } else {
        error = "not a PVR file";
        return false;
    }
    // The product of two 32-bit sizes fits in 64 bits, so it cannot wrap past the limit. Passing
    // it also means each side fits in an int.
    if (width == 0 || height == 0 || std::uint64_t(width) * height > kMaxPixels) {
        error = "implausible PVR size";
        return false;
    }
    const std::size_t need = std::size_t(width) * height * 4;
    // The offset is compared first because the unsigned subtraction would wrap if it lay past the
    // end. Bytes after the first width x height pixels are ignored.
    if (dataOffset > bytes.size() || bytes.size() - dataOffset < need) {
        error = "truncated PVR pixels";
        return false;
    }
    out.width = int(width);
    out.height = int(height);
    out.premultiplied = premultiplied;
    out.pixels.assign(bytes.begin() + std::ptrdiff_t(dataOffset),
                      bytes.begin() + std::ptrdiff_t(dataOffset + need));
    return true;
}

bool probePngSize(std::span<const std::uint8_t> bytes, int& width, int& height, std::string& error)
{
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), sig, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    // 33 bytes are the 8-byte signature and the whole IHDR chunk: length 4, type 4, data 13,
    // checksum 4. Width and height open its data, at 16 and 20.
    if (bytes.size() < 33 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        error = "truncated PNG header";
        return false;
    }
    const std::uint32_t w = be32(bytes.data() + 16), h = be32(bytes.data() + 20);
    if (w == 0 || h == 0 || std::uint64_t(w) * h > kMaxPixels) {
        error = "implausible PNG size";
        return false;
    }
    // A file cut short after the header cannot hold its image data (IDAT + IEND).
    if (bytes.size() < 33 + 12 + 12) {
        error = "truncated PNG data";
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

// Averages each 2 x 2 block in premultiplied form, so the colour of transparent pixels does not
// bleed in. One opaque red pixel among three clear ones gives red 64 and alpha 64, which
// unpremultiplies to full red at a quarter opacity.
Image downsample2x(const Image& src)
{
    Image in = src;
    premultiply(in);
    Image out;
    // Rounded up, so an odd last column or row keeps a pixel of its own: 5 becomes 3.
    out.width = (in.width + 1) / 2;
    out.height = (in.height + 1) / 2;
    out.premultiplied = true;
    out.pixels.assign(std::size_t(out.width) * out.height * 4, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                unsigned sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const int sx = std::min(2 * x + dx, in.width - 1),
                                  sy = std::min(2 * y + dy, in.height - 1);
                        // Past an odd edge the block counts as transparent, not as a repeated pixel.
                        if (2 * x + dx < in.width && 2 * y + dy < in.height)
                            sum += in.pixels[(std::size_t(sy) * in.width + sx) * 4 + c];
                    }
                // Adding 2 rounds to nearest; the largest sum, 1020, still gives 255.
                out.pixels[(std::size_t(y) * out.width + x) * 4 + c] = std::uint8_t((sum + 2) / 4);
            }
    unpremultiply(out);
    return out;
}

void premultiply(Image& image)
{
    // Without this test a second call would multiply by alpha again and darken the image.
    if (image.premultiplied) return;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const unsigned a = image.pixels[i + 3];
        for (int c = 0; c < 3; ++c) image.pixels[i + c] = std::uint8_t((image.pixels[i + c] * a + 127) / 255);
    }
    image.premultiplied = true;
}

void unpremultiply(Image& image)
{
    if (!image.premultiplied) return;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const unsigned a = image.pixels[i + 3];
        // Alpha 0 cannot be divided by, and at 255 both forms are equal.
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            // Half of alpha is added to round to nearest. The round trip loses precision: 200 at
            // alpha 128 is stored as 100 and comes back as 199.
            const unsigned v = (image.pixels[i + c] * 255u + a / 2) / a;
            // A colour greater than its alpha would come out above 255, so it is capped instead of
            // wrapping in the byte.
            image.pixels[i + c] = std::uint8_t(v > 255 ? 255 : v);
        }
    }
    image.premultiplied = false;
}

} // namespace engine
