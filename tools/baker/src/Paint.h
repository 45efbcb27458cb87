// Paint: the small drawing vocabulary every drawing of the game shares, so that
// balls, panels, cats and texts keep one cartoon look (soft gradients, dark outlines).
// Coordinates are design points, y pointing down (cairo's own convention).
#pragma once

#include <cairo.h>

#include <string>

namespace baker {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
    static Rgb hex(unsigned v, double a = 1.0)
    {
        return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, a};
    }
    Rgb lighter(double t) const { return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a}; }
    Rgb darker(double t) const { return {r * (1 - t), g * (1 - t), b * (1 - t), a}; }
    Rgb alpha(double na) const { return {r, g, b, na}; }
};

// The palette of the whole game.
namespace ink {
inline const Rgb outline = Rgb::hex(0x2b1d2e); // warm near-black for every contour
inline const Rgb white = Rgb::hex(0xffffff);
inline const Rgb cream = Rgb::hex(0xfff4dc);
inline const Rgb gold = Rgb::hex(0xffc933);
inline const Rgb goldDark = Rgb::hex(0xd98a10);
inline const Rgb night = Rgb::hex(0x1b2350);
inline const Rgb nightLight = Rgb::hex(0x3c4a8f);
inline const Rgb wood = Rgb::hex(0xb8703a);
inline const Rgb woodDark = Rgb::hex(0x7a4320);
inline const Rgb snow = Rgb::hex(0xeef6ff);
inline const Rgb ice = Rgb::hex(0xbfe6ff);
inline const Rgb red = Rgb::hex(0xe8413c);
inline const Rgb green = Rgb::hex(0x4cbf4a);
inline const Rgb silhouette = Rgb::hex(0x3a3550);
} // namespace ink

void setColor(cairo_t* cr, const Rgb& c);
void fillStroke(cairo_t* cr, const Rgb& fill, const Rgb& stroke, double lineWidth);
// Fills the current path with a vertical gradient (top to bottom) and keeps the path.
void fillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom);
void strokeKeep(cairo_t* cr, const Rgb& c, double lineWidth);
// Fills the current path with a round glow about (cx, cy): `c` at its alpha out to radius
// r0, fading to nothing at r1. The path is used up.
void fillGlow(cairo_t* cr, double cx, double cy, double r0, double r1, const Rgb& c);
// Strokes the current path twice, the ink outline wide and then `c` narrower on top (a fuse,
// a shackle, a swap arrow); the path is used up.
void inkedLine(cairo_t* cr, const Rgb& c, double outlineWidth, double lineWidth);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rotDeg = -90);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void dropPath(cairo_t* cr, double cx, double cy, double size);
void boltPath(cairo_t* cr, double cx, double cy, double size);
void pawPath(cairo_t* cr, double cx, double cy, double size);
void snowflake(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double lineWidth);

// A shiny ball: radial body gradient, dark rim, glossy highlight.
void glossyBall(cairo_t* cr, double cx, double cy, double r, const Rgb& base, double outlineWidth = 2.0);
void glossHighlight(cairo_t* cr, double cx, double cy, double r, double strength = 0.85);

// A panel: rounded box with a vertical gradient, outline and a soft inner rim light.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, const Rgb& top, const Rgb& bottom,
           double outlineWidth = 3.0);

// Text -----------------------------------------------------------------------------------
enum class Face { Display, Round, Sans }; // Leckerli One, Dosis ExtraBold, DejaVu Sans Bold
const char* faceFile(Face f);
void useFace(cairo_t* cr, Face f, double size);

struct TextStyle {
    Face face = Face::Round;
    double size = 24;
    Rgb top = ink::white, bottom = ink::cream;
    Rgb outline = ink::outline;
    double outlineWidth = 3;
    bool shadow = true;
};
// Draws one line of text centred on (cx, cy) (the visual centre of the ink), shrinking it
// to maxWidth when it is wider. Returns the final width.
double text(cairo_t* cr, const std::string& s, double cx, double cy, TextStyle style, double maxWidth = 1e9);

// Snowy cap along the top edge of a box (drips of snow), drawn over whatever is there.
void snowCap(cairo_t* cr, double x, double y, double w, double thickness, unsigned seed);

// Deterministic pseudo-random numbers for scatter (stars, snow), so every bake is identical.
struct Rng {
    unsigned long long s;
    explicit Rng(unsigned long long seed)
        : s(seed * 6364136223846793005ULL + 1442695040888963407ULL)
    {}
    double next()
    {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return double((s >> 11) & ((1ULL << 53) - 1)) / double(1ULL << 53);
    }
    double range(double a, double b) { return a + (b - a) * next(); }
};

} // namespace baker
