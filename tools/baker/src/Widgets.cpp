/*
 * Draws reusable picture parts with cairo: panels, buttons, coins and winter decorations. Each
 * drawing function takes a context and a position or size, builds a path, fills and strokes it,
 * and paints from back to front, so the order of the calls decides what covers what. The shapes
 * share the context's current path, which is why several functions clear it after an outline. y
 * grows downwards, so subtracting moves up.
 */
#include "Widgets.h"

#include <algorithm>
#include <cmath>

namespace baker {

// Fills in the listed fields; the others keep the values TextStyle starts with.
TextStyle style(Face f, double size, unsigned top, unsigned bottom, double outline, unsigned outlineColour)
{
    TextStyle s;
    s.face = f;
    s.size = size;
    s.top = Rgb::hex(top);
    s.bottom = Rgb::hex(bottom);
    s.outlineWidth = outline;
    s.outline = Rgb::hex(outlineColour);
    return s;
}

void dialogPanel(cairo_t* cr, double w, double h, unsigned top, unsigned bottom, unsigned rim)
{
    panel(cr, 4, 8, w - 8, h - 12, 28, Rgb::hex(top), Rgb::hex(bottom), 4);
    roundedRect(cr, 16, 22, w - 32, h - 40, 20);
    strokeKeep(cr, Rgb::hex(rim, 0.8), 2.5);
    // Drops the rim's path so that it cannot become part of the next shape.
    cairo_new_path(cr);
    // The seed comes from the panel's size, so panels with the same w + h start from the same
    // seed.
    Rng rng(w + h);
    // Flake centres stay 24 from the sides and 30 from top and bottom, so w must exceed 48 and h
    // 60 for the ranges to hold.
    for (int i = 0; i < 14; ++i)
        snowflake(cr, rng.range(24, w - 24), rng.range(30, h - 30), rng.range(4, 8), Rgb{1, 1, 1, 0.22}, 1.4);
    snowCap(cr, 14, 12, w - 28, 12, unsigned(w));
}

// corner is a fraction of the height: 0.5 asks for a radius of half of h. Pressing darkens both
// colours and leaves the geometry unchanged, so the two pictures line up.
void roundButton(cairo_t* cr, double w, double h, unsigned top, unsigned bottom, bool pressed, double corner)
{
    // The floor of 3 applies up to a height of about 85; at 200 the outline is 7.
    const double ow = std::max(3.0, h * 0.035); // outlines stay visible when a big picture is shown small
    const double rr = h * corner;
    // The shadow has the panel's size but sits 3 lower, so just its lower edge shows.
    roundedRect(cr, 3, 6, w - 6, h - 9, rr);
    setColor(cr, Rgb::hex(0x000000, 0.3));
    cairo_fill(cr);
    Rgb t = Rgb::hex(top), b = Rgb::hex(bottom);
    if (pressed) {
        t = t.darker(0.15);
        b = b.darker(0.15);
    }
    panel(cr, 3, 3, w - 6, h - 9, rr, t, b, ow);
    // A pale gloss over the upper 38%, inset by 2.5 outline widths on each side so that it stays
    // clear of the border.
    roundedRect(cr, 3 + ow * 2.5, 3 + ow * 1.5, w - 6 - ow * 5, (h - 9) * 0.38, rr * 2 / 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_fill(cr);
}

// c is the horizontal centre; vertically the disc sits at the middle of h, raised by 1, with its
// shadow 3 below it.
void roundDisc(cairo_t* cr, double c, double h, double r, unsigned top, unsigned bottom)
{
    cairo_arc(cr, c, h / 2 + 2, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_arc(cr, c, h / 2 - 1, r, 0, 2 * M_PI);
    fillVertical(cr, h / 2 - r, h / 2 + r, Rgb::hex(top), Rgb::hex(bottom));
    strokeKeep(cr, ink::outline, 3.5);
    cairo_new_path(cr);
}

void coinIcon(cairo_t* cr, double cx, double cy, double r)
{
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillVertical(cr, cy - r, cy + r, Rgb::hex(0xffe680), ink::goldDark);
    strokeKeep(cr, ink::outline, 2);
    // Without this the coin's circle would still be in the path and be filled along with the paw.
    cairo_new_path(cr);
    pawPath(cr, cx, cy + 1, r * 0.95);
    setColor(cr, Rgb::hex(0xfff3b0));
    cairo_fill(cr);
}

// Needles are gathered into one path and stroked together, then the twig is drawn over their
// roots. The two ends must differ, as the direction is divided by len.
void pineBranch(cairo_t* cr, double x0, double y0, double x1, double y1, double size)
{
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    double nx = -dy / len, ny = dx / len;
    // Steps of 0.06 give 17 positions, 0 to 0.96, each with a needle on both sides.
    for (double t = 0; t <= 1.0; t += 0.06)
        for (int s = -1; s <= 1; s += 2) {
            double px = x0 + dx * t, py = y0 + dy * t;
            cairo_move_to(cr, px, py);
            // The normal pushes the needle outwards and the smaller share along the branch leans
            // it towards the tip; its length is about 1.03 * size.
            cairo_line_to(cr, px + (nx * s * 0.9 + dx / len * 0.5) * size,
                          py + (ny * s * 0.9 + dy / len * 0.5) * size);
        }
    setColor(cr, Rgb::hex(0x1f6a3a));
    cairo_set_line_width(cr, size * 0.35);
    cairo_stroke(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, Rgb::hex(0x5a3a1f));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void bauble(cairo_t* cr, double cx, double cy, double r, unsigned colour)
{
    glossyBall(cr, cx, cy, r, Rgb::hex(colour), 1.6);
    // The cap reaches 1 unit into the ball, so no gap shows between them.
    cairo_rectangle(cr, cx - r * 0.3, cy - r - 3, r * 0.6, 4);
    fillStroke(cr, ink::gold, ink::outline, 1.2);
}

void holly(cairo_t* cr, double cx, double cy, double s)
{
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The angle changes sign with the side, so both leaves droop alike: each tip ends about
        // 0.53 s below the centre.
        cairo_rotate(cr, side * 0.5);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, side * s * 0.3, -s * 0.35, side * s * 0.8, -s * 0.3, side * s * 1.1, 0);
        cairo_curve_to(cr, side * s * 0.8, s * 0.3, side * s * 0.3, s * 0.35, 0, 0);
        // Cairo keeps the finished path where it was drawn, so restoring first leaves the leaf
        // tilted but the gradient upright and in the caller's coordinates.
        cairo_restore(cr);
        fillVertical(cr, cy - s, cy + s, Rgb::hex(0x4cc46a), Rgb::hex(0x1f7a3a));
        strokeKeep(cr, ink::outline, 1.6);
        cairo_new_path(cr);
    }
    for (int i = 0; i < 3; ++i) {
        // The middle berry sits higher, at 0.3 s above the centre against 0.15 s for its
        // neighbours.
        cairo_arc(cr, cx + (i - 1) * s * 0.25, cy - s * 0.15 + (i == 1 ? -s * 0.15 : 0), s * 0.18, 0,
                  2 * M_PI);
        fillStroke(cr, Rgb::hex(0xe8283c), ink::outline, 1.4);
    }
}

void snowDrift(cairo_t* cr, double w, double h)
{
    cairo_move_to(cr, 0, h);
    // Two humps meet in a dip at (0.55 w, 0.5 h); closing the path runs along the bottom edge.
    cairo_curve_to(cr, w * 0.1, h * 0.3, w * 0.4, h * 0.2, w * 0.55, h * 0.5);
    cairo_curve_to(cr, w * 0.7, h * 0.35, w * 0.95, h * 0.45, w, h);
    cairo_close_path(cr);
    fillVertical(cr, h * 0.2, h, ink::white, Rgb::hex(0xc9d6f5));
    strokeKeep(cr, ink::outline, 2.2);
    cairo_new_path(cr);
}

void pine(cairo_t* cr, double x, double base, double h, const Rgb& c, bool snowy)
{
    cairo_new_path(cr);
    for (int tier = 0; tier < 3; ++tier) {
        // Each tier starts above the bottom of the one before: tier 0 spans 1.0 h to 0.54 h above
        // base, tier 1 0.75 h to 0.32 h, tier 2 0.5 h to 0.1 h.
        double top = base - h + tier * h * 0.25, bot = base - h * 0.1 - (2 - tier) * h * 0.22;
        double half = h * (0.2 + tier * 0.08);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + half, bot);
        cairo_line_to(cr, x - half, bot);
        cairo_close_path(cr);
    }
    // The trunk joins the same path, so one fill paints the whole silhouette and a translucent
    // colour does not darken where parts overlap.
    cairo_rectangle(cr, x - h * 0.04, base - h * 0.12, h * 0.08, h * 0.12);
    setColor(cr, c);
    cairo_fill(cr);
    if (snowy) {
        for (int tier = 0; tier < 3; ++tier) {
            double top = base - h + tier * h * 0.25;
            // The caps are wider than the tree at their lower edge, so snow juts out: on tier 0,
            // 0.09 h against about 0.06 h.
            double half = h * (0.2 + tier * 0.08) * 0.45;
            cairo_move_to(cr, x, top);
            cairo_line_to(cr, x + half, top + h * 0.14);
            cairo_line_to(cr, x - half, top + h * 0.14);
            cairo_close_path(cr);
        }
        cairo_set_source_rgba(cr, 0.92, 0.96, 1, 0.85);
        cairo_fill(cr);
    }
}

void cottage(cairo_t* cr, double x, double base, double s)
{
    cairo_rectangle(cr, x - 0.5 * s, base - 0.6 * s, s, 0.6 * s);
    fillStroke(cr, Rgb::hex(0x5a3b5e), ink::outline, 1.5);
    // The eaves stand out 0.15 s beyond the walls and start slightly below their top, which hides
    // the joint.
    cairo_move_to(cr, x - 0.65 * s, base - 0.58 * s);
    cairo_line_to(cr, x, base - 1.05 * s);
    cairo_line_to(cr, x + 0.65 * s, base - 0.58 * s);
    cairo_close_path(cr);
    fillStroke(cr, ink::snow, ink::outline, 1.5);
    for (int i = -1; i <= 1; i += 2) {
        cairo_rectangle(cr, x + i * 0.25 * s - 0.1 * s, base - 0.42 * s, 0.2 * s, 0.18 * s);
        // The glow is centred on the window and fades to transparent at 0.6 s; the same pattern
        // serves both fills below.
        cairo_pattern_t* p = cairo_pattern_create_radial(x + i * 0.25 * s, base - 0.33 * s, 0,
                                                         x + i * 0.25 * s, base - 0.33 * s, 0.6 * s);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.85, 0.4, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.6, 0.2, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_arc(cr, x + i * 0.25 * s, base - 0.33 * s, 0.5 * s, 0, 2 * M_PI);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // Releases our reference once both fills are done; the context holds its own while the
        // pattern is its source.
        cairo_pattern_destroy(p);
        // The pane is drawn again on top so that its own glow does not blur its edges.
        cairo_rectangle(cr, x + i * 0.25 * s - 0.1 * s, base - 0.42 * s, 0.2 * s, 0.18 * s);
        fillStroke(cr, Rgb::hex(0xffd46a), ink::outline, 1.2);
    }
}

} // namespace baker
