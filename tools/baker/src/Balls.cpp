// Balls: the seven colour balls (each with its own symbol, so colours never have to be
// told apart by hue alone), the special balls 8-23, the item balls and tools 31-37, the
// aiming dots, the boss and its shield and the small cat that rides in a ball.
#include "Balls.h"

#include "Paint.h"
#include "Registry.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace baker {

// Draws the pictures of balls, held items, aiming dots, the boss and a small cat with cairo, and
// files them by frame name in the registry. The ball and item painters work in a fixed frame of 45
// by 45 points, y down, while the dots, the boss, its shield and the cat badge scale with the
// width they are given. A ball is built in layers, a glossy or glass base, then its motif, then a
// highlight on top, so the order of the calls decides what covers what. The cairo context is the
// only state they share, and its current path outlives a save and restore, which is why the
// painters clear it between shapes. registerBalls ties numbers to painters, and the colour numbers
// 1 to 7 lead back to one palette here.
Rgb ballColor(int colour)
{
    // Indexed by the colour number itself, so slot 0 is not a ball colour but the answer for
    // anything out of range: 3 gives 0x46c043, while 0, 8 and -1 give white.
    static const unsigned hex[8] = {0xffffff, 0xeb3b3b, 0xffc928, 0x46c043,
                                    0x3583ee, 0xa257e0, 0xff8a1f, 0x25c8d6};
    return Rgb::hex(hex[(colour >= 1 && colour <= 7) ? colour : 0]);
}

namespace {

// Doubles as the centre coordinate on both axes, so a frame is 45 points wide and high. The plain
// 45s in crateBall and rainbowItem depend on this value and must change with it.
constexpr double kR = 22.5; // ball radius in points

// The symbol of each colour, white with a soft dark edge, centred on (cx, cy).
void symbol(cairo_t* cr, int colour, double cx, double cy, double s)
{
    // The line join, line width and source set below must not leak into the caller's later
    // strokes.
    cairo_save(cr);
    // cairo_save does not put the current path aside, so an outline left by the caller would be
    // stroked and filled together with the symbol.
    cairo_new_path(cr);
    // The cases only build a path; the painting is shared below. Lengths are fractions of s, so
    // with s = 20 the tree reaches 11 points above the centre, 7.6 below it and 9.6 to each side.
    // A colour without a case leaves the path empty and paints nothing.
    switch (colour) {
    case 1: heartPath(cr, cx, cy + 0.05 * s, s * 0.95); break;
    case 2: starPath(cr, cx, cy + 0.04 * s, 0.55 * s, 0.24 * s, 5); break;
    case 3: // a little pine tree
        cairo_move_to(cr, cx, cy - 0.55 * s);
        cairo_line_to(cr, cx + 0.48 * s, cy + 0.38 * s);
        cairo_line_to(cr, cx - 0.48 * s, cy + 0.38 * s);
        cairo_close_path(cr);
        break;
    case 4: // diamond
        cairo_move_to(cr, cx, cy - 0.55 * s);
        cairo_line_to(cr, cx + 0.42 * s, cy);
        cairo_line_to(cr, cx, cy + 0.55 * s);
        cairo_line_to(cr, cx - 0.42 * s, cy);
        cairo_close_path(cr);
        break;
    case 5: // crescent moon
        cairo_new_sub_path(cr);
        // The outer edge runs from about 21 to 339 degrees the long way round by the left, which
        // leaves the opening on the right.
        cairo_arc(cr, cx, cy, 0.48 * s, 0.5 * M_PI - 1.2, 1.5 * M_PI + 1.2);
        // The inner edge goes back in the opposite direction on a smaller circle shifted right and
        // slightly up. cairo joins the two arcs with a straight line, and closing the path adds
        // the other one, so the crescent is the band between them.
        cairo_arc_negative(cr, cx + 0.22 * s, cy - 0.08 * s, 0.38 * s, 1.5 * M_PI + 0.9, 0.5 * M_PI - 0.9);
        cairo_close_path(cr);
        break;
    case 6: pawPath(cr, cx, cy, s * 0.95); break;
    case 7: break;
    }
    if (colour == 7) {
        // The snowflake is painted by its own helper and not through the path, so the dark edge is
        // made by a heavier dark copy under the white one.
        snowflake(cr, cx, cy, 0.5 * s, ballColor(7).darker(0.45).alpha(0.7), 0.22 * s);
        snowflake(cr, cx, cy, 0.5 * s, Rgb{1, 1, 1, 0.95}, 0.12 * s);
    } else {
        // With cairo's default mitre join the dark edge would shoot out in spikes at the tips of
        // the star and the tree.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, ballColor(colour).darker(0.45).alpha(0.7));
        cairo_set_line_width(cr, 0.12 * s);
        // Stroking comes before filling: the white fill then hides the inner half of the edge, and
        // 0.06 s of it stays visible outside the shape, 1.2 points at s = 20. The path has to be
        // preserved for that fill.
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void colourBall(cairo_t* cr, int colour)
{
    // A radius of 22 leaves half a point free on each side of the frame for the softened edge.
    glossyBall(cr, kR, kR, kR - 0.5, ballColor(colour));
    symbol(cr, colour, kR, kR + 2.5, 20);
    // the highlight again, faintly, over the symbol so it looks under the glass
    glossHighlight(cr, kR, kR, kR - 0.5, 0.35);
}

void glassBall(cairo_t* cr, const Rgb& tint)
{
    // The gradient starts from a small circle up and to the left of the centre, which puts the
    // bright spot there. Opacity falls from 0.55 to 0.35 and climbs to 0.75 at the rim, so the
    // background shows through best between the middle and the edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(kR - 6, kR - 7, 2, kR, kR, kR);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.7, tint.r, tint.g, tint.b, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, tint.r * 0.6, tint.g * 0.6, tint.b * 0.7, 0.75);
    cairo_arc(cr, kR, kR, kR - 1.5, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // Setting the pattern as source gave the context its own reference, so this gives up only the
    // one held here.
    cairo_pattern_destroy(p);
    strokeKeep(cr, ink::outline.alpha(0.85), 2);
    // cairo_arc draws a line from the current point to its start, so without a fresh path the
    // inner reflection would be tied to the ball's outline.
    cairo_new_path(cr);
    // Angles grow clockwise on screen because y runs down, so 27 to 153 degrees is the lower part
    // of the circle.
    cairo_arc(cr, kR, kR, kR - 4, 0.15 * M_PI, 0.85 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void waterBall(cairo_t* cr, int colour)
{
    // The glass has to come first, since it is translucent and would tint the drop if it were
    // painted later.
    glassBall(cr, Rgb::hex(0x9fdcff));
    // the colour drop, with the colour's symbol so it can be told apart
    Rgb c = ballColor(colour);
    cairo_new_path(cr);
    dropPath(cr, kR, kR + 1, 27);
    cairo_pattern_t* p = cairo_pattern_create_radial(kR - 4, kR - 2, 1, kR, kR + 4, 16);
    // Light at the upper left and dark at the rim, both derived from the one ball colour, so a
    // change in the palette carries over to the drop.
    Rgb l = c.lighter(0.5), d = c.darker(0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    strokeKeep(cr, ink::outline, 1.6);
    cairo_new_path(cr);
    // Size 11 instead of the 20 used on the plain colour ball, because the symbol has to fit in
    // the belly of the drop.
    symbol(cr, colour, kR, kR + 5, 11);
    ellipse(cr, kR - 4, kR - 2, 2.2, 3.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
    // The highlight goes over the drop and the symbol so that they appear to be inside the glass.
    glossHighlight(cr, kR, kR, kR - 1.5, 0.7);
}

void clearWaterBall(cairo_t* cr)
{
    glassBall(cr, Rgb::hex(0xd8f3ff));
    cairo_new_path(cr);
    // The same drop as in waterBall, at the same place and size, but half transparent white and
    // without a symbol.
    dropPath(cr, kR, kR + 1, 27);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill_preserve(cr);
    strokeKeep(cr, Rgb::hex(0x3a8fc8), 2.2);
    cairo_new_path(cr);
    // tiny rainbow sparkle: it takes any colour
    for (int i = 0; i < 3; ++i) {
        // The sparkles stand at x = 15.5, 22.5 and 29.5, and the middle one is 4 points higher
        // than its neighbours.
        starPath(cr, kR - 7 + i * 7, kR + 7 - (i == 1 ? 4 : 0), 3.2, 1.2, 4, 0);
        // Takes colours 1, 3 and 5 of the palette.
        setColor(cr, ballColor(1 + i * 2));
        cairo_fill(cr);
    }
    glossHighlight(cr, kR, kR, kR - 1.5, 0.8);
}

void hexBall(cairo_t* cr)
{
    glossyBall(cr, kR, kR, kR - 0.5, Rgb::hex(0x9aa3b8));
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
        // Starting at 30 degrees puts one corner straight up and one straight down. The first
        // cairo_line_to acts as a move, because the path has just been cleared.
        double a = M_PI / 6 + i * M_PI / 3;
        cairo_line_to(cr, kR + 11 * std::cos(a), kR + 1.5 + 11 * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill_preserve(cr);
    strokeKeep(cr, Rgb::hex(0x4b5068), 1.6);
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) { // the six colours it may turn into
        // These must be the same angles, radius and centre as for the hexagon above, so that the
        // dots sit on its corners. Colour 1 lands on the lower right corner, near (32, 29.5), and
        // 2 to 6 follow clockwise; colour 7 has no dot.
        double a = M_PI / 6 + i * M_PI / 3;
        cairo_arc(cr, kR + 11 * std::cos(a), kR + 1.5 + 11 * std::sin(a), 2.6, 0, 2 * M_PI);
        setColor(cr, ballColor(i + 1));
        cairo_fill_preserve(cr);
        strokeKeep(cr, ink::outline, 0.8);
        // Each dot needs a path of its own, or the next arc would be linked to this one by a line.
        cairo_new_path(cr);
    }
    cairo_arc(cr, kR, kR + 1.5, 3, 0, 2 * M_PI);
    setColor(cr, Rgb::hex(0x4b5068));
    cairo_fill(cr);
    glossHighlight(cr, kR, kR, kR - 0.5, 0.4);
}

void coinBall(cairo_t* cr)
{
    glossyBall(cr, kR, kR, kR - 0.5, ink::gold);
    cairo_arc(cr, kR, kR + 1, 14, 0, 2 * M_PI);
    strokeKeep(cr, ink::goldDark, 2.2);
    cairo_new_path(cr);
    pawPath(cr, kR, kR + 1.5, 17);
    setColor(cr, ink::goldDark);
    cairo_fill(cr);
    // The same paw again in a light tone, 0.8 points up and to the left, which leaves a dark
    // sliver of the first one at the lower right and makes the paw look raised.
    pawPath(cr, kR - 0.8, kR + 0.7, 17);
    setColor(cr, Rgb::hex(0xfff0a0));
    cairo_fill(cr);
    glossHighlight(cr, kR, kR, kR - 0.5, 0.6);
}

void brokenBall(cairo_t* cr)
{
    glossyBall(cr, kR, kR, kR - 0.5, Rgb::hex(0x8d8073));
    // Pointed corners suit the zigzag of the cracks.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    const double crack1[][2] = {{22, 3}, {19, 12}, {25, 18}, {18, 26}, {23, 33}, {20, 42}};
    // The side cracks branch off the main one: this one starts at its third point, (25, 18), and
    // the next at its fourth, (18, 26). If those points move, the branches must move along.
    const double crack2[][2] = {{25, 18}, {33, 21}, {38, 17}};
    const double crack3[][2] = {{18, 26}, {10, 28}, {5, 25}};
    for (auto* c : {&crack1[0], &crack2[0], &crack3[0]}) (void)c;
    auto line = [&](const double(*pts)[2], int n) {
        cairo_new_path(cr);
        for (int i = 0; i < n; ++i) cairo_line_to(cr, pts[i][0], pts[i][1]);
        setColor(cr, Rgb::hex(0x2b1d2e));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke_preserve(cr);
        cairo_translate(cr, 0.8, 0.8);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        cairo_translate(cr, -0.8, -0.8);
    };
    // The lengths are written by hand, because the lambda receives only a pointer to the points.
    // They must match the arrays, as a larger number would read past the end.
    line(crack1, 6);
    line(crack2, 3);
    line(crack3, 3);
    glossHighlight(cr, kR, kR, kR - 0.5, 0.45);
}

void lightningBall(cairo_t* cr)
{
    glossyBall(cr, kR, kR, kR - 0.5, Rgb::hex(0x3b3fb8));
    cairo_new_path(cr);
    boltPath(cr, kR, kR + 1, 30);
    setColor(cr, Rgb::hex(0xffe14a));
    // The fill keeps the path so that the outline can follow the same bolt and lie on top of its
    // edge.
    cairo_fill_preserve(cr);
    strokeKeep(cr, ink::outline, 1.6);
    cairo_new_path(cr);
    glossHighlight(cr, kR, kR, kR - 0.5, 0.45);
}

void bomb(cairo_t* cr, const Rgb& body, const Rgb& spark)
{
    // The body is smaller than a ball and shifted down and left to make room for the fuse. It
    // spans 4 to 39 across and 8 to 43 down, and the spark around (38.5, 5.5) with radius 5 still
    // ends at 43.5 on the right and 0.5 at the top.
    double cx = kR - 1, cy = kR + 3, r = 17.5;
    // fuse
    cairo_new_path(cr);
    // The fuse starts at (30.5, 12.5), about 15.8 points from the centre and so inside the radius
    // of 17.5. It is drawn before the body, which hides that end.
    cairo_move_to(cr, cx + 9, cy - 13);
    cairo_curve_to(cr, cx + 12, cy - 19, cx + 16, cy - 17, cx + 17, cy - 20);
    inkedLine(cr, Rgb::hex(0xd8b27a), 3.5, 1.8);
    glossyBall(cr, cx, cy, r, body, 2);
    // cap of the fuse
    cairo_save(cr);
    cairo_translate(cr, cx + 9.5, cy - 13.5);
    cairo_rotate(cr, 0.75);
    roundedRect(cr, -4.5, -3, 9, 6, 1.5);
    // Points are transformed when they are added to the path, so the cap stays tilted after the
    // restore, while the fill and the outline are done in upright coordinates.
    cairo_restore(cr);
    fillStroke(cr, Rgb::hex(0x7c8594), ink::outline, 1.4);
    starPath(cr, cx + 17, cy - 20, 5, 2, 6, 0); // the spark, inside the frame
    fillStroke(cr, spark, ink::outline.alpha(0.0), 0);
    starPath(cr, cx + 17, cy - 20, 2.4, 0.9, 6, 30);
    fillStroke(cr, ink::white, ink::white, 0);
}

void stoneBall(cairo_t* cr)
{
    glossyBall(cr, kR, kR, kR - 0.5, Rgb::hex(0x7d7f86));
    // A constant seed, so the spots do not wander from one bake to the next.
    Rng rng(21);
    for (int i = 0; i < 7; ++i) {
        // The spots are spread round a point 3 below the ball's centre. The farthest can reach 3 +
        // 15 + 4 = 22 points from the centre, which is the ball's radius, so none spills over
        // without any clipping.
        double a = rng.range(0, 2 * M_PI), d = rng.range(4, 15);
        ellipse(cr, kR + d * std::cos(a), kR + 3 + d * std::sin(a), rng.range(2, 4), rng.range(1.5, 3));
        cairo_set_source_rgba(cr, 0.25, 0.25, 0.3, 0.5);
        cairo_fill(cr);
    }
    glossHighlight(cr, kR, kR, kR - 0.5, 0.3);
}

void iceBall(cairo_t* cr)
{
    glossyBall(cr, kR, kR, kR - 0.5, Rgb::hex(0x9fe3f5));
    cairo_set_line_width(cr, 1.4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    // Each row is one edge, from (x, y) to (x, y). The edges share corners, (22, 8) for instance
    // being in three of them, so a corner has to be moved in every row that names it.
    const double facets[][4] = {{8, 16, 22, 8},   {22, 8, 37, 17},  {8, 16, 16, 34}, {22, 8, 24, 24},
                                {24, 24, 16, 34}, {24, 24, 37, 17}, {24, 24, 33, 35}};
    for (auto& f : facets) {
        cairo_move_to(cr, f[0], f[1]);
        cairo_line_to(cr, f[2], f[3]);
    }
    // One stroke for all the edges: stroked one by one, the translucent white would add up to
    // brighter spots where they meet.
    cairo_stroke(cr);
    snowflake(cr, 31, 31, 5, Rgb{1, 1, 1, 0.9}, 1.2);
    glossHighlight(cr, kR, kR, kR - 0.5, 0.8);
}

void crateBall(cairo_t* cr)
{
    glossyBall(cr, kR, kR, kR - 0.5, ink::wood);
    cairo_save(cr);
    cairo_arc(cr, kR, kR, kR - 2, 0, 2 * M_PI);
    // The grain and the band are drawn across the whole 45 points and rely on this clip to end at
    // the round edge. Clipping also uses up the circle's path.
    cairo_clip(cr);
    for (int i = -2; i <= 2; ++i) { // wood grain
        // The grain lines start at y = 8.5, 16.5, 24.5, 32.5 and 40.5; the middle one disappears
        // under the iron band, which covers 18.5 to 26.5.
        cairo_move_to(cr, 0, kR + i * 8 + 2);
        cairo_curve_to(cr, 15, kR + i * 8 - 1, 30, kR + i * 8 + 4, 45, kR + i * 8 + 1);
    }
    setColor(cr, ink::woodDark.alpha(0.55));
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    // iron bands
    cairo_rectangle(cr, 0, kR - 4, 45, 8);
    fillStroke(cr, Rgb::hex(0x6f7787), ink::outline, 1.4);
    for (double x : {9.0, 22.5, 36.0}) {
        cairo_arc(cr, x, kR, 1.8, 0, 2 * M_PI);
        fillStroke(cr, Rgb::hex(0xd5dbe6), ink::outline, 0.8);
    }
    // Lifts the clip before the rim is drawn, which would otherwise lose the part of its stroke
    // that lies outside the clip circle.
    cairo_restore(cr);
    cairo_arc(cr, kR, kR, kR - 1.5, 0, 2 * M_PI);
    strokeKeep(cr, ink::outline, 2);
    cairo_new_path(cr);
    glossHighlight(cr, kR, kR, kR - 0.5, 0.4);
}

// ---- items 31-37 ----
void guideItem(cairo_t* cr)
{
    glossyBall(cr, kR, kR, kR - 0.5, Rgb::hex(0x5bc8ff));
    // a dotted arc with a target: shows the aim line
    for (int i = 0; i < 5; ++i) {
        double t = i / 4.0;
        // The dots go from (10, 36) to (32, 12). The last term is zero at both ends and largest in
        // the middle, where it lifts the dot by 2.5 points to y = 21.5.
        double x = 10 + t * 22, y = 36 - t * 24 + 10 * t * (1 - t) * -1;
        cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
        fillStroke(cr, ink::white, ink::outline, 0.8);
    }
    // The target is drawn after the dots and almost on the last of them, so the aim line seems to
    // end in it.
    cairo_arc(cr, 33, 12, 6, 0, 2 * M_PI);
    strokeKeep(cr, ink::red, 2.4);
    cairo_new_path(cr);
    cairo_arc(cr, 33, 12, 2, 0, 2 * M_PI);
    setColor(cr, ink::red);
    cairo_fill(cr);
    glossHighlight(cr, kR, kR, kR - 0.5, 0.35);
}

void hammerItem(cairo_t* cr)
{
    // handle from the lower right up to the head at the upper left (the cursor's anchor is
    // its lower right corner, so the head strikes just above the finger)
    cairo_save(cr);
    cairo_translate(cr, 20, 18);
    // Turns the local downward axis to the lower right. The handle's end at local y = 28 comes out
    // near (39.8, 37.8), still inside the frame.
    cairo_rotate(cr, -M_PI / 4);
    roundedRect(cr, -3, 2, 6, 26, 3);
    fillVertical(cr, 0, 28, Rgb::hex(0xe0a060), ink::woodDark);
    strokeKeep(cr, ink::outline, 1.8);
    cairo_new_path(cr);
    // The head reaches down to local y = 5 and the handle starts at 2, so drawing the head second
    // hides the joint.
    roundedRect(cr, -14, -9, 28, 14, 4);
    fillVertical(cr, -9, 5, Rgb::hex(0xff7f5a), Rgb::hex(0xb8322a));
    strokeKeep(cr, ink::outline, 2);
    cairo_new_path(cr);
    roundedRect(cr, -14, -9, 5, 14, 2);
    roundedRect(cr, 9, -9, 5, 14, 2);
    fillStroke(cr, Rgb::hex(0xd9dde6), ink::outline, 1.5);
    roundedRect(cr, -8, -7, 14, 3, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
    cairo_restore(cr);
}

void bombItem(cairo_t* cr) { bomb(cr, Rgb::hex(0xd9413a), Rgb::hex(0xffd23a)); }

void brushItem(cairo_t* cr)
{
    // bristles point up-left at the finger (the cursor sits below and right of the touch,
    // anchor (0.7, 0.3)), the handle runs down to the lower right
    cairo_save(cr);
    cairo_translate(cr, 22, 22);
    // After 135 degrees the local positive y axis points to the upper left: the bristle tip at 14
    // lands near (12, 12) and the handle's end at -27 near (41, 41).
    cairo_rotate(cr, 3 * M_PI / 4);
    roundedRect(cr, -3.5, -27, 7, 21, 3.5);
    fillVertical(cr, -27, -6, Rgb::hex(0x2a62c9), Rgb::hex(0x6ec1ff));
    strokeKeep(cr, ink::outline, 1.8);
    cairo_new_path(cr);
    // The metal sleeve covers -8 to -2. It hides the handle's end at -6 and meets the bristles,
    // which start at -2.
    cairo_rectangle(cr, -5.5, -8, 11, 6);
    fillStroke(cr, Rgb::hex(0xd9dde6), ink::outline, 1.5);
    cairo_move_to(cr, -6, -2);
    cairo_curve_to(cr, -7, 6, -3, 12, 0, 14);
    cairo_curve_to(cr, 3, 12, 7, 6, 6, -2);
    cairo_close_path(cr);
    fillVertical(cr, -2, 14, Rgb::hex(0xffd27a), Rgb::hex(0xff4f8b));
    strokeKeep(cr, ink::outline, 1.8);
    cairo_new_path(cr);
    cairo_restore(cr);
    // paint drops in three colours
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 30 + i * 5, 9 + (i == 1 ? 3 : 0), 2.4, 0, 2 * M_PI);
        fillStroke(cr, ballColor(i * 2 + 1), ink::outline, 0.8);
    }
}

void rainbowItem(cairo_t* cr)
{
    cairo_save(cr);
    cairo_arc(cr, kR, kR, kR - 1.5, 0, 2 * M_PI);
    cairo_clip(cr);
    // Colour numbers are not in spectral order; this list sorts them as red, orange, yellow,
    // green, cyan, blue, purple.
    const int order[7] = {1, 6, 2, 3, 7, 4, 5};
    for (int i = 0; i < 7; ++i) {
        // Each stripe is half a point too tall, so that no light seam shows at the boundary; the
        // next stripe paints over the excess.
        cairo_rectangle(cr, 0, i * 45.0 / 7, 45, 45.0 / 7 + 0.5);
        setColor(cr, ballColor(order[i]));
        cairo_fill(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(kR - 6, kR - 7, 2, kR, kR, kR);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.1, 0.35);
    cairo_set_source(cr, p);
    // Paints the sheen over the whole clipped disc: light at the upper left, fully clear at 0.6 of
    // the way, dark towards the rim to give the flat stripes a round look.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    cairo_arc(cr, kR, kR, kR - 1.5, 0, 2 * M_PI);
    strokeKeep(cr, ink::outline, 2);
    cairo_new_path(cr);
    starPath(cr, kR, kR + 2, 9, 4, 5);
    fillStroke(cr, ink::white, ink::outline, 1.5);
    glossHighlight(cr, kR, kR, kR - 1, 0.8);
}

void removeColourItem(cairo_t* cr)
{
    // a magic wand whose star sits on the finger (the cursor is centred on the touch)
    cairo_save(cr);
    cairo_translate(cr, kR, kR);
    cairo_rotate(cr, -M_PI / 4);
    roundedRect(cr, -3, 4, 6, 22, 3);
    fillVertical(cr, 4, 26, Rgb::hex(0x7a5cff), Rgb::hex(0x3b2a8f));
    strokeKeep(cr, ink::outline, 1.6);
    cairo_new_path(cr);
    cairo_restore(cr);
    cairo_arc(cr, kR, kR, 14, 0, 2 * M_PI);
    // The glow fades to nothing at radius 14, the same radius as the arc it fills, so no edge can
    // be seen.
    cairo_pattern_t* p = cairo_pattern_create_radial(kR, kR, 2, kR, kR, 14);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.7, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.4, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The star's inner radius of 4.8 is larger than the 4 points at which the wand begins, so the
    // star hides the wand's upper end.
    starPath(cr, kR, kR, 11, 4.8, 5);
    fillVertical(cr, kR - 11, kR + 11, Rgb::hex(0xfff6a8), ink::gold);
    strokeKeep(cr, ink::outline, 1.8);
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
        starPath(cr, 8 + i * 14, 7 + (i % 2) * 4, 2.8, 1.1, 4, 0);
        setColor(cr, ink::white);
        cairo_fill(cr);
    }
}

void piercingItem(cairo_t* cr)
{
    glossyBall(cr, kR, kR, kR - 0.5, Rgb::hex(0xc0c8d6));
    cairo_new_path(cr);
    // An arrow pointing up, with its tip at y = 7, a head 22 wide down to y = 21 and a shaft 9
    // wide down to y = 37.
    cairo_move_to(cr, kR, 7);
    cairo_line_to(cr, kR + 11, 21);
    cairo_line_to(cr, kR + 4.5, 21);
    cairo_line_to(cr, kR + 4.5, 37);
    cairo_line_to(cr, kR - 4.5, 37);
    cairo_line_to(cr, kR - 4.5, 21);
    cairo_line_to(cr, kR - 11, 21);
    cairo_close_path(cr);
    fillVertical(cr, 7, 37, Rgb::hex(0xff9d3d), Rgb::hex(0xe0361f));
    strokeKeep(cr, ink::outline, 1.8);
    cairo_new_path(cr);
    for (int i = -1; i <= 1; i += 2) { // speed lines
        cairo_move_to(cr, kR + i * 12, 27);
        cairo_line_to(cr, kR + i * 12, 38);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    glossHighlight(cr, kR, kR, kR - 0.5, 0.4);
}

// ---- the boss: a grumpy snow yeti ----
void yetiFace(cairo_t* cr, double cx, double cy, double r)
{
    // fur: a wavy round body
    cairo_new_path(cr);
    // The 48 steps and the 12 waves belong together: four steps per wave sample the radius at r,
    // 0.93 r, 0.86 r and 0.93 r, which gives twelve pointed tufts. Other numbers change the look
    // of the fur or lose tufts.
    for (int i = 0; i <= 48; ++i) {
        double a = i * 2 * M_PI / 48;
        double rr = r * (0.93 + 0.07 * std::cos(a * 12));
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 0.3 * r, cy - 0.4 * r, 0.1 * r, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.7, 0.80, 0.87, 0.98);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.64, 0.86);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // Line widths are fractions of r like the shapes, so the face keeps its look at both sizes
    // registered below.
    strokeKeep(cr, ink::outline, r * 0.06);
    cairo_new_path(cr);
    // horns
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx + s * 0.45 * r, cy - 0.7 * r);
        cairo_curve_to(cr, cx + s * 0.6 * r, cy - 1.0 * r, cx + s * 0.85 * r, cy - 1.0 * r, cx + s * 0.92 * r,
                       cy - 0.92 * r);
        cairo_curve_to(cr, cx + s * 0.8 * r, cy - 0.8 * r, cx + s * 0.75 * r, cy - 0.6 * r, cx + s * 0.7 * r,
                       cy - 0.5 * r);
        cairo_close_path(cr);
        fillStroke(cr, Rgb::hex(0xffe2a8), ink::outline, r * 0.05);
    }
    // face patch
    ellipse(cr, cx, cy + 0.12 * r, 0.62 * r, 0.55 * r);
    fillVertical(cr, cy - 0.45 * r, cy + 0.7 * r, Rgb::hex(0x8fa6e6), Rgb::hex(0x5b6fbf));
    strokeKeep(cr, ink::outline, r * 0.04);
    cairo_new_path(cr);
    // angry brows and eyes
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, cx + s * 0.24 * r, cy - 0.05 * r, 0.14 * r, 0.16 * r);
        fillStroke(cr, ink::white, ink::outline, r * 0.03);
        // The pupil sits at 0.2 r from the middle line while the eye is centred at 0.24 r, so both
        // eyes look slightly inwards.
        cairo_arc(cr, cx + s * 0.2 * r, cy - 0.01 * r, 0.07 * r, 0, 2 * M_PI);
        setColor(cr, ink::outline);
        cairo_fill(cr);
        // The brow starts high on the outside and ends lower near the nose, which makes the frown.
        cairo_move_to(cr, cx + s * 0.42 * r, cy - 0.3 * r);
        cairo_line_to(cr, cx + s * 0.08 * r, cy - 0.16 * r);
        setColor(cr, ink::outline);
        cairo_set_line_width(cr, r * 0.08);
        cairo_stroke(cr);
    }
    // toothy grin
    cairo_move_to(cr, cx - 0.36 * r, cy + 0.3 * r);
    cairo_curve_to(cr, cx - 0.2 * r, cy + 0.58 * r, cx + 0.2 * r, cy + 0.58 * r, cx + 0.36 * r, cy + 0.3 * r);
    cairo_close_path(cr);
    fillStroke(cr, Rgb::hex(0x5a1e3a), ink::outline, r * 0.04);
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx + s * 0.22 * r, cy + 0.34 * r);
        cairo_line_to(cr, cx + s * 0.13 * r, cy + 0.48 * r);
        cairo_line_to(cr, cx + s * 0.06 * r, cy + 0.36 * r);
        cairo_close_path(cr);
        fillStroke(cr, ink::white, ink::outline, r * 0.02);
    }
}

void bossCover(cairo_t* cr, double w)
{
    // The two points of margin leave room for the outer half of the 2.5 wide rim.
    double c = w / 2, r = w / 2 - 2;
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, r * 0.5, c, c, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.6, 0.9, 1, 0.08);
    cairo_pattern_add_color_stop_rgba(p, 0.85, 0.5, 0.85, 1, 0.3);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.8, 0.97, 1, 0.75);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    strokeKeep(cr, Rgb::hex(0x2f7fc2, 0.9), 2.5);
    cairo_new_path(cr);
    // honeycomb shimmer
    cairo_save(cr);
    cairo_arc(cr, c, c, r - 2, 0, 2 * M_PI);
    cairo_clip(cr);
    double s = 10;
    // Centres are 17.32 apart along a row and 15 between rows, and odd rows are shifted by half a
    // cell. For row -1 the remainder is -1, so it shifts left instead of right, which still fits
    // the pattern. The centres reach only to about x = 104 and y = 120, so a much larger shield
    // needs more rows and columns.
    for (int row = -1; row < 9; ++row)
        for (int col = -1; col < 7; ++col) {
            double hx = col * s * 1.732 + (row % 2) * s * 0.866, hy = row * s * 1.5;
            cairo_new_sub_path(cr);
            for (int i = 0; i < 6; ++i) {
                double a = M_PI / 6 + i * M_PI / 3;
                cairo_line_to(cr, hx + s * std::cos(a), hy + s * std::sin(a));
            }
            cairo_close_path(cr);
        }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_set_line_width(cr, 1.2);
    // All cells are stroked at once, because neighbours share edges and separate translucent
    // strokes would make those edges brighter.
    cairo_stroke(cr);
    cairo_restore(cr);
    glossHighlight(cr, c, c, r, 0.6);
}

} // namespace

void drawSmallCat(cairo_t* cr, double cx, double cy, double s)
{
    // ginger kitten face with a white outline so it reads on any ball; with that outline it
    // spans 1.08 s across and 1.04 s from the ear tips (0.58 s above cy) to the chin
    Rgb fur = Rgb::hex(0xffa64d);
    // Both passes build the same outline. The first strokes it 0.16 s wide in white, the second
    // paints fur and a 0.06 s dark line on top, so a white rim of 0.05 s remains outside the dark
    // line.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx + side * 0.42 * s, cy - 0.1 * s);
            cairo_line_to(cr, cx + side * 0.44 * s, cy - 0.5 * s);
            cairo_line_to(cr, cx + side * 0.12 * s, cy - 0.3 * s);
            cairo_close_path(cr);
        }
        ellipse(cr, cx, cy + 0.02 * s, 0.46 * s, 0.36 * s);
        if (pass == 0) {
            setColor(cr, ink::white);
            cairo_set_line_width(cr, 0.16 * s);
            cairo_stroke(cr);
        } else {
            fillVertical(cr, cy - 0.5 * s, cy + 0.4 * s, fur.lighter(0.25), fur.darker(0.1));
            strokeKeep(cr, ink::outline, 0.06 * s);
            cairo_new_path(cr);
        }
    }
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, cx + side * 0.17 * s, cy, 0.07 * s, 0.09 * s);
        setColor(cr, ink::outline);
        cairo_fill(cr);
        // The shift of -0.02 s is not multiplied by side, so the glint lies on the same side in
        // both eyes instead of being mirrored.
        cairo_arc(cr, cx + side * 0.17 * s - 0.02 * s, cy - 0.03 * s, 0.025 * s, 0, 2 * M_PI);
        setColor(cr, ink::white);
        cairo_fill(cr);
    }
    ellipse(cr, cx, cy + 0.12 * s, 0.05 * s, 0.035 * s);
    setColor(cr, Rgb::hex(0xff6f91));
    cairo_fill(cr);
    cairo_move_to(cr, cx - 0.1 * s, cy + 0.18 * s);
    cairo_curve_to(cr, cx - 0.05 * s, cy + 0.24 * s, cx, cy + 0.2 * s, cx, cy + 0.15 * s);
    cairo_curve_to(cr, cx, cy + 0.2 * s, cx + 0.05 * s, cy + 0.24 * s, cx + 0.1 * s, cy + 0.18 * s);
    setColor(cr, ink::outline);
    cairo_set_line_width(cr, 0.035 * s);
    cairo_stroke(cr);
}

void registerBalls(Registry& reg)
{
    const std::string atlas = "bubble";
    // The code is part of the frame name, so code 12 is "bubble_12.png". The numbers below
    // therefore have to stay with their pictures.
    auto name = [](int code) { return "bubble_" + std::to_string(code) + ".png"; };
    // The lambdas may run after the loop has moved on, so each one captures its own copy of the
    // colour.
    for (int c = 1; c <= 7; ++c)
        reg.add(name(c), atlas, [c](cairo_t* cr, double, double) { colourBall(cr, c); });
    // Codes 8 to 14 are the water balls of colours 1 to 7: code 8 carries colour 1 and code 14
    // colour 7.
    for (int c = 8; c <= 14; ++c)
        reg.add(name(c), atlas, [c](cairo_t* cr, double, double) { waterBall(cr, c - 7); });
    reg.add(name(15), atlas, [](cairo_t* cr, double, double) { hexBall(cr); });
    reg.add(name(16), atlas, [](cairo_t* cr, double, double) { coinBall(cr); });
    reg.add(name(17), atlas, [](cairo_t* cr, double, double) { brokenBall(cr); });
    reg.add(name(18), atlas, [](cairo_t* cr, double, double) { lightningBall(cr); });
    reg.add(name(19), atlas, [](cairo_t* cr, double, double) { clearWaterBall(cr); });
    reg.add(name(20), atlas,
            [](cairo_t* cr, double, double) { bomb(cr, Rgb::hex(0x3a3a4a), Rgb::hex(0xffb13a)); });
    reg.add(name(21), atlas, [](cairo_t* cr, double, double) { stoneBall(cr); });
    reg.add(name(22), atlas, [](cairo_t* cr, double, double) { iceBall(cr); });
    reg.add(name(23), atlas, [](cairo_t* cr, double, double) { crateBall(cr); });
    reg.add(name(31), atlas, [](cairo_t* cr, double, double) { guideItem(cr); });
    reg.add(name(32), atlas, [](cairo_t* cr, double, double) { hammerItem(cr); });
    reg.add(name(33), atlas, [](cairo_t* cr, double, double) { bombItem(cr); });
    reg.add(name(34), atlas, [](cairo_t* cr, double, double) { brushItem(cr); });
    reg.add(name(35), atlas, [](cairo_t* cr, double, double) { rainbowItem(cr); });
    reg.add(name(36), atlas, [](cairo_t* cr, double, double) { removeColourItem(cr); });
    reg.add(name(37), atlas, [](cairo_t* cr, double, double) { piercingItem(cr); });

    for (int c = 1; c <= 7; ++c)
        reg.add("hint" + std::to_string(c) + ".png", atlas, [c](cairo_t* cr, double w, double) {
            // a white rim keeps the dark colours (blue, purple) visible on the night sky
            cairo_arc(cr, w / 2, w / 2, w / 2 - 0.6, 0, 2 * M_PI);
            // The white disc has radius w/2 - 0.6 and the ball on it w/2 - 2.2, which leaves a rim
            // of 1.6 points.
            cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
            cairo_fill(cr);
            glossyBall(cr, w / 2, w / 2, w / 2 - 2.2, ballColor(c), 0.8);
        });

    // The centre is 5 points low, so in a square frame the fur ends at 0.92 w + 5. It fits only
    // when w is greater than 62.5, with a little more needed for the outline.
    reg.add("boss.png", atlas,
            [](cairo_t* cr, double w, double) { yetiFace(cr, w / 2, w / 2 + 5, w * 0.42); });
    reg.add("boss_cover.png", atlas, [](cairo_t* cr, double w, double) { bossCover(cr, w); });
    reg.add("cat_small.png", atlas, [](cairo_t* cr, double w, double h) {
        // A badge low on the right of the ball (the frame covers the ball), so the ball's
        // colour symbol at its centre stays readable; the white rim stays inside the frame.
        const double s = 0.44 * w;
        // With the outline the face is 0.475 w wide, so around 0.73 w it ends at about 0.97 w on
        // the right.
        drawSmallCat(cr, 0.73 * w, 0.72 * h, s);
    });
    // the boss in a ball, for the alarm pad
    reg.add("ball_boss.png", "common1", [](cairo_t* cr, double w, double) {
        glossyBall(cr, w / 2, w / 2, w / 2 - 0.5, Rgb::hex(0xff6b6b));
        yetiFace(cr, w / 2, w / 2 + 2, w * 0.36);
    });
}

} // namespace baker
