// Effects: the burst, glow and ring sprites of level play and the frames of the four
// cached animations (bomb burst, water splash, lightning line, colour-removal beam).
#include "Paint.h"
#include "Registry.h"

#include <cmath>
#include <string>

namespace baker {
namespace {

// Call it with no path open: cairo_arc joins an existing current point to the circle with a line,
// which would then be filled too.
void radialGlow(cairo_t* cr, double cx, double cy, double r, double red, double g, double b, double a)
{
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillGlow(cr, cx, cy, 0, r, {red, g, b, a});
}

// The colour is fixed to white, so callers vary only size and opacity. Drawing goes through the
// current transform, which lets effect_3 turn a sparkle by rotating the context.
void sparkle(cairo_t* cr, double cx, double cy, double r, double a)
{
    starPath(cr, cx, cy, r, r * 0.18, 4, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, a);
    cairo_fill(cr);
}

void ring(cairo_t* cr, double cx, double cy, double r, double width, double red, double g, double b, double a)
{
    // Strokes run from widest to narrowest, at 3.4, 2.6, 1.8 and 1 times width. The first three
    // are faint and pile up into a halo, and the full-strength line lands on top. The halo reaches
    // 1.7 * width beyond r, so a width of 3 needs about 5 pixels of room outside the circle.
    for (int i = 3; i >= 0; --i) {
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, red, g, b, a * (i == 0 ? 1.0 : 0.18));
        cairo_set_line_width(cr, width * (1 + i * 0.8));
        cairo_stroke(cr);
    }
}

void rays(cairo_t* cr, double w, int n, double red, double g, double b)
{
    double c = w / 2;
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, w * 0.05, c, c, c);
    cairo_pattern_add_color_stop_rgba(p, 0, red, g, b, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, red, g, b, 0);
    for (int i = 0; i < n; ++i) {
        // A ray fills 40% of its step: with n = 12 the step is 30 degrees and the ray 12, so
        // neighbours never overlap.
        double a0 = i * 2 * M_PI / n, a1 = a0 + M_PI / n * 0.8;
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, c, a0, a1);
        cairo_close_path(cr);
    }
    // All the wedges form one path and share one gradient, which reaches zero alpha at the radius
    // where the wedges end, so the rays have no hard tips.
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void bombFrame(cairo_t* cr, double w, int i)
{
    // Expects i from 0 to 9, which maps to t from 0 to 1; registerEffects subtracts 2 from the
    // file number to get there.
    double t = i / 9.0, c = w / 2;
    // Seeding by frame number ties the sparks to the frame rather than to the order of drawing.
    // Each frame scatters its own set, so a spark is not followed from one frame to the next.
    Rng rng(100 + i);
    // shock ring
    ring(cr, c, c, w * (0.15 + 0.33 * t), 2.5 * (1 - t) + 0.5, 1, 0.95, 0.8, 0.8 * (1 - t));
    // fireball
    double r = w * (0.18 + 0.24 * std::sqrt(t));
    // Clamped because 1 - t * 1.3 drops below zero from i = 7 on; the core is then fully
    // transparent while the outer colours linger.
    double heat = std::max(0.0, 1 - t * 1.3);
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.8, heat);
    cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 0.7, 0.2, 0.9 * (1 - t * 0.7));
    cairo_pattern_add_color_stop_rgba(p, 0.8, 0.9, 0.25, 0.1, 0.7 * (1 - t * 0.6));
    cairo_pattern_add_color_stop_rgba(p, 1, 0.4, 0.3, 0.35, 0);
    cairo_new_path(cr);
    for (int k = 0; k <= 20; ++k) { // lumpy cloud edge
        double a = k * 2 * M_PI / 20;
        // Five lobes round the edge, turned a little each frame by adding i. The factor stays
        // between 0.7 and 1, so the outline never leaves the gradient's radius r.
        double rr = r * (0.85 + 0.15 * std::sin(a * 5 + i));
        cairo_line_to(cr, c + rr * std::cos(a), c + rr * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // smoke puffs later on
    if (t > 0.4)
        for (int k = 0; k < 6; ++k) {
            // Six puffs 60 degrees apart, first drawn at i = 4 (t = 0.44), drifting outward as t
            // grows.
            double a = k * M_PI / 3 + 0.4, d = w * (0.2 + 0.2 * t);
            radialGlow(cr, c + d * std::cos(a), c + d * std::sin(a), w * 0.12, 0.55, 0.5, 0.6,
                       0.6 * (1 - t) + 0.1);
        }
    // sparks flying out
    for (int k = 0; k < 12; ++k) {
        double a = rng.range(0, 2 * M_PI), d = w * (0.1 + 0.4 * t) * rng.range(0.7, 1.1);
        double x = c + d * std::cos(a), y = c + d * std::sin(a);
        // A spark can fly up to 0.55 * w from the centre, past the edge of the picture, so those
        // are dropped. Both random draws come before this test, so a dropped spark does not change
        // the ones after it.
        if (x < 2 || y < 2 || x > w - 2 || y > w - 2) continue;
        starPath(cr, x, y, 3.5 * (1 - t) + 1, 1, 4, 45);
        cairo_set_source_rgba(cr, 1, 0.85, 0.3, 1 - t * 0.8);
        cairo_fill(cr);
    }
}

void splashFrame(cairo_t* cr, double w, int i)
{
    double t = i / 9.0, c = w / 2;
    ring(cr, c, c, w * (0.12 + 0.3 * t), 2 * (1 - t) + 0.4, 0.75, 0.92, 1, 0.9 * (1 - t));
    for (int k = 0; k < 8; ++k) {
        double a = k * M_PI / 4 + 0.3, d = w * (0.12 + 0.32 * t);
        // The t * t term pulls the drops down like gravity, since y grows downward: nothing at
        // first, 0.15 * w in the last frame.
        double x = c + d * std::cos(a), y = c + d * std::sin(a) + w * 0.15 * t * t;
        double r = 4.5 * (1 - t * 0.7);
        // The rotation is needed only while the path is built. cairo_restore does not discard the
        // path, so the drop is still there to be filled and outlined afterwards.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a + M_PI / 2);
        dropPath(cr, 0, 0, r * 2.4);
        cairo_restore(cr);
        fillStroke(cr, Rgb{0.7, 0.9, 1, 1 - t * 0.8}, Rgb{0.15, 0.45, 0.8, 1 - t * 0.8}, 1);
    }
    // The flash shrinks rather than fades, from 0.3 * w to about 0.17 * w at i = 4, and is then
    // gone.
    if (i < 5) radialGlow(cr, c, c, w * 0.3 * (1 - t), 1, 1, 1, 0.7);
    sparkle(cr, c + w * 0.2, c - w * 0.2, 6 * (1 - t), 0.9 * (1 - t));
}

void lightningFrame(cairo_t* cr, double w, double h, int i)
{
    // Frames 0 to 3 are at full strength, then 0.75, 0.5 and 0.25 for frames 4 to 6. A longer
    // animation needs a new slope, as frame 7 would reach zero.
    double fade = i < 4 ? 1.0 : 1.0 - (i - 3) * 0.25;
    Rng rng(300 + i);
    for (int pass = 0; pass < 3; ++pass) {
        // Restarted with the same seed in each pass so that the glow, the body and the core trace
        // the same zigzag. Sharing rng instead would give three different bolts.
        Rng r2(300 + i);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h / 2);
        // A point every 16 pixels, so the bolt reaches the right edge only when w is a multiple of
        // 16.
        for (double x = 16; x <= w; x += 16) cairo_line_to(cr, x, h / 2 + r2.range(-h * 0.32, h * 0.32));
        double widths[3] = {14, 6, 2.2};
        double alphas[3] = {0.25, 0.7, 1.0};
        if (pass < 2) cairo_set_source_rgba(cr, 0.5, 0.8, 1, alphas[pass] * fade);
        else cairo_set_source_rgba(cr, 1, 1, 0.95, alphas[pass] * fade);
        cairo_set_line_width(cr, widths[pass]);
        cairo_stroke(cr);
    }
    // small forks
    for (int k = 0; k < 6; ++k) {
        // Needs w above 40 for the range to run upward. Forks start near the middle line, not on a
        // corner of the bolt.
        double x = rng.range(20, w - 20), y = h / 2 + rng.range(-10, 10);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.range(-20, 20), y + rng.range(-h * 0.45, h * 0.45));
        cairo_set_source_rgba(cr, 0.8, 0.95, 1, 0.8 * fade);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void beamFrame(cairo_t* cr, double w, double h, int i)
{
    // Swings between 0.4 and 1, which moves the side stops between 0.42/0.58 and 0.3/0.7 and so
    // keeps them in order round the centre. A cycle takes about 5.7 frames, so the six frames loop
    // almost smoothly.
    double pulse = 0.7 + 0.3 * std::sin(i * 1.1);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.6, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5 - 0.2 * pulse, 1, 0.6, 1, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.5 + 0.2 * pulse, 0.7, 0.6, 1, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.7, 0.6, 1, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Rng rng(500 + i);
    for (int k = 0; k < 6; ++k)
        sparkle(cr, w / 2 + rng.range(-12, 12), rng.range(8, h - 8), rng.range(3, 6), 0.9);
}

} // namespace

// The names registered here are also the ones writeEffectSheet looks up, so a renamed or added
// frame must be changed in both places. Painters that ignore the height use w for both directions
// and so expect a square picture.
void registerEffects(Registry& reg)
{
    const std::string c1 = "common1";
    reg.add("effect_1.png", c1, [](cairo_t* cr, double w, double) {
        radialGlow(cr, w / 2, w / 2, w / 2, 1, 0.95, 0.6, 0.8);
        starPath(cr, w / 2, w / 2, w * 0.48, w * 0.1, 8, 0);
        cairo_set_source_rgba(cr, 1, 1, 0.85, 0.9);
        cairo_fill(cr);
        sparkle(cr, w / 2, w / 2, w * 0.3, 1);
    });
    reg.add("effect_2.png", c1, [](cairo_t* cr, double w, double) { rays(cr, w, 12, 1, 0.92, 0.55); });
    reg.add("effect_3.png", c1, [](cairo_t* cr, double w, double) {
        radialGlow(cr, w / 2, w / 2, w / 2, 1, 0.9, 0.45, 0.85);
        sparkle(cr, w / 2, w / 2, w * 0.48, 0.95);
        cairo_save(cr);
        // Moving the origin to the centre first makes the rotation turn about it; the smaller
        // sparkle then fills the gaps between the long arms.
        cairo_translate(cr, w / 2, w / 2);
        cairo_rotate(cr, M_PI / 4);
        sparkle(cr, 0, 0, w * 0.3, 0.8);
        cairo_restore(cr);
    });
    reg.add("effect_4.png", c1, [](cairo_t* cr, double w, double h) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.4, 0.6, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 0.6, 0.3, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.4, 1);
        cairo_move_to(cr, 0, h * 0.45);
        cairo_curve_to(cr, w * 0.3, h * 0.1, w * 0.7, h * 0.15, w - 6, h * 0.2);
        // The control points lie at w + 2, but the curve itself bulges only to x = w, so the
        // rounded head just touches the right edge.
        cairo_curve_to(cr, w + 2, h * 0.45, w + 2, h * 0.55, w - 6, h * 0.8);
        cairo_curve_to(cr, w * 0.7, h * 0.85, w * 0.3, h * 0.9, 0, h * 0.55);
        cairo_close_path(cr);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        for (int i = 0; i < 3; ++i) sparkle(cr, w * (0.5 + i * 0.17), h * (0.3 + (i % 2) * 0.4), 4, 0.9);
    });
    // the map's frontier pulse: a warm halo that grows round the next level's button and fades
    reg.add("effect_5.png", c1, [](cairo_t* cr, double w, double) {
        // Stops are measured from 0.2 * w to 0.5 * w, so the brightest one, 0.8, falls at radius
        // 0.44 * w. Inside 0.2 * w the first stop's zero alpha carries on and leaves the middle
        // clear.
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, w / 2, w * 0.2, w / 2, w / 2, w / 2);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.9, 0.45, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.55, 1, 0.88, 0.4, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 0.8, 1, 0.97, 0.75, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.45, 0);
        cairo_arc(cr, w / 2, w / 2, w / 2, 0, 2 * M_PI);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    });
    reg.add("effect_6.png", c1, [](cairo_t* cr, double w, double) {
        ring(cr, w / 2, w / 2, w * 0.36, 3, 1, 1, 1, 0.9);
        for (int i = 0; i < 8; ++i) {
            double a = i * M_PI / 4;
            cairo_arc(cr, w / 2 + w * 0.44 * std::cos(a), w / 2 + w * 0.44 * std::sin(a), 2.2, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.95);
            cairo_fill(cr);
        }
    });
    reg.add("effect_7.png", c1, [](cairo_t* cr, double w, double) {
        // With a 7 pixel line, the radius w / 2 - 5 leaves 1.5 pixels free at the edge.
        cairo_arc(cr, w / 2, w / 2, w / 2 - 5, 0, 2 * M_PI);
        cairo_set_line_width(cr, 7);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, w);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.95, 0.45);
        cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.5, 0.1);
        cairo_set_source(cr, p);
        // Keeps the circle so that the thin white highlight can be stroked along the same path.
        cairo_stroke_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
    reg.add("effect_8.png", c1,
            [](cairo_t* cr, double w, double) { ring(cr, w / 2, w / 2, w * 0.42, 3, 0.7, 0.95, 1, 0.95); });

    const std::string anim = "animation1";
    // File numbers 2 to 11 become frames 0 to 9. Capturing i by value gives each painter its own
    // number after the loop has moved on.
    for (int i = 2; i <= 11; ++i) {
        reg.add("bomb_effect" + std::to_string(i) + ".png", anim,
                [i](cairo_t* cr, double w, double) { bombFrame(cr, w, i - 2); });
        reg.add("water_ball_effect" + std::to_string(i) + ".png", anim,
                [i](cairo_t* cr, double w, double) { splashFrame(cr, w, i - 2); });
    }
    for (int i = 1; i <= 7; ++i)
        reg.add("lightning_effect" + std::to_string(i) + ".png", anim,
                [i](cairo_t* cr, double w, double h) { lightningFrame(cr, w, h, i - 1); });
    for (int i = 1; i <= 6; ++i)
        reg.add("light_removecolor" + std::to_string(i) + ".png", anim,
                [i](cairo_t* cr, double w, double h) { beamFrame(cr, w, h, i - 1); });
}

} // namespace baker
