// Play screen: the snowy night background, the top bar and its counters, the ceiling,
// the item pad, the shooter's pads and marks, the boss alarm and the praise words.
#include "Balls.h"
#include "Paint.h"
#include "Registry.h"
#include "Widgets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

namespace baker {
namespace {

// Paints from back to front, so the order of the blocks decides what hides what. The moon, hills
// and cottages sit at fixed design points, while the sky and the snow stretch to w and h. One
// generator feeds the stars, pines and sparkles, so changing how many numbers one loop draws
// shifts the scatter in the loops after it.
void background(cairo_t* cr, double w, double h)
{
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.05, 0.08, 0.24);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.17, 0.22, 0.50);
    cairo_pattern_add_color_stop_rgb(sky, 0.78, 0.38, 0.36, 0.66);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.55, 0.50, 0.74);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    Rng rng(7);
    for (int i = 0; i < 140; ++i) {
        // Stars stay in the upper 70% of the frame.
        double x = rng.range(0, w), y = rng.range(0, h * 0.7), r = rng.range(0.4, 1.4);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 0.92, rng.range(0.3, 0.9));
        cairo_fill(cr);
    }
    for (int i = 0; i < 10; ++i) {
        // The margins keep these larger stars, 4 in radius, whole at the sides and the top.
        double x = rng.range(10, w - 10), y = rng.range(20, h * 0.6);
        starPath(cr, x, y, 4, 1.2, 4, 0);
        cairo_set_source_rgba(cr, 1, 1, 0.9, 0.8);
        cairo_fill(cr);
    }
    // moon with a halo
    cairo_pattern_t* halo = cairo_pattern_create_radial(390, 330, 20, 390, 330, 110);
    cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.95, 0.75, 0.35);
    cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.95, 0.75, 0);
    // The disc ends at 110, just where the halo reaches alpha 0, so no edge shows.
    cairo_arc(cr, 390, 330, 110, 0, 2 * M_PI);
    cairo_set_source(cr, halo);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    cairo_arc(cr, 390, 330, 32, 0, 2 * M_PI);
    // 298 and 362 are the moon's top and bottom, 330 less and plus its radius of 32.
    fillVertical(cr, 298, 362, Rgb::hex(0xfff8da), Rgb::hex(0xf3d98e));
    cairo_new_path(cr);
    // Each entry is an offset from the moon's centre and a radius. The farthest crater reaches
    // about 18 from the centre, well within the 32 of the disc.
    for (auto [dx, dy, r] : {std::tuple{-10.0, -6.0, 6.0}, {9.0, 8.0, 4.5}, {-4.0, 14.0, 3.5}}) {
        cairo_arc(cr, 390 + dx, 330 + dy, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.85, 0.72, 0.45, 0.35);
        cairo_fill(cr);
    }
    // far hills, pines and the village
    cairo_move_to(cr, 0, 610);
    cairo_curve_to(cr, 120, 560, 220, 600, 300, 585);
    cairo_curve_to(cr, 380, 570, 440, 590, w, 575);
    // Carrying the ridge down to the frame's bottom corners makes a closed shape that can be
    // filled.
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillVertical(cr, 560, 700, Rgb::hex(0x8f9fd6), Rgb::hex(0x6f7fc0));
    cairo_new_path(cr);
    // Pines stand 36 apart from x = 10 to 478, each moved by up to 8 either way so that the row
    // does not look regular.
    for (int i = 0; i < 14; ++i)
        pine(cr, 10 + i * 36 + rng.range(-8, 8), 640, rng.range(40, 70), Rgb::hex(0x2f3f78), true);
    // The cottages come after the pines, to stand in front of them, and before the near snow,
    // which is laid over whatever reaches down into it.
    cottage(cr, 95, 655, 44);
    cottage(cr, 385, 650, 36);
    // near snow ground where the cat stands (its feet at 0.14 H from the bottom)
    cairo_move_to(cr, 0, 660);
    cairo_curve_to(cr, 140, 640, 320, 680, w, 650);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    // The fill keeps the path, so the same shape can be stroked for the ridge line and must then
    // be cleared.
    fillVertical(cr, 640, h, Rgb::hex(0xf4f8ff), Rgb::hex(0xb9c6ef));
    strokeKeep(cr, Rgb::hex(0x8b97cf), 1.5);
    cairo_new_path(cr);
    // One tree at the left and two at the right, each later one 6 lower and 20 smaller: sizes 110,
    // 90 and 70.
    for (int i = 0; i < 3; ++i)
        pine(cr, i == 0 ? 28 : (i == 1 ? 452 : 470), 700 + i * 6, 110 - i * 20, Rgb::hex(0x1f5a4a), true);
    // soft sparkles on the snow
    for (int i = 0; i < 40; ++i) {
        // The ridge of the near snow dips no lower than about y = 662, so starting at 670 keeps
        // the sparkles on the snow.
        cairo_arc(cr, rng.range(0, w), rng.range(670, h), rng.range(0.5, 1.3), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
    }
}

// Draws in a w by w square; the frame's height is not passed in, so it must be at least w.
void coin(cairo_t* cr, double w)
{
    double c = w / 2, r = w / 2 - 1.5; // the outline stays inside the frame
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    fillVertical(cr, 0, w, Rgb::hex(0xffe680), ink::goldDark);
    strokeKeep(cr, ink::outline, 1.8);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, r * 0.72, 0, 2 * M_PI);
    // This gradient runs dark to light, the reverse of the rim's, which makes the face look sunk
    // into the coin.
    fillVertical(cr, 0, w, ink::goldDark, Rgb::hex(0xffd84a));
    cairo_new_path(cr);
    pawPath(cr, c, c + 1, r * 0.95);
    setColor(cr, Rgb::hex(0xfff3b0));
    cairo_fill_preserve(cr);
    strokeKeep(cr, ink::goldDark, 0.8);
    cairo_new_path(cr);
    glossHighlight(cr, c, c, r, 0.55);
}

// x, y, w and h are the outer bounds with the outline included. The radius asked for is a little
// too large on purpose of the inset: roundedRect cuts it to half the inset height. With h = 30 and
// ow = 2 it asks for 15 and gets 14, so the ends are full half circles as long as w is not less
// than h.
void capsule(cairo_t* cr, double x, double y, double w, double h, const Rgb& top, const Rgb& bottom,
             double ow)
{
    roundedRect(cr, x + ow / 2, y + ow / 2, w - ow, h - ow, h / 2);
    fillVertical(cr, y, y + h, top, bottom);
    strokeKeep(cr, ink::outline, ow);
    cairo_new_path(cr);
}

// A bar across the screen: a rounded plate running off the frame's edges, a gold rule
// along its lower edge and faint snowflakes.
struct SnowyBar {
    double inset, top, extraHeight, radius; // the plate: (-inset, -top, w + 2 inset, h + extraHeight)
    Rgb from, to;                           // gradient, top to bottom
    double outlineWidth;
    // The rule's distance is measured up from the frame's bottom, not from the plate's edge.
    double ruleFromBottom, ruleAlpha, ruleWidth;
    unsigned seed;
    int flakes;
    // Flake centres lie from flakeTop down to h - flakeBottomMargin; flakeMin and flakeMax bound
    // the radius, and flakeLine is the stroke width.
    double flakeTop, flakeBottomMargin, flakeMin, flakeMax, flakeAlpha, flakeLine;
};

void snowyBar(cairo_t* cr, double w, double h, const SnowyBar& b)
{
    // The plate's lower edge lies at h + extraHeight - top. For topBar that is h + 18 - 20 = h -
    // 2, so its 2.5 wide outline ends 0.75 inside the frame, while the top and side outlines fall
    // outside and are cut off.
    roundedRect(cr, -b.inset, -b.top, w + 2 * b.inset, h + b.extraHeight, b.radius);
    // The gradient spans the visible frame, not the larger plate, so both end colours show.
    fillVertical(cr, 0, h, b.from, b.to);
    strokeKeep(cr, ink::outline, b.outlineWidth);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h - b.ruleFromBottom);
    cairo_line_to(cr, w, h - b.ruleFromBottom);
    setColor(cr, ink::gold.alpha(b.ruleAlpha));
    cairo_set_line_width(cr, b.ruleWidth);
    cairo_stroke(cr);
    // Each bar brings its own seed, so changing one bar's flakes leaves the other alone.
    Rng rng(b.seed);
    for (int i = 0; i < b.flakes; ++i)
        snowflake(cr, rng.range(0, w), rng.range(b.flakeTop, h - b.flakeBottomMargin),
                  rng.range(b.flakeMin, b.flakeMax), Rgb{1, 1, 1, b.flakeAlpha}, b.flakeLine);
}

void topBar(cairo_t* cr, double w, double h)
{
    // Named initialisers must follow the order of the struct's members. The numbers depend on one
    // another: the lowest flake reaches h - 12 + 3.5 = h - 8.5, which stays above the rule at h -
    // 6.
    snowyBar(cr, w, h,
             {.inset = 10,
              .top = 20,
              .extraHeight = 18,
              .radius = 16,
              .from = Rgb::hex(0x5b4aa8),
              .to = Rgb::hex(0x33286f),
              .outlineWidth = 2.5,
              .ruleFromBottom = 6,
              .ruleAlpha = 0.8,
              .ruleWidth = 1.6,
              .seed = 3,
              .flakes = 16,
              .flakeTop = 6,
              .flakeBottomMargin = 12,
              .flakeMin = 2,
              .flakeMax = 3.5,
              .flakeAlpha = 0.18,
              .flakeLine = 0.8});
}

// The chosen and the plain pad share one geometry and differ in the gradient and the paw mark, so
// one can replace the other without the item on it seeming to move.
void itemPad(cairo_t* cr, double w, double h, bool chosen)
{
    Rgb top = chosen ? Rgb::hex(0xffe07a) : Rgb::hex(0xd9efff),
        bottom = chosen ? Rgb::hex(0xf29a1f) : Rgb::hex(0x7fa6e0);
    panel(cr, 2, 2, w - 4, h - 4, 14, top, bottom, 2.5);
    // A translucent dark well inside the panel, with the gradient still showing through.
    roundedRect(cr, 8, 8, w - 16, h - 16, 10);
    cairo_set_source_rgba(cr, 0.1, 0.12, 0.35, 0.25);
    cairo_fill(cr);
    if (chosen) {
        pawPath(cr, w - 11, h - 11, 10);
        setColor(cr, Rgb::hex(0xb35a00, 0.8));
        cairo_fill(cr);
    }
}

// The boards fill the frame down to h - 16, and the rest is left for the icicles. The boss variant
// changes the colours and the joints and adds the plaque and two stars; the rim is cut the same
// way in both.
void ceiling(cairo_t* cr, double w, double h, bool boss)
{
    Rgb top = boss ? Rgb::hex(0x4a2b5e) : Rgb::hex(0x8a5431),
        bottom = boss ? Rgb::hex(0x2c1840) : Rgb::hex(0x5e3419);
    cairo_rectangle(cr, 0, 0, w, h - 16);
    fillVertical(cr, 0, h - 16, top, bottom);
    cairo_new_path(cr);
    // Four lines divide the boards into five equal rows.
    for (int i = 1; i < 5; ++i) { // plank or stone lines
        cairo_move_to(cr, 0, i * (h - 16) / 5);
        cairo_line_to(cr, w, i * (h - 16) / 5);
    }
    setColor(cr, ink::outline.alpha(0.35));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Different seeds, so the two ceilings do not share their joints.
    Rng rng(boss ? 11 : 5);
    // Each row starts its joints at a random x up to 60 and goes on in steps of 70 to 130, so
    // joints in neighbouring rows are staggered.
    for (int r = 0; r < 5; ++r)
        for (double x = rng.range(0, 60); x < w; x += rng.range(70, 130)) {
            cairo_move_to(cr, x, r * (h - 16) / 5);
            cairo_line_to(cr, x, (r + 1) * (h - 16) / 5);
        }
    // Uses the colour and width set for the row lines above, which the first stroke left in place.
    cairo_stroke(cr);
    // icy rim with icicles hanging onto the top row of balls
    cairo_move_to(cr, 0, h - 24);
    cairo_line_to(cr, w, h - 24);
    cairo_line_to(cr, w, h - 10);
    // Goes from right to left, one icicle in every 16: 4 flat, 8 for the tooth, 4 flat. When w is
    // not a multiple of 16 the last one may run past x = 0, where the frame cuts it.
    for (double x = w; x > 0; x -= 16) {
        // A sine of x varies the length between 4 and 10 without using the generator. At x = 16
        // the length is about 6.1; the longest possible tip just reaches h.
        double len = 4 + 6 * std::fabs(std::sin(x * 0.37));
        cairo_line_to(cr, x - 4, h - 10);
        cairo_line_to(cr, x - 8, h - 10 + len);
        cairo_line_to(cr, x - 12, h - 10);
    }
    cairo_line_to(cr, 0, h - 10);
    cairo_close_path(cr);
    fillVertical(cr, h - 24, h, Rgb::hex(0xffffff), boss ? Rgb::hex(0xc9a6ff) : ink::ice);
    strokeKeep(cr, ink::outline, 1.8);
    cairo_new_path(cr);
    if (boss) {
        // plaque behind the hearts (panel-local y 49 from the bottom)
        roundedRect(cr, 196, h - 49 - 22, 136, 44, 14);
        // h - 71 and h - 27 are the plaque's own top and bottom, 22 either side of h - 49.
        fillVertical(cr, h - 71, h - 27, Rgb::hex(0x6d3f8a), Rgb::hex(0x3a1f52));
        strokeKeep(cr, ink::gold, 2.2);
        cairo_new_path(cr);
        for (int s = 0; s < 2; ++s) {
            // Mirrored, 60 in from either side.
            double x = s == 0 ? 60 : w - 60;
            cairo_save(cr);
            cairo_translate(cr, x, h - 60);
            starPath(cr, 0, 0, 16, 7, 8, 0);
            fillStroke(cr, Rgb::hex(0xff5c7a), ink::outline, 1.8);
            cairo_restore(cr);
        }
    }
}

void heart(cairo_t* cr, double w, double h, bool full)
{
    // The size follows h alone, so the frame has to be wide enough for a heart of that height.
    heartPath(cr, w / 2, h / 2 + 1, h * 0.95);
    if (full) {
        fillVertical(cr, 0, h, Rgb::hex(0xff7a8a), Rgb::hex(0xc8102e));
    } else {
        fillVertical(cr, 0, h, Rgb::hex(0x6a6780), Rgb::hex(0x3b3950));
    }
    // The outline is common to both states, so a full heart and an empty one have the same
    // contour.
    strokeKeep(cr, ink::outline, 2);
    cairo_new_path(cr);
    if (full) {
        ellipse(cr, w * 0.33, h * 0.3, 4, 2.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_fill(cr);
    } else {
        // The empty heart gets a zigzag crack down the middle in place of the shine.
        cairo_move_to(cr, w / 2, h * 0.25);
        cairo_line_to(cr, w / 2 - 3, h * 0.45);
        cairo_line_to(cr, w / 2 + 3, h * 0.6);
        cairo_line_to(cr, w / 2 - 1, h * 0.85);
        setColor(cr, ink::outline);
        cairo_set_line_width(cr, 1.6);
        // The crack has round ends and corners because strokeKeep left those settings on the
        // context.
        cairo_stroke(cr);
    }
}

void starShape(cairo_t* cr, double w, bool filled)
{
    double c = w / 2;
    // A five-pointed star reaches farther up than down, so its centre is moved 4 down. With w =
    // 100 it spans about y = 7 to 92.
    starPath(cr, c, c + 4, w * 0.47, w * 0.22, 5);
    if (filled) {
        fillVertical(cr, 4, w, Rgb::hex(0xfff07a), Rgb::hex(0xf39a12));
        strokeKeep(cr, ink::outline, 4);
        cairo_new_path(cr);
        // A paler star of nearly the same proportions inside the first gives the face a raised
        // look.
        starPath(cr, c, c + 4, w * 0.3, w * 0.14, 5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
        cairo_fill(cr);
        ellipse(cr, c - w * 0.1, c - w * 0.12, w * 0.07, w * 0.04);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
    } else {
        // The empty star is a translucent socket, so what lies behind it shows through.
        setColor(cr, Rgb::hex(0x1a1640, 0.55));
        cairo_fill_preserve(cr);
        strokeKeep(cr, Rgb::hex(0xb9b3e8, 0.8), 3.5);
        cairo_new_path(cr);
    }
}

void lockIcon(cairo_t* cr, double w, double h)
{
    cairo_new_path(cr);
    // With y down, pi to 2 pi is the upper half circle. The shackle goes first, so that the body's
    // outline covers its ends.
    cairo_arc(cr, w / 2, h * 0.42, w * 0.28, M_PI, 2 * M_PI);
    inkedLine(cr, Rgb::hex(0xc9ced9), 7, 3.5);
    roundedRect(cr, 2, h * 0.42, w - 4, h * 0.58 - 2, 5); // its outline inside the frame
    fillVertical(cr, h * 0.42, h, Rgb::hex(0xffd95a), ink::goldDark);
    strokeKeep(cr, ink::outline, 2);
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h * 0.66, 3.2, 0, 2 * M_PI);
    // Continues the circle's path with the keyhole's slot, so one stroke draws both.
    cairo_move_to(cr, w / 2, h * 0.66);
    cairo_line_to(cr, w / 2, h * 0.85);
    setColor(cr, ink::outline);
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    // The stroke above drew only the circle's rim and used up the path, so the circle is laid
    // again to fill its middle.
    cairo_arc(cr, w / 2, h * 0.66, 3.2, 0, 2 * M_PI);
    cairo_fill(cr);
}

void checkIcon(cairo_t* cr, double w)
{
    // Leaves room for the outline: half of 2.5 added to w / 2 - 2 ends 0.75 inside the frame.
    cairo_arc(cr, w / 2, w / 2, w / 2 - 2, 0, 2 * M_PI);
    fillVertical(cr, 0, w, Rgb::hex(0x8be86a), Rgb::hex(0x2f9a2a));
    strokeKeep(cr, ink::outline, 2.5);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.27, w * 0.52);
    cairo_line_to(cr, w * 0.44, w * 0.7);
    cairo_line_to(cr, w * 0.75, w * 0.32);
    // The tick gets a dark rim of 1.5 on either side, and its round ends come from the settings
    // strokeKeep left behind.
    inkedLine(cr, ink::white, 7.5, 4.5);
    glossHighlight(cr, w / 2, w / 2, w / 2 - 2, 0.4);
}

// Only the centre follows w. The radius is fixed, and with wings and outline the arrows reach up
// to 26.75 from the centre, so w should be about 54 or more.
void swapArrows(cairo_t* cr, double w)
{
    double c = w / 2, r = 19;
    for (int i = 0; i < 2; ++i) {
        // Each arc sweeps pi - 0.9, about 128 degrees, and the second is the first turned by half
        // a circle. The gaps of about 52 degrees leave room for the arrowheads.
        double a0 = i * M_PI + 0.35, a1 = a0 + M_PI - 0.9;
        // The same path is built twice, first for the wide dark stroke and then for the narrow
        // pale one over it.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_new_path(cr);
            cairo_arc(cr, c, c, r, a0, a1);
            double ex = c + r * std::cos(a1), ey = c + r * std::sin(a1);
            double tx = -std::sin(a1), ty = std::cos(a1); // direction of travel
            double nx = std::cos(a1), ny = std::sin(a1);
            // The tip lies 6 past the end of the arc along its tangent, and the wings start 5
            // outside and 5 inside the arc, which makes an open V.
            cairo_move_to(cr, ex + tx * 6, ey + ty * 6);
            cairo_line_to(cr, ex + nx * 5, ey + ny * 5);
            cairo_move_to(cr, ex + tx * 6, ey + ty * 6);
            cairo_line_to(cr, ex - nx * 5, ey - ny * 5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            if (pass == 0) {
                setColor(cr, ink::outline);
                cairo_set_line_width(cr, 5.5);
            } else {
                setColor(cr, Rgb::hex(0xfff3a8));
                cairo_set_line_width(cr, 2.8);
            }
            cairo_stroke(cr);
        }
    }
}

void deadLine(cairo_t* cr, double w, double h)
{
    cairo_rectangle(cr, 0, h / 2 - 4, w, 8);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, h / 2 - 5, 0, h / 2 + 5);
    // The red is clear at both edges and strongest, at 0.45, along the middle, so the band looks
    // like a glow behind the dashes.
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.2, 0.2, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.2, 0.2, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.2, 0.2, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Dashes of 12 with gaps of 8. Starting at 4 puts half a gap at either end when w is a
    // multiple of 20, so copies laid side by side would continue the pattern.
    for (double x = 4; x < w; x += 20) {
        roundedRect(cr, x, h / 2 - 2.5, 12, 5, 2.5);
        fillStroke(cr, Rgb::hex(0xff4a4a), Rgb::hex(0x7a0d14), 1);
    }
}

void textPicture(cairo_t* cr, double w, double h, const std::string& s, Rgb top, Rgb bottom, double size,
                 Face face = Face::Display)
{
    TextStyle st;
    st.face = face;
    st.size = size;
    st.top = top;
    st.bottom = bottom;
    // The outline grows with the letters: size 54 gives 4.86.
    st.outlineWidth = size * 0.09;
    // The quarter of the size held back makes room for the outline. At size 54 the limit is w -
    // 13.5, so even shrunken text with its outline on both sides ends at least 8.6 narrower than
    // the frame.
    text(cr, s, w / 2, h / 2, st, w - size * 0.25);
}

void fallingCat(cairo_t* cr, double w, double h)
{
    // paws up, tumbling: two little arms over the head
    for (int s = -1; s <= 1; s += 2) {
        // s is -1 for the left arm and 1 for the right. The line is laid twice because
        // cairo_stroke uses up the path.
        cairo_move_to(cr, w / 2 + s * 8, h * 0.55);
        cairo_line_to(cr, w / 2 + s * 17, h * 0.18);
        setColor(cr, ink::outline);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        cairo_move_to(cr, w / 2 + s * 8, h * 0.55);
        cairo_line_to(cr, w / 2 + s * 17, h * 0.18);
        setColor(cr, Rgb::hex(0xffa64d));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_arc(cr, w / 2 + s * 17, h * 0.16, 3.5, 0, 2 * M_PI);
        fillStroke(cr, Rgb::hex(0xfff0e0), ink::outline, 1.2);
    }
    // Drawn last, so that the cat lies over the lower ends of the arms.
    drawSmallCat(cr, w / 2, h * 0.6, w * 0.78);
}

} // namespace

// Gives the registry a painter for each picture of the play screen, together with its file name
// and an atlas name. A painter receives a context and the frame's width and height and draws in
// design points from the top left corner. Painters with more parameters, such as ceiling or heart,
// are wrapped in lambdas that fix the variant.
void registerPlayScreen(Registry& reg)
{
    reg.add("background/bg_game.png", "", background);
    reg.add("background/snow.png", "", [](cairo_t* cr, double w, double h) {
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.45, 1, 1, 1, 0.85);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        // Painting the whole frame is enough: beyond the radius w / 2 the gradient stays at alpha
        // 0, so the corners remain clear.
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    });
    reg.add("background/mask.png", "", [](cairo_t* cr, double, double) {
        cairo_set_source_rgba(cr, 0.03, 0.03, 0.12, 0.62);
        // A flat tint needs no size, so the frame's measures are ignored.
        cairo_paint(cr);
    });
    reg.add("common/ballcount_pad.png", "", [](cairo_t* cr, double w, double h) {
        capsule(cr, 1, 1, w - 2, h - 2, Rgb::hex(0x4a3d9c), Rgb::hex(0x231b5a), 2.2);
        roundedRect(cr, 4, 4, w - 8, h - 8, (h - 8) / 2);
        strokeKeep(cr, ink::gold.alpha(0.9), 1.4);
        cairo_new_path(cr);
    });

    // top bar (batched from the "top" atlas)
    reg.add("top_info_pad.png", "top", topBar);
    reg.add("coin.png", "top", [](cairo_t* cr, double w, double) { coin(cr, w); });
    reg.add("top_cat_pad.png", "top", [](cairo_t* cr, double w, double h) {
        capsule(cr, 1, 2, w - 2, h - 4, Rgb::hex(0x1c1548, 0.85), Rgb::hex(0x2d2470, 0.85), 2);
    });
    reg.add("icon_cat.png", "top", [](cairo_t* cr, double w, double h) {
        // The smaller quotient wins, so the cat fits both ways: a frame of 56 x 54 gives 50 from
        // either side.
        double s = std::min(w / 1.12, h / 1.08); // the whole white rim inside the frame
        drawSmallCat(cr, w / 2, h / 2 + 0.06 * s, s);
    });
    reg.add("slash.png", "top", [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, w - 4, 4); // the round caps of the outline end inside the frame
        cairo_line_to(cr, 4, h - 4);
        setColor(cr, ink::outline);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        // The dark stroke used up the path, so the line is laid again for the white core, leaving
        // 1.5 of outline on each side.
        cairo_move_to(cr, w - 4, 4);
        cairo_line_to(cr, 4, h - 4);
        setColor(cr, ink::white);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    reg.add("top_progress_pad.png", "top", [](cairo_t* cr, double w, double h) {
        capsule(cr, 1, 1, w - 2, h - 2, Rgb::hex(0x140f38), Rgb::hex(0x2d2470), 2);
    });
    reg.add("top_progress_timer.png", "top", [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 4, 4, w - 8, h - 8, (h - 8) / 2);
        fillVertical(cr, 4, h - 4, Rgb::hex(0xfff07a), Rgb::hex(0xff8a1f));
        cairo_new_path(cr);
        // A pale strip across the upper part makes the bar look glassy.
        roundedRect(cr, 8, 6, w - 16, (h - 8) * 0.3, 3);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
        cairo_fill(cr);
    });
    const char* praise[4] = {"Good!", "Great!", "Amazing!", "Awesome!"};
    const unsigned praiseTop[4] = {0xb8ff7a, 0x9fe8ff, 0xf0b0ff, 0xfff27a};
    const unsigned praiseBottom[4] = {0x2fae2a, 0x2b7bff, 0xa037e0, 0xff7a14};
    // The painter copies i and the arrays, so it does not depend on this function's locals once it
    // has returned. For i = 2 it draws "Amazing!" from 0xf0b0ff to 0xa037e0 as txt_good_3.png. The
    // three arrays must stay in the same order.
    for (int i = 0; i < 4; ++i)
        reg.add("txt_good_" + std::to_string(i + 1) + ".png", "top", [=](cairo_t* cr, double w, double h) {
            textPicture(cr, w, h, praise[i], Rgb::hex(praiseTop[i]), Rgb::hex(praiseBottom[i]), 54);
        });
    reg.add("txt_combo.png", "top", [](cairo_t* cr, double w, double h) {
        textPicture(cr, w, h, "Combo", Rgb::hex(0xffe27a), Rgb::hex(0xff5a1f), 46);
    });

    // play-screen pieces (atlas "common1")
    const std::string c1 = "common1";
    reg.add("top_ball_pad.png", c1, [](cairo_t* cr, double w, double h) { ceiling(cr, w, h, false); });
    reg.add("top_ball_pad1.png", c1, [](cairo_t* cr, double w, double h) { ceiling(cr, w, h, true); });
    reg.add("hart1.png", c1, [](cairo_t* cr, double w, double h) { heart(cr, w, h, true); });
    reg.add("hart2.png", c1, [](cairo_t* cr, double w, double h) { heart(cr, w, h, false); });
    reg.add("level_select_top.png", c1, [](cairo_t* cr, double w, double h) {
        // The plate ends at h + 16 - 20 = h - 4, and its outline at h - 2.5. The lowest flake
        // reaches h - 20 + 4.5 = h - 15.5, clear of the rule at h - 10.
        snowyBar(cr, w, h,
                 {.inset = 12,
                  .top = 20,
                  .extraHeight = 16,
                  .radius = 22,
                  .from = Rgb::hex(0x3a2f86),
                  .to = Rgb::hex(0x5b4aa8),
                  .outlineWidth = 3,
                  .ruleFromBottom = 10,
                  .ruleAlpha = 0.9,
                  .ruleWidth = 2,
                  .seed = 9,
                  .flakes = 20,
                  .flakeTop = 10,
                  .flakeBottomMargin = 20,
                  .flakeMin = 2.5,
                  .flakeMax = 4.5,
                  .flakeAlpha = 0.16,
                  .flakeLine = 1});
    });
    reg.add("item_pad.png", c1, [](cairo_t* cr, double w, double h) { itemPad(cr, w, h, false); });
    reg.add("item_pad_select.png", c1, [](cairo_t* cr, double w, double h) { itemPad(cr, w, h, true); });
    reg.add("lock.png", c1, lockIcon);
    reg.add("icon_check.png", c1, [](cairo_t* cr, double w, double) { checkIcon(cr, w); });
    reg.add("arrow1.png", c1, [](cairo_t* cr, double w, double) { swapArrows(cr, w); });
    reg.add("dead_line.png", c1, deadLine);
    reg.add("star.png", c1, [](cairo_t* cr, double w, double) { starShape(cr, w, true); });
    reg.add("star_bg.png", c1, [](cairo_t* cr, double w, double) { starShape(cr, w, false); });
    reg.add("boss_alarm_pad.png", c1, [](cairo_t* cr, double w, double h) {
        // The plate is wider than the frame, so its right end is cut off and the banner seems to
        // run in from the screen's edge.
        roundedRect(cr, 2, 4, w + 30, h - 8, (h - 8) / 2);
        fillVertical(cr, 4, h - 4, Rgb::hex(0xff6a5a), Rgb::hex(0xb0122a));
        strokeKeep(cr, ink::outline, 3);
        cairo_new_path(cr);
        cairo_save(cr);
        roundedRect(cr, 8, 10, w + 30, h - 20, (h - 20) / 2);
        // The clip keeps the stripes within the inner shape, and the restore below lifts it again.
        cairo_clip(cr);
        // Each stripe is 12 wide, 28 from the next, and leans 40 to the right on its way up.
        // Starting at -40 lets the slanted stripes cover the left end too.
        for (double x = -40; x < w + 40; x += 28) { // warning stripes
            cairo_move_to(cr, x, h);
            cairo_line_to(cr, x + 12, h);
            cairo_line_to(cr, x + 12 + 40, 0);
            cairo_line_to(cr, x + 40, 0);
            cairo_close_path(cr);
        }
        cairo_set_source_rgba(cr, 1, 0.9, 0.3, 0.22);
        cairo_fill(cr);
        cairo_restore(cr);
    });
    reg.add("txt_boss_alarm.png", c1, [](cairo_t* cr, double w, double h) {
        textPicture(cr, w, h, "Boss Alert!", Rgb::hex(0xffffff), Rgb::hex(0xffe27a), 34);
    });
    reg.add("cat_falldown.png", c1, fallingCat);
    reg.add("ready_go.png", c1, [](cairo_t* cr, double w, double h) {
        TextStyle st;
        st.face = Face::Display;
        st.size = 50;
        st.top = Rgb::hex(0xffffff);
        st.bottom = Rgb::hex(0x9fd8ff);
        st.outlineWidth = 4.5;
        // text takes the style by value, so st is unchanged here and the second word resets only
        // the size, colours and outline. No maximum width is given, so the words are not shrunk to
        // fit the frame.
        text(cr, "Ready...", w / 2 - 40, h * 0.3, st);
        st.size = 72;
        st.top = Rgb::hex(0xfff07a);
        st.bottom = Rgb::hex(0xff7a14);
        st.outlineWidth = 6;
        text(cr, "Go!", w / 2 + 50, h * 0.68, st);
    });

    reg.add("btn_game_pause.png", "button", [](cairo_t* cr, double w, double h) {
        // The button is a circle as tall as the frame allows, set against the right edge; in a
        // wider frame the space to its left stays empty.
        double c = h / 2;
        cairo_arc(cr, w - c, c, c - 3, 0, 2 * M_PI);
        fillVertical(cr, 0, h, Rgb::hex(0x8fd3ff), Rgb::hex(0x2a62c9));
        strokeKeep(cr, ink::outline, 2.5);
        cairo_new_path(cr);
        for (int s = -1; s <= 1; s += 2) {
            // The bars cover 2 to 8 on either side of the centre, which leaves a gap of 4 between
            // them.
            roundedRect(cr, w - c + s * 5 - 3, c - 9, 6, 18, 2.5);
            fillStroke(cr, ink::white, ink::outline, 1.5);
        }
        glossHighlight(cr, w - c, c, c - 3, 0.5);
    });
}

} // namespace baker
