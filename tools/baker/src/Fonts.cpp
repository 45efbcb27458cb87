// Bitmap fonts are rendered from Dosis ExtraBold (SIL Open Font License 1.1, Debian
// package fonts-dosis), each with its own colours, into one page per font, and described
// in the AngelCode BMFont text format. Sizes and coordinates are page pixels (2x points).
//
// TrueType files the game opens by name are copies of free fonts:
//   "fonts/bauhaus 93.ttf" <- Leckerli One (SIL Open Font License 1.1, fonts-leckerli-one),
//                             the game's bold display face (combo points, quit dialog);
//   "fonts/myfont.ttf"     <- DejaVu Sans Bold (Bitstream Vera / DejaVu licence, fonts-dejavu-core).
// Their licence texts are copied next to them.
#include "Fonts.h"

#include "Atlas.h"
#include "Paint.h"
#include "Registry.h"

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace baker {
namespace {

struct FontStyle {
    const char* name; // "gold" -> fonts/gold.fnt + fonts/gold.png
    double sizePt;    // design size in points
    unsigned top, bottom, outline;
    double outlinePt;
};

// Every font holds all printable ASCII: digits, both cases, and the punctuation the game
// prints ("x 3", "12/30", "+50", "99%", "3:05", ...).
const FontStyle kFonts[] = {
    {"gold", 30, 0xfff27a, 0xf39a12, 0x5a2a00, 2.2},       // coins
    {"white", 30, 0xffffff, 0xe2e8ff, 0x2b1d2e, 2.2},      // counters, prices, levels
    {"score_font", 27, 0xfff0a0, 0xff6a1f, 0x4a1400, 2.4}, // combo "x N", package sizes
    {"time_font", 32, 0xffffff, 0xb5e3ff, 0x16204a, 2.2},  // shots left
    {"waitfont", 28, 0xffe0f0, 0xff8fc0, 0x4a1640, 2.0},   // waiting times
};

struct Glyph {
    int id;
    cairo_surface_t* image;
    double xoff, yoff, advance;
};

void bakeFont(const fs::path& dir, const FontStyle& f)
{
    const double s = kContentScale;
    const double size = f.sizePt * s, ow = f.outlinePt * s, pad = ow + 2 * s;
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* m = cairo_create(scratch);
    useFace(m, Face::Round, size);
    cairo_font_extents_t fe;
    cairo_font_extents(m, &fe);
    double base = std::ceil(fe.ascent + pad * 0.5);
    int lineHeight = int(std::ceil(fe.ascent + fe.descent + pad));

    std::vector<Glyph> glyphs;
    std::vector<Frame> frames;
    for (int c = 32; c <= 126; ++c) {
        char str[2] = {char(c), 0};
        cairo_text_extents_t e;
        cairo_text_extents(m, str, &e);
        int w = std::max(1, int(std::ceil(e.width + 2 * pad)));
        int h = std::max(1, int(std::ceil(e.height + 2 * pad)));
        if (c == ' ') w = h = 1;
        cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        if (c != ' ') {
            cairo_t* cr = cairo_create(img);
            useFace(cr, Face::Round, size);
            double x = pad - e.x_bearing, y = pad - e.y_bearing;
            // soft drop shadow, dark outline, then the gradient face
            cairo_move_to(cr, x, y + ow * 0.5);
            cairo_text_path(cr, str);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
            cairo_set_line_width(cr, ow * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
            cairo_move_to(cr, x, y);
            cairo_text_path(cr, str);
            setColor(cr, Rgb::hex(f.outline));
            cairo_set_line_width(cr, ow * 2);
            cairo_stroke_preserve(cr);
            fillVertical(cr, pad, pad + e.height, Rgb::hex(f.top), Rgb::hex(f.bottom));
            cairo_destroy(cr);
        }
        glyphs.push_back({c, img, e.x_bearing - pad, base + e.y_bearing - pad, e.x_advance + ow * 0.6});
        frames.push_back({std::string(1, char(c)), img});
    }
    cairo_destroy(m);
    cairo_surface_destroy(scratch);

    Packed page = pack(frames, 1024);
    cairo_surface_t* tex = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, page.w, page.h);
    cairo_t* cr = cairo_create(tex);
    for (const Frame& fr : frames) {
        cairo_set_source_surface(cr, fr.image, fr.x, fr.y);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    std::string pageFile = std::string(f.name) + ".png";
    writePng(tex, dir / pageFile);
    cairo_surface_destroy(tex);

    std::ofstream out(dir / (std::string(f.name) + ".fnt"));
    out << "info face=\"Dosis ExtraBold\" size=" << int(size) << " bold=1 italic=0 charset=\"\" unicode=1"
        << " stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << 2 * kPadding << "," << 2 * kPadding
        << " outline=" << int(ow) << "\n";
    out << "common lineHeight=" << lineHeight << " base=" << int(base) << " scaleW=" << page.w
        << " scaleH=" << page.h << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << pageFile << "\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        const Frame& fr = frames[i];
        int w = cairo_image_surface_get_width(g.image), h = cairo_image_surface_get_height(g.image);
        if (g.id == ' ') w = h = 0;
        out << "char id=" << g.id << " x=" << fr.x << " y=" << fr.y << " width=" << w << " height=" << h
            << " xoffset=" << std::lround(g.xoff) << " yoffset=" << std::lround(g.yoff)
            << " xadvance=" << std::lround(g.advance) << " page=0 chnl=15\n";
    }
    if (!out) throw std::runtime_error("cannot write font " + std::string(f.name));
    for (Glyph& g : glyphs) cairo_surface_destroy(g.image);
}

void copyFile(const fs::path& from, const fs::path& to)
{
    if (!fs::exists(from)) throw std::runtime_error("missing font package file " + from.string());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

} // namespace

void bakeFonts(const fs::path& root)
{
    fs::path dir = root / "fonts";
    fs::create_directories(dir);
    for (const FontStyle& f : kFonts) bakeFont(dir, f);
    copyFile(faceFile(Face::Display), dir / "bauhaus 93.ttf");
    copyFile(faceFile(Face::Sans), dir / "myfont.ttf");
    copyFile("/usr/share/doc/fonts-leckerli-one/copyright", dir / "bauhaus 93.ttf.copyright");
    copyFile("/usr/share/doc/fonts-dejavu-core/copyright", dir / "myfont.ttf.copyright");
    copyFile("/usr/share/doc/fonts-dosis/copyright", dir / "bitmap-fonts.copyright");
}

} // namespace baker
