/*
 * Lays frames out in one texture, paints them with cairo and writes the result as a PNG, an
 * optional zlib-compressed PVR and a property list. writeAtlas drives the rest: pack must run
 * first, because it stores in each frame the position that both the painting and the property list
 * read. The PVR gets its pixels from straightRgba, which undoes cairo's premultiplied alpha, while
 * the PNG is written from the surface itself. A failed write or compression is reported by
 * throwing std::runtime_error.
 */
#include "Atlas.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace baker {

// Sorts pointers rather than the frames, so the caller's order is kept while x and y are written
// back into its objects. Each frame takes a cell with padding on all sides: a 100x50 image uses
// 104x54, and if it comes first it lands at 2,2 with the next cell starting at x 104.
Packed pack(std::vector<Frame>& frames, int maxWidth)
{
    std::vector<Frame*> order;
    // Sum of the padded cells. The width below doubles until its square reaches 1.15 times this,
    // the extra allowing for gaps on the shelves. An area of 100000 needs 115000: 256 squared is
    // 65536, too small, so the width becomes 512.
    long area = 0;
    int widest = 0;
    for (Frame& f : frames) {
        order.push_back(&f);
        int w = cairo_image_surface_get_width(f.image) + 2 * kPadding;
        area += long(w) * (cairo_image_surface_get_height(f.image) + 2 * kPadding);
        widest = std::max(widest, w);
    }
    // The stable sort keeps frames of equal height in input order, so the same input gives the
    // same layout.
    std::stable_sort(order.begin(), order.end(), [](Frame* a, Frame* b) {
        return cairo_image_surface_get_height(a->image) > cairo_image_surface_get_height(b->image);
    });
    // A roughly square texture, at least as wide as the widest frame.
    int width = 256;
    while (width < maxWidth && (long(width) * width < area * 1.15 || width < widest)) width *= 2;
    int x = 0, y = 0, shelf = 0;
    for (Frame* f : order) {
        int w = cairo_image_surface_get_width(f->image) + 2 * kPadding;
        int h = cairo_image_surface_get_height(f->image) + 2 * kPadding;
        // The cell does not fit in what is left of the shelf, so a new one starts below. The step
        // down is the tallest cell of the old shelf, which keeps shelves from overlapping.
        if (x + w > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        f->x = x + kPadding;
        f->y = y + kPadding;
        x += w;
        shelf = std::max(shelf, h);
    }
    int height = y + shelf;
    // Rounds up to a multiple of 4, so 54 becomes 56. The minimum of 4 gives an empty frame list a
    // valid 256x4 texture.
    height = std::max(4, (height + 3) / 4 * 4);
    return {width, height};
}

// Expects a 32-bit ARGB image surface. Pixels are read as whole native integers and split by
// shifts, so the result does not depend on the machine's byte order.
std::vector<unsigned char> straightRgba(cairo_surface_t* s)
{
    // Cairo requires a flush before its pixel memory is read directly, or pending drawing could be
    // missed.
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<unsigned char> out(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // The stride is in bytes and may be larger than w * 4, so rows are located by it; the
        // output has no gaps between rows.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            unsigned char* o = &out[(size_t(y) * w + x) * 4];
            // A fully transparent pixel has no colour to recover, and the division below would be
            // by zero.
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
            } else {
                // Divides the alpha back out, adding a / 2 to round to nearest. With a = 128 and r
                // = 64 this gives (16320 + 64) / 128 = 128. The cap covers a colour value larger
                // than its alpha, which would overflow the byte.
                o[0] = (unsigned char)std::min(255u, (r * 255 + a / 2) / a);
                o[1] = (unsigned char)std::min(255u, (g * 255 + a / 2) / a);
                o[2] = (unsigned char)std::min(255u, (b * 255 + a / 2) / a);
                o[3] = (unsigned char)a;
            }
        }
    }
    return out;
}

void writePng(cairo_surface_t* s, const std::filesystem::path& file)
{
    std::filesystem::create_directories(file.parent_path());
    if (cairo_surface_write_to_png(s, file.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + file.string());
}

namespace {

void put32le(std::vector<unsigned char>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 255);
}

// The CCZ wrapper stores its numbers high byte first, while the PVR header inside it uses put32le.
// Mixing the two up makes the file unreadable.
void put32be(std::vector<unsigned char>& v, uint32_t x)
{
    for (int i = 3; i >= 0; --i) v.push_back((x >> (8 * i)) & 255);
}

// A property list pairs keys with values by position only, so the caller must insert the value
// element into the same dict straight after this call.
tinyxml2::XMLElement* addKey(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement* dict, const char* key)
{
    auto* k = doc.NewElement("key");
    k->SetText(key);
    dict->InsertEndChild(k);
    return k;
}

void addString(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement* dict, const char* key, const std::string& v)
{
    addKey(doc, dict, key);
    auto* e = doc.NewElement("string");
    e->SetText(v.c_str());
    dict->InsertEndChild(e);
}

} // namespace

// Builds the whole PVR in memory, compresses it and puts the CCZ header in front. rgba must hold w
// * h * 4 bytes, as the header promises that much. The target directory must already exist.
void writePvrCcz(const std::filesystem::path& file, int w, int h, const std::vector<unsigned char>& rgba)
{
    std::vector<unsigned char> pvr;
    // Low byte first, this is stored as 50 56 52 03, the letters "PVR" followed by 3.
    put32le(pvr, 0x03525650); // version
    put32le(pvr, 0);          // flags: straight alpha
    // Channel order first, then the bits of each channel, matching the bytes from straightRgba.
    const unsigned char fmt[8] = {'r', 'g', 'b', 'a', 8, 8, 8, 8};
    pvr.insert(pvr.end(), fmt, fmt + 8);
    put32le(pvr, 0); // colour space
    put32le(pvr, 0); // channel type
    // The format puts height before width; swapping them would garble any texture that is not
    // square.
    put32le(pvr, uint32_t(h));
    put32le(pvr, uint32_t(w));
    put32le(pvr, 1); // depth
    put32le(pvr, 1); // surfaces
    put32le(pvr, 1); // faces
    put32le(pvr, 1); // mipmaps
    put32le(pvr, 0); // metadata size
    pvr.insert(pvr.end(), rgba.begin(), rgba.end());

    // zlen goes in as the buffer's capacity and comes back as the bytes used, hence the resize
    // afterwards. compressBound gives the worst case, so the buffer cannot be too small.
    uLongf zlen = compressBound(pvr.size());
    std::vector<unsigned char> z(zlen);
    if (compress2(z.data(), &zlen, pvr.data(), pvr.size(), 6) != Z_OK)
        throw std::runtime_error("zlib failed");
    z.resize(zlen);

    std::vector<unsigned char> out = {'C', 'C', 'Z', '!', 0, 0, 0, 2}; // zlib, version 2
    put32be(out, 0);
    // The size before compression, including the 52-byte PVR header, so a reader can allocate its
    // buffer first. A 256x4 texture gives 4096 + 52 = 4148.
    put32be(out, uint32_t(pvr.size()));
    out.insert(out.end(), z.begin(), z.end());
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    if (!f) throw std::runtime_error("cannot write " + file.string());
}

void writeAtlas(const std::filesystem::path& dir, const std::string& name, std::vector<Frame>& frames,
                bool pvr)
{
    Packed size = pack(frames);
    // A new cairo image surface starts fully transparent, which is what leaves the padding around
    // frames clear.
    cairo_surface_t* tex = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.w, size.h);
    cairo_t* cr = cairo_create(tex);
    for (const Frame& f : frames) {
        // Puts the image's top left corner at the packed position. Outside the image the source is
        // transparent, so painting the whole surface leaves earlier frames alone.
        cairo_set_source_surface(cr, f.image, f.x, f.y);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    std::filesystem::create_directories(dir);
    writePng(tex, dir / (name + ".png"));
    // Must come before the surface is destroyed, since the pixels are read from it.
    if (pvr) writePvrCcz(dir / (name + ".pvr.ccz"), size.w, size.h, straightRgba(tex));
    cairo_surface_destroy(tex);

    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
    doc.InsertEndChild(doc.NewUnknown("DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\""));
    auto* plist = doc.NewElement("plist");
    plist->SetAttribute("version", "1.0");
    doc.InsertEndChild(plist);
    auto* root = doc.NewElement("dict");
    plist->InsertEndChild(root);

    addKey(doc, root, "frames");
    auto* framesDict = doc.NewElement("dict");
    root->InsertEndChild(framesDict);
    std::vector<const Frame*> sorted;
    for (const Frame& f : frames) sorted.push_back(&f);
    // Name order keeps the property list the same whatever order the frames were given in.
    // Pointers are sorted so the caller's vector is not rearranged.
    std::sort(sorted.begin(), sorted.end(), [](const Frame* a, const Frame* b) { return a->name < b->name; });
    for (const Frame* f : sorted) {
        // The image's own size, without padding; x and y already point past it. A 100x50 frame
        // packed first is written as "{{2,2},{100,50}}".
        int w = cairo_image_surface_get_width(f->image), h = cairo_image_surface_get_height(f->image);
        addKey(doc, framesDict, f->name.c_str());
        auto* fd = doc.NewElement("dict");
        framesDict->InsertEndChild(fd);
        addString(doc, fd, "frame",
                  "{{" + std::to_string(f->x) + "," + std::to_string(f->y) + "},{" + std::to_string(w) + "," +
                      std::to_string(h) + "}}");
        // Frames are packed untrimmed and unrotated, so the offset is zero and the source
        // rectangle covers the full source size. Trimming or rotating in pack would mean changing
        // these entries too.
        addString(doc, fd, "offset", "{0,0}");
        addKey(doc, fd, "rotated");
        fd->InsertEndChild(doc.NewElement("false"));
        addString(doc, fd, "sourceColorRect",
                  "{{0,0},{" + std::to_string(w) + "," + std::to_string(h) + "}}");
        addString(doc, fd, "sourceSize", "{" + std::to_string(w) + "," + std::to_string(h) + "}");
    }

    addKey(doc, root, "metadata");
    auto* meta = doc.NewElement("dict");
    root->InsertEndChild(meta);
    addKey(doc, meta, "format");
    auto* fmt = doc.NewElement("integer");
    fmt->SetText(2);
    meta->InsertEndChild(fmt);
    addString(doc, meta, "realTextureFileName", name + ".png");
    addKey(doc, meta, "scale");
    auto* sc = doc.NewElement("real");
    sc->SetText("2.0");
    meta->InsertEndChild(sc);
    // The packed size after rounding, the same one the surface was created with, so it agrees with
    // the PNG.
    addString(doc, meta, "size", "{" + std::to_string(size.w) + "," + std::to_string(size.h) + "}");
    addString(doc, meta, "textureFileName", name + ".png");

    std::filesystem::path plistFile = dir / (name + ".plist");
    if (doc.SaveFile(plistFile.c_str()) != tinyxml2::XML_SUCCESS)
        throw std::runtime_error("cannot write " + plistFile.string());
}

} // namespace baker
