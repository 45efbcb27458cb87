/*
 * Builds small resource files for render tests, in memory or in a folder that lasts as long as its
 * TempDir. Texture bytes are made in layers: pvr3 puts a header before an image's pixels, and ccz
 * can compress the result into its own container. Atlas lists are text: strings from frame2 are
 * joined and passed to atlasFormat2. The results reach the disk through TempDir's write methods.
 */
#pragma once
// Small art made on the fly: PNGs, pvr.ccz files, atlases and fonts in a temp folder.
#include <zlib.h>

#include <cstdint>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "platform/sdl/ImageFile.h"

namespace rendertest {

struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        // The counter keeps several folders of one process apart, and the process id keeps test
        // programs running side by side apart.
        static int n = 0;
        path = std::filesystem::temp_directory_path() /
               ("fizz-render-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(path);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string str() const { return path.string(); }
    void write(const std::string& name, const std::string& text) const
    {
        // Lets a name carry subfolders, such as "common/a.plist".
        std::filesystem::create_directories((path / name).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when the method returns.
        std::ofstream(path / name, std::ios::binary) << text;
    }
    void writeBytes(const std::string& name, const std::vector<std::uint8_t>& b) const
    {
        std::filesystem::create_directories((path / name).parent_path());
        std::ofstream(path / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    void writePng(const std::string& name, const engine::Image& img) const
    {
        std::filesystem::create_directories((path / name).parent_path());
        platform::savePng(img, (path / name).string());
    }
};

inline void put32le(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    // Lowest byte first: 0x03525650 is stored as 50 56 52 03, which reads "PVR" and then 3.
    for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
}
inline void put32be(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    // Highest byte first: 1 is stored as 00 00 00 01.
    for (int i = 3; i >= 0; --i) v.push_back(std::uint8_t(x >> (8 * i)));
}

// A PVR v3 file of RGBA8888 pixels, as our baker writes it.
inline std::vector<std::uint8_t> pvr3(const engine::Image& img, bool premultiplied = false)
{
    std::vector<std::uint8_t> v;
    put32le(v, 0x03525650u);
    // Only the header flag changes; the caller must pass pixels that are already premultiplied.
    put32le(v, premultiplied ? 2u : 0u);
    const std::uint8_t fmt[8] = {'r', 'g', 'b', 'a', 8, 8, 8, 8};
    v.insert(v.end(), fmt, fmt + 8);
    put32le(v, 0);
    put32le(v, 0);
    // The format puts height before width: height lands at byte 24 and width at byte 28.
    put32le(v, std::uint32_t(img.height));
    put32le(v, std::uint32_t(img.width));
    put32le(v, 1);
    put32le(v, 1);
    put32le(v, 1);
    put32le(v, 1);
    // No metadata, so the pixels start straight after the 52-byte header.
    put32le(v, 0);
    v.insert(v.end(), img.pixels.begin(), img.pixels.end());
    return v;
}

inline std::vector<std::uint8_t> ccz(const std::vector<std::uint8_t>& payload)
{
    // The signature, compression type 0 (zlib) and version 2. With the reserved word and the
    // unpacked length below, the header comes to 16 bytes.
    std::vector<std::uint8_t> v{'C', 'C', 'Z', '!', 0, 0, 0, 2};
    put32be(v, 0);
    put32be(v, std::uint32_t(payload.size()));
    // n starts as the worst-case size, and compress overwrites it with the real one; only that
    // many bytes are appended.
    uLongf n = compressBound(uLong(payload.size()));
    std::vector<std::uint8_t> z(n);
    compress(z.data(), &n, payload.data(), uLong(payload.size()));
    v.insert(v.end(), z.begin(), z.begin() + std::ptrdiff_t(n));
    return v;
}

// A test pattern: each pixel's red is its x, green its y.
inline engine::Image pattern(int w, int h)
{
    engine::Image img = engine::Image::filled(w, h, 0, 0, 0, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Values wrap at 256, so x = 300 is stored as 44.
            img.pixels[std::size_t(y * w + x) * 4] = std::uint8_t(x);
            img.pixels[std::size_t(y * w + x) * 4 + 1] = std::uint8_t(y);
        }
    return img;
}

inline std::string atlasFormat2(const std::string& texture, const std::string& framesXml,
                                const std::string& extraMeta = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict><key>frames</key><dict>" +
           framesXml +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</"
           "key><string>" +
           texture + "</string>" + extraMeta + "</dict></dict></plist>\n";
}

inline std::string frame2(const std::string& name, const std::string& rect,
                          const std::string& offset = "{0,0}", bool rotated = false,
                          const std::string& source = "")
{
    // The name and the strings go in unescaped, so they must be valid XML text. A property list
    // writes a boolean as an empty element, hence the flag chosen as a tag name.
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key><" +
           (rotated ? "true" : "false") + "/><key>sourceSize</key><string>" + source + "</string></dict>";
}

} // namespace rendertest
