/*
 * Turns shapes into pixels with cairo. The path helpers append outlines to the context's current
 * path, and the paint helpers fill or stroke whatever path is there, some keeping it and some
 * using it up. That path is the state they share, so a caller must clear a kept one before
 * starting an unrelated shape. Larger pieces such as glossyBall, panel and snowCap chain these
 * steps inside a save and restore. Text goes through font faces that are opened once and then kept
 * in a cache.
 */
#include "Paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <stdexcept>

namespace baker {

void setColor(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void inkedLine(cairo_t* cr, const Rgb& c, double outlineWidth, double lineWidth)
{
    setColor(cr, ink::outline);
    cairo_set_line_width(cr, outlineWidth);
    // The path has to survive for the narrower stroke on top. The dark rim left on either side is
    // (outlineWidth - lineWidth) / 2, so widths 7 and 3.5 leave 1.75.
    cairo_stroke_preserve(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

// The round joins and caps stay set on the context afterwards, so later strokes inherit them
// unless the caller restores an earlier state.
void strokeKeep(cairo_t* cr, const Rgb& c, double lineWidth)
{
    setColor(cr, c);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
}

void fillStroke(cairo_t* cr, const Rgb& fill, const Rgb& stroke, double lineWidth)
{
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    // A width of 0 or less gives a plain fill; the path is dropped either way.
    if (lineWidth > 0) strokeKeep(cr, stroke, lineWidth);
    cairo_new_path(cr);
}

// y0 and y1 need not match the path's own height: beyond them cairo carries on with the end
// colours.
void fillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source, so this only gives up ours.
    cairo_pattern_destroy(p);
}

void fillGlow(cairo_t* cr, double cx, double cy, double r0, double r1, const Rgb& c)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    // The same colour at alpha 0, so the fade changes opacity and not hue.
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Corners larger than half the shorter side would overlap. A 100 x 20 box asked for radius 14
    // gets 10, which makes its ends half circles.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    // The arcs run clockwise from the top right corner, and cairo joins one to the next with a
    // straight line, which forms the sides.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The scale applies only while the path is built. Restoring brings back the matrix but keeps the
// path, so a later stroke has an even width. rx and ry must not be 0, as cairo rejects such a
// scale.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rotDeg)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Even steps lie on the outer radius and odd ones on the inner. Five points give ten
        // corners 36 degrees apart, and the default start of -90 points up because y grows
        // downwards.
        double a = (rotDeg + 180.0 * i / points) * M_PI / 180.0;
        double r = (i % 2 == 0) ? rOut : rIn;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s)
{
    cairo_new_sub_path(cr);
    // Starts at the bottom tip; the two mirrored curves meet in the notch at cy - 0.3 s.
    cairo_move_to(cr, cx, cy + 0.45 * s);
    cairo_curve_to(cr, cx - 0.9 * s, cy - 0.15 * s, cx - 0.45 * s, cy - 0.75 * s, cx, cy - 0.3 * s);
    cairo_curve_to(cr, cx + 0.45 * s, cy - 0.75 * s, cx + 0.9 * s, cy - 0.15 * s, cx, cy + 0.45 * s);
    cairo_close_path(cr);
}

void dropPath(cairo_t* cr, double cx, double cy, double s)
{
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - 0.6 * s);
    cairo_curve_to(cr, cx + 0.15 * s, cy - 0.3 * s, cx + 0.45 * s, cy, cx + 0.45 * s, cy + 0.2 * s);
    // With y down, 0 to pi sweeps through the bottom. For s = 10 the tip is 6 above cy and the
    // belly ends 6.5 below it.
    cairo_arc(cr, cx, cy + 0.2 * s, 0.45 * s, 0, M_PI);
    cairo_curve_to(cr, cx - 0.45 * s, cy, cx - 0.15 * s, cy - 0.3 * s, cx, cy - 0.6 * s);
    cairo_close_path(cr);
}

void boltPath(cairo_t* cr, double cx, double cy, double s)
{
    const double pts[][2] = {{0.15, -0.6},  {-0.35, 0.08}, {-0.02, 0.08}, {-0.18, 0.6},
                             {0.38, -0.12}, {0.04, -0.12}, {0.22, -0.6}};
    cairo_new_sub_path(cr);
    for (auto& p : pts) cairo_line_to(cr, cx + p[0] * s, cy + p[1] * s);
    cairo_close_path(cr);
}

// The pad and the toes are separate subpaths of one path, so a single fill or stroke paints the
// whole paw.
void pawPath(cairo_t* cr, double cx, double cy, double s)
{
    ellipse(cr, cx, cy + 0.18 * s, 0.3 * s, 0.25 * s);
    ellipse(cr, cx - 0.34 * s, cy - 0.1 * s, 0.11 * s, 0.14 * s);
    ellipse(cr, cx - 0.13 * s, cy - 0.32 * s, 0.11 * s, 0.14 * s);
    ellipse(cr, cx + 0.13 * s, cy - 0.32 * s, 0.11 * s, 0.14 * s);
    ellipse(cr, cx + 0.34 * s, cy - 0.1 * s, 0.11 * s, 0.14 * s);
}

void snowflake(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double lw)
{
    cairo_save(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, lw);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3 - M_PI / 2;
        double ex = cx + r * std::cos(a), ey = cy + r * std::sin(a);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, ex, ey);
        double mx = cx + 0.55 * r * std::cos(a), my = cy + 0.55 * r * std::sin(a);
        for (int side = -1; side <= 1; side += 2) {
            // Twigs leave the arm at 55% of its length, 0.7 rad (about 40 degrees) to either side.
            double b = a + side * 0.7;
            cairo_move_to(cr, mx, my);
            cairo_line_to(cr, mx + 0.3 * r * std::cos(b), my + 0.3 * r * std::sin(b));
        }
    }
    // One stroke for the whole flake, so a translucent colour does not build up where lines cross.
    cairo_stroke(cr);
    cairo_restore(cr);
}

void glossHighlight(cairo_t* cr, double cx, double cy, double r, double strength)
{
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - 0.85 * r, 0, cy - 0.1 * r);
    // strength sets only the soft oval; the sparkle below keeps its own opacity.
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, strength);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.0);
    ellipse(cr, cx - 0.12 * r, cy - 0.45 * r, 0.62 * r, 0.38 * r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // a small hard sparkle
    ellipse(cr, cx - 0.45 * r, cy - 0.5 * r, 0.13 * r, 0.09 * r);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    cairo_restore(cr);
}

void glossyBall(cairo_t* cr, double cx, double cy, double r, const Rgb& base, double ow)
{
    cairo_save(cr);
    // The inner circle sits up and to the left, so the light seems to come from there.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 0.3 * r, cy - 0.35 * r, 0.05 * r, cx, cy, r);
    Rgb l = base.lighter(0.45), d = base.darker(0.35);
    cairo_pattern_add_color_stop_rgba(p, 0, l.r, l.g, l.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 0.55, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, d.r, d.g, d.b, base.a);
    // Half the outline lies outside the path: r = 20 and ow = 2 give a path at 19 and a rim from
    // 18 to 20.
    cairo_arc(cr, cx, cy, r - ow / 2, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    strokeKeep(cr, ink::outline, ow);
    cairo_new_path(cr);
    // bounce light at the bottom
    cairo_arc(cr, cx, cy, r * 0.8, 0.25 * M_PI, 0.75 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_set_line_width(cr, r * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    glossHighlight(cr, cx, cy, r);
    cairo_restore(cr);
}

void panel(cairo_t* cr, double x, double y, double w, double h, double r, const Rgb& top, const Rgb& bottom,
           double ow)
{
    cairo_save(cr);
    roundedRect(cr, x + ow / 2, y + ow / 2, w - ow, h - ow, r);
    fillVertical(cr, y, y + h, top, bottom);
    strokeKeep(cr, ink::outline, ow);
    cairo_new_path(cr);
    // The rim light sits clear of the outline. With ow = 2.5 its path is 4 in from the edge and
    // covers 3.25 to 4.75.
    roundedRect(cr, x + ow * 1.6, y + ow * 1.6, w - ow * 3.2, h - ow * 3.2, std::max(0.0, r - ow));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, ow * 0.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// These are absolute paths, so the fonts must be installed there; loadFace throws when one cannot
// be opened.
const char* faceFile(Face f)
{
    switch (f) {
    case Face::Display: return "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf";
    case Face::Round: return "/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf";
    case Face::Sans: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    }
    return "";
}

namespace {
// Opens a face on first use and returns the cached one afterwards. The FreeType library and face
// stay open because the cairo face goes on using them.
cairo_font_face_t* loadFace(Face f)
{
    static FT_Library lib = nullptr;
    static std::map<Face, cairo_font_face_t*> cache;
    auto it = cache.find(f);
    if (it != cache.end()) return it->second;
    if (!lib && FT_Init_FreeType(&lib) != 0) throw std::runtime_error("freetype init failed");
    FT_Face face = nullptr;
    if (FT_New_Face(lib, faceFile(f), 0, &face) != 0)
        throw std::runtime_error(std::string("cannot open font ") + faceFile(f));
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    cache[f] = cf;
    return cf;
}
} // namespace

void useFace(cairo_t* cr, Face f, double size)
{
    cairo_set_font_face(cr, loadFace(f));
    cairo_set_font_size(cr, size);
}

double text(cairo_t* cr, const std::string& s, double cx, double cy, TextStyle st, double maxWidth)
{
    cairo_save(cr);
    useFace(cr, st.face, st.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    double k = 1.0;
    if (e.width + st.outlineWidth > maxWidth) k = maxWidth / (e.width + st.outlineWidth);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, k, k);
    // The bearings lead from the pen to the ink box, so this centres the ink on the origin. A
    // bearing of 2 and width 40 give x = -22, with ink from -20 to 20.
    double x = -e.x_bearing - e.width / 2, y = -e.y_bearing - e.height / 2;
    if (st.shadow) {
        cairo_move_to(cr, x, y + st.outlineWidth * 0.9);
        cairo_text_path(cr, s.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_set_line_width(cr, st.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
    if (st.outlineWidth > 0) {
        setColor(cr, st.outline);
        // Doubled because half the stroke falls inside the letters, where the fill below covers
        // it.
        cairo_set_line_width(cr, st.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    fillVertical(cr, e.y_bearing + y, e.y_bearing + y + e.height, st.top, st.bottom);
    cairo_new_path(cr);
    cairo_restore(cr);
    // The shrunken ink width, without the outline.
    return e.width * k;
}

void snowCap(cairo_t* cr, double x, double y, double w, double t, unsigned seed)
{
    Rng rng(seed);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - t * 0.3);
    cairo_curve_to(cr, x + w * 0.3, y - t * 0.7, x + w * 0.7, y - t * 0.7, x + w, y - t * 0.3);
    double px = x + w;
    cairo_line_to(cr, px, y + t * 0.4);
    // Walks the lower edge from right to left, one drip a step, the last cut short at x. t must be
    // positive, or px would never move. With t = 10 and w = 100 there are 6 to 12 drips.
    while (px > x) {
        double step = rng.range(t * 0.9, t * 1.8);
        double nx = std::max(x, px - step);
        double drip = rng.range(0.3, 1.0) * t;
        cairo_curve_to(cr, px - step * 0.2, y + t * 0.4 + drip, nx + step * 0.2, y + t * 0.4 + drip, nx,
                       y + t * 0.4);
        px = nx;
    }
    cairo_close_path(cr);
    fillVertical(cr, y - t, y + t * 1.4, ink::white, ink::snow.darker(0.06));
    strokeKeep(cr, ink::outline, 2.0);
    cairo_new_path(cr);
    cairo_restore(cr);
}

} // namespace baker
