// Menus: the splash and loading screens, the start menu (background, title, play button,
// toggles, rate, share and promotion buttons) and the exit and rate dialogs.
#include "Paint.h"
#include "Registry.h"
#include "Widgets.h"

#include <cmath>
#include <string>

namespace baker {
namespace {

// Stars keep to the upper 65 percent of the canvas, because the hills painted later cover the
// lower part. The backdrop is opaque and fills the whole canvas, so this has to be the first layer
// of a scene.
void nightSky(cairo_t* cr, double w, double h, unsigned seed)
{
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.07, 0.10, 0.30);
    cairo_pattern_add_color_stop_rgb(sky, 0.5, 0.20, 0.25, 0.56);
    cairo_pattern_add_color_stop_rgb(sky, 0.8, 0.44, 0.42, 0.72);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.62, 0.58, 0.80);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source, so this only
    // gives up ours. Without it each painted sky would leak a gradient.
    cairo_pattern_destroy(sky);
    Rng rng(seed);
    for (int i = 0; i < 120; ++i) {
        cairo_arc(cr, rng.range(0, w), rng.range(0, h * 0.65), rng.range(0.4, 1.4), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 0.92, rng.range(0.3, 0.9));
        cairo_fill(cr);
    }
}

// Soft ribbons of northern light across the sky.
void aurora(cairo_t* cr, double w, double y, double amp, const Rgb& c, unsigned seed)
{
    Rng rng(seed);
    cairo_save(cr);
    for (int band = 0; band < 3; ++band) {
        // Each band sits 26 lower than the one before and gets its own random phase, so the three
        // ribbons do not run parallel.
        double yb = y + band * 26, ph = rng.range(0, 6.28);
        cairo_move_to(cr, -10, yb);
        // The line starts and ends 10 beyond the canvas so that its cut ends do not show. The wide
        // wave covers 5.2 radians over the width, a little less than one full period, and the x /
        // 37 term adds a finer ripple of 10.
        for (double x = -10; x <= w + 10; x += 10)
            cairo_line_to(cr, x, yb + amp * std::sin(x / w * 5.2 + ph) + 10 * std::sin(x / 37.0 + ph));
        // The gradient is fixed to the band, not to the curve: opacity is zero at yb - amp and
        // peaks halfway down. With amp 40 it runs from yb - 40 to yb + 100 and peaks at yb + 30,
        // so the crests fade out and the dips glow. The peaks for the three bands are 0.28, 0.22
        // and 0.16.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, yb - amp, 0, yb + amp + 60);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, c.r, c.g, c.b, 0.28 - band * 0.06);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        cairo_set_line_width(cr, 46);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
    }
    cairo_restore(cr);
}

// Paints back to front: far ridge, pines and cottages, then the near snowfield, whose edge hides
// whatever lies below it. The parameter top is the rough height of the ridge, and the other
// heights are fixed offsets from it. The sparkles need h to be greater than top + 80.
void snowHills(cairo_t* cr, double w, double h, double top, unsigned seed)
{
    Rng rng(seed);
    cairo_move_to(cr, 0, top + 30);
    cairo_curve_to(cr, w * 0.25, top - 20, w * 0.45, top + 25, w * 0.6, top + 10);
    cairo_curve_to(cr, w * 0.8, top - 5, w * 0.9, top + 15, w, top);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillVertical(cr, top - 20, top + 120, Rgb::hex(0x9fb0e0), Rgb::hex(0x7f8fcc));
    cairo_new_path(cr);
    // Pine positions are in pixels, not fractions of w: they run from 12 to 468 in steps of 38,
    // each moved by up to 8. The cottages at 70 and 400 are fixed in the same way, so a much wider
    // canvas would need more trees.
    for (int i = 0; i < 13; ++i)
        pine(cr, 12 + i * 38 + rng.range(-8, 8), top + 50, rng.range(40, 72), Rgb::hex(0x2f3f78), true);
    cottage(cr, 70, top + 62, 40);
    cottage(cr, 400, top + 58, 34);
    cairo_move_to(cr, 0, top + 70);
    cairo_curve_to(cr, w * 0.3, top + 40, w * 0.7, top + 90, w, top + 55);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    // The path survives this fill, and the stroke below uses it again for the outline. It must
    // then be cleared, or the first sparkle would be joined to the hill.
    fillVertical(cr, top + 40, h, Rgb::hex(0xf6f9ff), Rgb::hex(0xbcc8f0));
    strokeKeep(cr, Rgb::hex(0x8b97cf), 1.5);
    cairo_new_path(cr);
    for (int i = 0; i < 50; ++i) {
        // The snow's edge never dips below top + 70, so dots that start at top + 80 with a radius
        // of at most 1.4 all land on the snow.
        cairo_arc(cr, rng.range(0, w), rng.range(top + 80, h), rng.range(0.5, 1.4), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
    }
}

// Big soft snowflakes drifting in front (bokeh).
void bokeh(cairo_t* cr, double w, double h, int n, unsigned seed)
{
    Rng rng(seed);
    for (int i = 0; i < n; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(2, 7);
        // The circle has the same radius as the glow, so the filled area ends where the glow does.
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        fillGlow(cr, x, y, 0, r, {1, 1, 1, 0.85});
    }
}

// "Fizzpaw Land": the game's name over a ball with cat ears.
void gameTitle(cairo_t* cr, double w, double h)
{
    // a row of coloured balls behind the words
    const unsigned colours[5] = {0xe8413c, 0xffc928, 0x4cbf4a, 0x3583ee, 0xa257e0};
    // Centres fall at 0.18, 0.34, 0.50, 0.66 and 0.82 of the width, and the second and fourth
    // balls hang 8 lower.
    for (int i = 0; i < 5; ++i)
        glossyBall(cr, w * (0.18 + i * 0.16), h * 0.2 + (i % 2) * 8, h * 0.09, Rgb::hex(colours[i]), 2.2);
    text(cr, "Fizzpaw", w / 2, h * 0.46, style(Face::Display, h * 0.34, 0xfff3a0, 0xff9a1f, 5), w - 12);
    // ribbon with "Land"
    double ry = h * 0.76, rw = w * 0.5, rh = h * 0.24;
    // The sign s mirrors one tail to the left and right. Each starts 10 inside the band, which is
    // painted afterwards and hides the join. The middle point reaches out only 28 against 40 at
    // the corners, which cuts the notch.
    for (int s = -1; s <= 1; s += 2) {
        double x = w / 2 + s * rw / 2;
        cairo_move_to(cr, x - s * 10, ry - rh * 0.3);
        cairo_line_to(cr, x + s * 40, ry - rh * 0.3);
        cairo_line_to(cr, x + s * 28, ry + rh * 0.1);
        cairo_line_to(cr, x + s * 40, ry + rh * 0.5);
        cairo_line_to(cr, x - s * 10, ry + rh * 0.5);
        cairo_close_path(cr);
        fillStroke(cr, Rgb::hex(0xa8142a), ink::outline, 3);
    }
    roundedRect(cr, w / 2 - rw / 2, ry - rh / 2, rw, rh, 12);
    fillVertical(cr, ry - rh / 2, ry + rh / 2, Rgb::hex(0xff6a5a), Rgb::hex(0xc81e32));
    strokeKeep(cr, ink::outline, 3.5);
    cairo_new_path(cr);
    text(cr, "Land", w / 2, ry, style(Face::Display, rh * 0.8, 0xffffff, 0xffe9a8, 3), rw - 20);
}

// The disc fits the shorter side with a margin of 3, and a faint ring runs 6 inside its edge. On a
// 64 x 64 canvas the radii are 29 and 23. The shorter side must exceed 18, or the ring has no
// radius left.
void roundPlate(cairo_t* cr, double w, double h, unsigned top, unsigned bottom)
{
    double c = w / 2, r = std::min(w, h) / 2 - 3;
    roundDisc(cr, c, h, r, top, bottom);
    cairo_arc(cr, c, h / 2 - 1, r - 6, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    glossHighlight(cr, c, h / 2 - 1, r, 0.4);
}

// Outlines the current path in ink and fills it white over the outline's inner half.
void inkedWhite(cairo_t* cr, double outlineWidth)
{
    // The copy belongs to this function and is destroyed at the end. The final fill uses up the
    // current path, so callers must build a new one before drawing again.
    cairo_path_t* path = cairo_copy_path(cr);
    // A stroke is centred on its path, so the white fill hides half of it: a width of 5 leaves a
    // visible rim of 2.5.
    strokeKeep(cr, ink::outline, outlineWidth);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    setColor(cr, ink::white);
    cairo_fill(cr);
    cairo_path_destroy(path);
}

void noteGlyph(cairo_t* cr, double w, double h)
{
    // two beamed eighth notes
    double s = w / 48;
    cairo_save(cr);
    cairo_scale(cr, s, s);
    cairo_new_path(cr);
    ellipse(cr, 15, 35, 7, 5.5);
    ellipse(cr, 33, 31, 7, 5.5);
    cairo_rectangle(cr, 19, 9, 4, 26);
    cairo_rectangle(cr, 37, 5, 4, 26);
    cairo_move_to(cr, 19, 9);
    cairo_line_to(cr, 41, 4);
    cairo_line_to(cr, 41, 11);
    cairo_line_to(cr, 19, 16);
    cairo_close_path(cr);
    // Restoring drops the scale but keeps the path, which cairo does not save with the state.
    // Widths from here on are in canvas units, hence the explicit factor s.
    cairo_restore(cr);
    // Heads, stems and beam overlap. An even-odd rule would punch holes where they cross.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    inkedWhite(cr, 5 * s);
    (void)h;
}

void speakerGlyph(cairo_t* cr, double w, double h)
{
    double s = w / 48;
    cairo_save(cr);
    cairo_scale(cr, s, s);
    cairo_new_path(cr);
    cairo_move_to(cr, 7, 18);
    cairo_line_to(cr, 15, 18);
    cairo_line_to(cr, 26, 8);
    cairo_line_to(cr, 26, 40);
    cairo_line_to(cr, 15, 30);
    cairo_line_to(cr, 7, 30);
    cairo_close_path(cr);
    cairo_restore(cr);
    inkedWhite(cr, 5 * s);
    // Two sound waves of radius 9 and 16 units open to the right around the cone's mouth, about 46
    // degrees up and down. The scale is already gone, so every number carries s. The new path
    // keeps an arc from being joined to an earlier point.
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, 26 * s, 24 * s, (9 + i * 7) * s, -0.8, 0.8);
        inkedLine(cr, ink::white, 8 * s, 3.5 * s);
    }
    (void)h;
}

// Shared by all six answers of the exit and rate dialogs, so a change of size or position here
// shows on each of them.
void textButton(cairo_t* cr, double w, double h, const char* label, unsigned top, unsigned bottom)
{
    roundButton(cr, w, h, top, bottom);
    text(cr, label, w / 2, h * 0.46, style(Face::Display, h * 0.5, 0xffffff, 0xfff2c0, 2.6), w - 24);
}

void fiveStars(cairo_t* cr, double cx, double cy, double r)
{
    // Stars are spaced 2.3 radii apart around cx, so r = 17 puts the outer ones 78.2 from the
    // centre. The row is arched: the middle star is 6 higher and the two end stars 6 lower,
    // whatever the radius.
    for (int i = 0; i < 5; ++i) {
        double x = cx + (i - 2) * r * 2.3, y = cy + (i == 0 || i == 4 ? 6 : (i == 2 ? -6 : 0));
        starPath(cr, x, y, r, r * 0.48, 5);
        fillVertical(cr, y - r, y + r, Rgb::hex(0xfff27a), ink::goldDark);
        strokeKeep(cr, ink::outline, 2.5);
        cairo_new_path(cr);
    }
}

} // namespace

// Ties each image path to the painter that draws it. Painters get the context and canvas size as
// arguments and capture nothing, so they do not depend on this function's locals. Plain functions
// with the same signature, such as gameTitle, can be passed directly.
void registerMenus(Registry& reg)
{
    const std::string btn = "button";

    // ---- splash and loading ----
    reg.add("loading/loading-bg.png", "", [](cairo_t* cr, double w, double h) {
        nightSky(cr, w, h, 41);
        aurora(cr, w, h * 0.2, 40, Rgb::hex(0x7affc8), 5);
        // The whole canvas is the path here, so the glow has no visible edge of its own. It comes
        // before the hills so that it lights the sky behind them.
        cairo_rectangle(cr, 0, 0, w, h);
        fillGlow(cr, w / 2, h * 0.55, 10, w * 0.7, {1, 0.95, 0.8, 0.35});
        snowHills(cr, w, h, h * 0.8, 12);
        bokeh(cr, w, h, 60, 9);
    });
    reg.add("loading/logo.png", "", [](cairo_t* cr, double w, double h) {
        // the maker's mark: a quill over a snowy hill, and the name
        double cx = w / 2, cy = h * 0.36;
        cairo_arc(cr, cx, cy, h * 0.3, 0, 2 * M_PI);
        fillVertical(cr, cy - h * 0.3, cy + h * 0.3, Rgb::hex(0x8fd3ff), Rgb::hex(0x2a62c9));
        strokeKeep(cr, ink::outline, 4);
        cairo_new_path(cr);
        cairo_save(cr);
        // The clip radius is 2 less than the disc's, exactly the inner half of the 4-wide outline,
        // so the hill cannot paint over the rim. The hill is drawn wider than the disc, at 0.32
        // against 0.3 of h, so its side edges are cut away.
        cairo_arc(cr, cx, cy, h * 0.3 - 2, 0, 2 * M_PI);
        cairo_clip(cr);
        cairo_move_to(cr, cx - h * 0.32, cy + h * 0.14);
        cairo_curve_to(cr, cx - h * 0.1, cy + h * 0.02, cx + h * 0.1, cy + h * 0.06, cx + h * 0.32,
                       cy + h * 0.12);
        cairo_line_to(cr, cx + h * 0.32, cy + h * 0.4);
        cairo_line_to(cr, cx - h * 0.32, cy + h * 0.4);
        cairo_close_path(cr);
        fillStroke(cr, ink::snow, ink::outline, 2.5);
        cairo_restore(cr);
        // quill
        cairo_save(cr);
        // The origin moves to the disc's centre and turns about 34 degrees clockwise, so the quill
        // below can be described as if it stood upright.
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, 0.6);
        cairo_move_to(cr, 0, -h * 0.26);
        cairo_curve_to(cr, h * 0.1, -h * 0.16, h * 0.08, h * 0.06, 0, h * 0.16);
        cairo_curve_to(cr, -h * 0.08, h * 0.06, -h * 0.1, -h * 0.16, 0, -h * 0.26);
        cairo_close_path(cr);
        fillVertical(cr, -h * 0.26, h * 0.16, ink::white, Rgb::hex(0xffe9a8));
        strokeKeep(cr, ink::outline, 2.5);
        cairo_new_path(cr);
        // The shaft runs on to 0.24 of h while the feather ends at 0.16, which leaves a bare tip
        // to write with.
        cairo_move_to(cr, 0, -h * 0.22);
        cairo_line_to(cr, 0, h * 0.24);
        inkedLine(cr, ink::goldDark, 4, 2);
        cairo_restore(cr);
        text(cr, "Quillmere", w / 2, h * 0.78, style(Face::Display, h * 0.2, 0xffffff, 0xdde6ff, 3), w - 10);
        text(cr, "GAMES", w / 2, h * 0.93, style(Face::Round, h * 0.09, 0xfff27a, 0xffc933, 2), w - 10);
    });
    reg.add("loading/loading.png", "", [](cairo_t* cr, double w, double h) {
        text(cr, "Loading", w * 0.4, h * 0.48, style(Face::Display, h * 0.56, 0xffffff, 0xdde6ff, 3),
             w * 0.62);
        for (int i = 0; i < 3; ++i) {
            // The paws stand at 0.77, 0.85 and 0.93 of the width, to the right of the word, which
            // is centred at 0.4.
            pawPath(cr, w * (0.77 + i * 0.08), h * 0.6, h * 0.26);
            fillStroke(cr, Rgb::hex(i == 0 ? 0xffc933 : (i == 1 ? 0xffa64d : 0xff7a8a)), ink::outline, 1.6);
        }
    });

    // ---- start menu ----
    reg.add("background/bg_start.png", "", [](cairo_t* cr, double w, double h) {
        nightSky(cr, w, h, 17);
        aurora(cr, w, h * 0.12, 50, Rgb::hex(0x7affc8), 2);
        aurora(cr, w, h * 0.3, 30, Rgb::hex(0xc89aff), 8);
        // floating balls in the sky, as if the game's board were drifting over the village
        Rng rng(23);
        const unsigned colours[6] = {0xe8413c, 0xffc928, 0x4cbf4a, 0x3583ee, 0xa257e0, 0xff8a3d};
        for (int i = 0; i < 9; ++i) {
            double x = rng.range(30, w - 30), y = rng.range(h * 0.3, h * 0.62);
            // Keeps the middle column free by pushing balls within 110 of the centre outwards by
            // 110. At w = 480 a ball at 200 moves to 90 and one at 300 moves to 410. The shift can
            // pass the margin of 30: 131 becomes 21.
            if (std::fabs(x - w / 2) < 110) x += x < w / 2 ? -110 : 110;
            glossyBall(cr, x, y, rng.range(10, 18), Rgb::hex(colours[i % 6], 0.75), 1.6);
        }
        snowHills(cr, w, h, h * 0.72, 31);
        bokeh(cr, w, h, 50, 4);
    });
    reg.add("background/title.png", "", gameTitle);
    reg.add("btn_play.png", btn, [](cairo_t* cr, double w, double h) {
        roundButton(cr, w, h, 0x8be86a, 0x2f9a2a);
        // The icon's radius follows the height and its position the width, so a longer button
        // leaves more room between icon and word without stretching the icon.
        double cx = w * 0.22, cy = h * 0.46, r = h * 0.26;
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        fillStroke(cr, ink::white, ink::outline, 3);
        // The triangle reaches 0.55 r to the right but only 0.35 r to the left. That puts its
        // centre of mass at -0.05 r, so it looks centred in the disc.
        cairo_move_to(cr, cx - r * 0.35, cy - r * 0.5);
        cairo_line_to(cr, cx + r * 0.55, cy);
        cairo_line_to(cr, cx - r * 0.35, cy + r * 0.5);
        cairo_close_path(cr);
        fillStroke(cr, Rgb::hex(0x2f9a2a), ink::outline, 1.5);
        text(cr, "Play", w * 0.6, h * 0.44, style(Face::Display, h * 0.52, 0xffffff, 0xfff2c0, 3.2),
             w * 0.56);
    });
    // Only the plate is painted here. The note and speaker are registered as images of their own.
    reg.add("btn_sound.png", btn,
            [](cairo_t* cr, double w, double h) { roundPlate(cr, w, h, 0x8be86a, 0x2f9a2a); });
    reg.add("btd_sound.png", btn, [](cairo_t* cr, double w, double h) {
        roundPlate(cr, w, h, 0xc3c8d8, 0x767d95);
        // a red "off" bar across the lower right, clear of the icon drawn on top
        cairo_arc(cr, w * 0.78, h * 0.78, w * 0.14, 0, 2 * M_PI);
        fillStroke(cr, Rgb::hex(0xe8413c), ink::outline, 2);
        cairo_move_to(cr, w * 0.72, h * 0.78);
        cairo_line_to(cr, w * 0.84, h * 0.78);
        inkedLine(cr, ink::white, 0.1, 3.5);
    });
    reg.add("icon_btn_music.png", btn, noteGlyph);
    reg.add("icon_btn_sound.png", btn, speakerGlyph);
    reg.add("common/rate.png", "", [](cairo_t* cr, double w, double h) {
        roundPlate(cr, w, h, 0xffe27a, 0xf08a12);
        // The star's size follows the width while its centre and gradient follow the height. They
        // match on a square canvas, where the star spans about 0.2 to 0.76 of the height.
        starPath(cr, w / 2, h * 0.48, w * 0.28, w * 0.13, 5);
        fillVertical(cr, h * 0.2, h * 0.75, ink::white, Rgb::hex(0xfff2c0));
        strokeKeep(cr, ink::outline, 2.5);
        cairo_new_path(cr);
    });
    reg.add("common/facebook.png", "", [](cairo_t* cr, double w, double h) {
        // share with friends: three linked dots
        roundPlate(cr, w, h, 0x8fb4ff, 0x3a56c9);
        const double pts[3][2] = {{0.36, 0.5}, {0.64, 0.32}, {0.64, 0.68}};
        // Both links start at the left dot and go into one path, so they are inked together. The
        // dots are painted afterwards to cover the line ends.
        for (int i = 1; i < 3; ++i) {
            cairo_move_to(cr, w * pts[0][0], h * pts[0][1]);
            cairo_line_to(cr, w * pts[i][0], h * pts[i][1]);
        }
        inkedLine(cr, ink::white, 8, 4);
        for (auto& p : pts) {
            cairo_arc(cr, w * p[0], h * p[1], w * 0.09, 0, 2 * M_PI);
            fillStroke(cr, ink::white, ink::outline, 2.5);
        }
    });
    reg.add("common/corvid_icon.png", "", [](cairo_t* cr, double w, double h) {
        // our other game: a crow and its ball, as an app icon with a "more" ribbon
        roundedRect(cr, 4, 4, w - 8, h - 8, 20);
        fillVertical(cr, 4, h - 4, Rgb::hex(0x7ad7ff), Rgb::hex(0x3a56c9));
        strokeKeep(cr, ink::outline, 3.5);
        cairo_new_path(cr);
        // Order matters from here on: the body overlaps the ball, the head overlaps the body's
        // outline, and the ribbon comes last to cover the bottom edge of the ball.
        glossyBall(cr, w * 0.68, h * 0.62, w * 0.16, Rgb::hex(0xffc928), 2);
        ellipse(cr, w * 0.38, h * 0.5, w * 0.2, h * 0.18); // body
        fillStroke(cr, Rgb::hex(0x2a2f4a), ink::outline, 2.5);
        cairo_arc(cr, w * 0.45, h * 0.32, w * 0.12, 0, 2 * M_PI); // head
        fillStroke(cr, Rgb::hex(0x2a2f4a), ink::outline, 2.5);
        cairo_move_to(cr, w * 0.55, h * 0.3);
        cairo_line_to(cr, w * 0.68, h * 0.34);
        cairo_line_to(cr, w * 0.55, h * 0.38);
        cairo_close_path(cr);
        fillStroke(cr, Rgb::hex(0xffa21f), ink::outline, 1.8);
        cairo_arc(cr, w * 0.47, h * 0.3, w * 0.03, 0, 2 * M_PI);
        setColor(cr, ink::white);
        cairo_fill(cr);
        roundedRect(cr, 8, h * 0.74, w - 16, h * 0.2, 8);
        fillStroke(cr, Rgb::hex(0xe8413c), ink::outline, 2.5);
        text(cr, "More Fun", w / 2, h * 0.84, style(Face::Round, h * 0.15, 0xffffff, 0xffffff, 1.6), w - 22);
    });

    // ---- exit dialog (on the 420 x 440 contact panel: Yes / No 200 apart, More games below) ----
    reg.add("common/yes.png", "",
            [](cairo_t* cr, double w, double h) { textButton(cr, w, h, "Yes", 0x8be86a, 0x2f9a2a); });
    reg.add("common/no.png", "",
            [](cairo_t* cr, double w, double h) { textButton(cr, w, h, "No", 0xff8a7a, 0xc81e32); });
    reg.add("common/more_games.png", "",
            [](cairo_t* cr, double w, double h) { textButton(cr, w, h, "More Games", 0x8fd3ff, 0x2a62c9); });

    // ---- rate dialog: answers at y 190 / 120 / 50 of the panel, centred at x 190 ----
    reg.add("rateme/rate-panel.png", "", [](cairo_t* cr, double w, double h) {
        dialogPanel(cr, w, h, 0xfff6e4, 0xf2cf9a, 0xd98a10);
        // Heading, stars and text sit at fixed distances of 58, 108 and 146 from the top, so a
        // taller panel adds room below them, not between them.
        text(cr, "Enjoying the game?", w / 2, 58, style(Face::Display, 30, 0xffffff, 0xffe9a8, 3), w - 40);
        fiveStars(cr, w / 2, 108, 17);
        // Equal top and bottom colours with no outline give flat brown text, and the shadow is
        // switched off on this local style alone.
        TextStyle body = style(Face::Round, 17, 0x5a2a00, 0x5a2a00, 0);
        body.shadow = false;
        text(cr, "Give us a few stars - it helps a lot!", w / 2, 146, body, w - 40);
    });
    reg.add("rateme/ratenow.png", "",
            [](cairo_t* cr, double w, double h) { textButton(cr, w, h, "Rate Now", 0x8be86a, 0x2f9a2a); });
    reg.add("rateme/remind-me.png", "",
            [](cairo_t* cr, double w, double h) { textButton(cr, w, h, "Later", 0x8fd3ff, 0x2a62c9); });
    reg.add("rateme/dontaskagain.png", "",
            [](cairo_t* cr, double w, double h) { textButton(cr, w, h, "No, Thanks", 0xc3c8d8, 0x6b7290); });
}

} // namespace baker
