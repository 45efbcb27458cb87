// The level map: five page pictures with the trail that passes under every level button
// (read from the level tables), the masks over the locked part, the level buttons, the
// avatar, the "coming soon" sign and the top bar's plates and buttons.
//
// The map shows nine pages from five pictures: page k (0-based) covers window heights
// [k, k + 1], except that pages 5-8 are lowered by 109 / 800 of a window (they overlap
// page 4) and repeat the pictures of pages 0-3. Each picture therefore carries the trail
// of every page that shows it, so the buttons of both pages stand on it.
#include "Paint.h"
#include "Registry.h"
#include "Widgets.h"

#include "game/data/LevelTables.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace baker {
namespace {

// Design size of one map window. Level positions are stored as fractions of it: x times 480 and y
// times 800 give design points, so a y of 1.5 means 1200 points above the map's bottom.
constexpr double kW = 480, kH = 800;
// As a fraction this is 0.13625 of a window. It is subtracted from the upper pages' offsets, so
// picture 0 shows again at 5 - 0.13625 = 4.86375 windows, which is 3891 points up.
constexpr double kOverlap = 109.0 / 800.0; // pages 5-8 are lowered by this many windows

struct P {
    // The picture helpers below reuse this type for points already converted to a picture's own
    // coordinates, where y runs down, so check which system a given P is in before mixing them.
    double x, y; // design points, y up from the map's bottom
};

// Which window-height offsets show picture `map` (Map_0 .. Map_4).
std::vector<double> pageOffsets(int map)
{
    // Picture 0 yields {0, 4.86375} and picture 4 yields just {4}, because the repeated pages 5 to
    // 8 stand for pictures 0 to 3. Callers loop over the result and so handle one or two pages
    // alike.
    std::vector<double> out = {double(map)};
    if (map <= 3) out.push_back(map + 5 - kOverlap);
    return out;
}

// The trail: a smooth curve through every level button in order, from below level 1 to
// a little past level 130.
const std::vector<P>& trail()
{
    // The lambda runs once, on the first call, and later calls return a reference to the same
    // vector. The curve therefore costs nothing to query repeatedly while the five pictures are
    // painted.
    static const std::vector<P> pts = [] {
        std::vector<P> key;
        // A lead-in point 64 design points below the map's bottom, so that the curve is already
        // moving when it enters the lowest page rather than starting at the first button.
        key.push_back({0.22 * kW, -0.08 * kH});
        for (int i = 0; i < kLevelCount; ++i)
            key.push_back({g_faLevelPos[i][0] * kW, g_faLevelPos[i][1] * kH});
        // Copied by value on purpose: the push_back calls that follow may reallocate the vector,
        // which would leave a reference to its last element dangling.
        const P last = key.back();
        key.push_back({last.x - 0.12 * kW, last.y + 0.07 * kH});
        // Both tail points are measured from the last button, not from one another: they lie 56
        // and 96 design points above it, so the second is 40 points above the first.
        key.push_back({0.5 * kW, last.y + 0.12 * kH});
        std::vector<P> out;
        // Writes one curve segment from key[i] to key[i + 1]. Comparing i + 1 with the size avoids
        // subtracting from an unsigned value.
        for (size_t i = 0; i + 1 < key.size(); ++i) {
            // The curve needs a neighbour on either side of the segment. At both ends of the list
            // the missing neighbour is replaced by the end point itself, which keeps the indices
            // in range.
            const P p0 = key[i == 0 ? 0 : i - 1], p1 = key[i], p2 = key[i + 1],
                    p3 = key[std::min(i + 2, key.size() - 1)];
            const double len = std::hypot(p2.x - p1.x, p2.y - p1.y);
            // Aims at a sample about every 6 design points: a segment 100 long gets int(16.67) =
            // 16 steps. The minimum of 2 prevents a division by zero when two keys nearly
            // coincide.
            const int steps = std::max(2, int(len / 6));
            // t stops short of 1, since the next segment emits that same key as its own t = 0.
            // This avoids duplicate samples, and is why the final key has to be appended after the
            // loop.
            for (int s = 0; s < steps; ++s) {
                const double t = double(s) / steps, t2 = t * t, t3 = t2 * t;
                // Catmull-Rom interpolation: t = 0 gives exactly b and t = 1 gives exactly c, so
                // the trail passes through the buttons themselves, while a and d only shape the
                // tangents there.
                auto cr = [&](double a, double b, double c, double d) {
                    return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                                  (-a + 3 * b - 3 * c + d) * t3);
                };
                out.push_back({cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y)});
            }
        }
        out.push_back(key.back());
        return out;
    }();
    return pts;
}

// Trail points and buttons in the picture's own coordinates (y down), for every page that
// shows it, with a margin so strokes run on over the seams.
std::vector<std::vector<P>> trailOnPicture(int map)
{
    // A run is an unbroken stretch of samples on this picture. Runs are pushed only when they hold
    // a point, and strokeRuns depends on that when it reads run[0].
    std::vector<std::vector<P>> runs;
    for (double off : pageOffsets(map)) {
        std::vector<P> run;
        for (const P& p : trail()) {
            // Moves the point down by the page's offset and flips y. On page 0 a point at y = 200
            // lands at 600; on the page with offset 1 a point at y = 1000 also lands at 600.
            const double ly = kH - (p.y - off * kH);
            if (ly > -60 && ly < kH + 60) {
                run.push_back({p.x, ly});
            } else if (!run.empty()) {
                // Closing the run when the trail leaves the picture stops strokeRuns from drawing
                // a straight line between the exit and a later return.
                runs.push_back(run);
                run.clear();
            }
        }
        // Stores a run that is still open when the trail ends. As this happens once per page
        // offset, the trails of two pages sharing a picture are never joined together.
        if (!run.empty()) runs.push_back(run);
    }
    return runs;
}

std::vector<P> buttonsOnPicture(int map)
{
    // Same conversion as for the trail, but with a margin of 50 points, so a button centred just
    // over a seam still gets its clearing on the neighbouring picture and still keeps scenery
    // away.
    std::vector<P> out;
    for (double off : pageOffsets(map))
        for (int i = 0; i < kLevelCount; ++i) {
            const double ly = kH - (g_faLevelPos[i][1] - off) * kH;
            if (ly > -50 && ly < kH + 50) out.push_back({g_faLevelPos[i][0] * kW, ly});
        }
    return out;
}

// Expects an empty current path and non-empty runs. All the runs go into one path that is stroked
// once, so a translucent colour does not grow darker where runs cross or overlap.
void strokeRuns(cairo_t* cr, const std::vector<std::vector<P>>& runs, const Rgb& c, double width)
{
    for (const auto& run : runs) {
        cairo_move_to(cr, run[0].x, run[0].y);
        for (const P& p : run) cairo_line_to(cr, p.x, p.y);
    }
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Measures to the sampled points, not to the lines between them, which is close enough because
// samples are only a few points apart. With no runs it returns 1e9, so the whole page counts as
// clear of the trail.
double nearestTrail(const std::vector<std::vector<P>>& runs, double x, double y)
{
    double best = 1e9;
    for (const auto& run : runs)
        for (const P& p : run) best = std::min(best, std::hypot(p.x - x, p.y - y));
    return best;
}

// The pictures' themes as they climb: meadow village, pine forest, frozen lakes, the
// gift village, the ice peaks.
struct Theme {
    unsigned groundTop, groundBottom; // tint of the snow in the middle of the page
    // These are upper limits rather than guaranteed numbers: mapPage skips a piece of scenery when
    // it finds no free spot for it.
    int pines, cottages, ponds, gifts, rocks, snowmen;
    bool castle;
};
// Indexed by picture number and initialised by position, so a new Theme field must be added at the
// matching place in all five rows.
const Theme kThemes[5] = {
    {0xf2f7ff, 0xe4edfc, 14, 4, 0, 0, 6, 2, false},  {0xe8f5ee, 0xdcefe6, 34, 0, 0, 0, 8, 1, false},
    {0xe6f2ff, 0xd6e8fb, 10, 0, 3, 0, 10, 1, false}, {0xfbf0f6, 0xefe4f5, 12, 2, 0, 9, 4, 2, false},
    {0xe9eeff, 0xdbe2fb, 8, 0, 1, 0, 12, 0, true},
};

// x and y are the centre of the water. The white ellipse, 4 points wider and 3 points higher on
// each side, goes down first so that a rim of snow remains visible around it.
void pond(cairo_t* cr, double x, double y, double rx, double ry)
{
    ellipse(cr, x, y, rx + 4, ry + 3);
    setColor(cr, ink::white);
    cairo_fill(cr);
    ellipse(cr, x, y, rx, ry);
    fillVertical(cr, y - ry, y + ry, Rgb::hex(0xbfe6ff), Rgb::hex(0x7fb8ee));
    strokeKeep(cr, Rgb::hex(0x5a7fc0), 2);
    // Drops the shoreline from the path; otherwise the white stroke for the glints below would
    // trace the whole pond as well.
    cairo_new_path(cr);
    // Three slanted glints of 0.2 rx each, starting at -0.5, -0.2 and +0.1 rx from the centre, all
    // in the upper half of the water.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, x - rx * 0.5 + i * rx * 0.3, y - ry * 0.3);
        cairo_line_to(cr, x - rx * 0.3 + i * rx * 0.3, y - ry * 0.55);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// y is the ground line and s is half the width, so the rock spans 2 s. The outline is a flat base
// closed by two curves, with the higher shoulder on the left where the snow patch lies.
void rock(cairo_t* cr, double x, double y, double s)
{
    cairo_move_to(cr, x - s, y);
    cairo_curve_to(cr, x - s, y - s * 0.8, x - s * 0.2, y - s * 0.9, x + s * 0.3, y - s * 0.7);
    cairo_curve_to(cr, x + s, y - s * 0.5, x + s, y - s * 0.1, x + s, y);
    cairo_close_path(cr);
    fillVertical(cr, y - s, y, Rgb::hex(0x9aa3c4), Rgb::hex(0x6a7296));
    strokeKeep(cr, ink::outline, 1.4);
    cairo_new_path(cr);
    ellipse(cr, x - s * 0.1, y - s * 0.62, s * 0.6, s * 0.2);
    setColor(cr, ink::white);
    cairo_fill(cr);
}

// base is the ground line. The body reaches 0.9 s up and the head spans 0.8 s to 1.4 s, so the two
// overlap by 0.1 s; at s = 40 the snowman stands 56 points tall.
void snowman(cairo_t* cr, double x, double base, double s)
{
    cairo_arc(cr, x, base - s * 0.45, s * 0.45, 0, 2 * M_PI);
    fillVertical(cr, base - s * 0.9, base, ink::white, Rgb::hex(0xc9d6f5));
    strokeKeep(cr, ink::outline, 1.6);
    cairo_new_path(cr);
    cairo_arc(cr, x, base - s * 1.1, s * 0.3, 0, 2 * M_PI);
    fillVertical(cr, base - s * 1.4, base - s * 0.8, ink::white, Rgb::hex(0xc9d6f5));
    strokeKeep(cr, ink::outline, 1.6);
    cairo_new_path(cr);
    // The scarf covers 0.82 s to 0.92 s above the ground, exactly where head and body overlap, so
    // it must be painted after both to hide the joint.
    cairo_rectangle(cr, x - s * 0.3, base - s * 0.92, s * 0.6, s * 0.1);
    fillStroke(cr, ink::red, ink::outline, 1.2);
    cairo_move_to(cr, x, base - s * 1.1);
    cairo_line_to(cr, x + s * 0.28, base - s * 1.06);
    cairo_line_to(cr, x, base - s * 1.02);
    cairo_close_path(cr);
    setColor(cr, Rgb::hex(0xff8a2a));
    cairo_fill(cr);
    // Stepping by 2 from -1 gives -1 and 1 without 0, a mirroring idiom used throughout these
    // painters for paired parts.
    for (int e = -1; e <= 1; e += 2) {
        cairo_arc(cr, x + e * s * 0.1, base - s * 1.18, s * 0.04, 0, 2 * M_PI);
        setColor(cr, ink::outline);
        cairo_fill(cr);
    }
}

// x is the box's middle and base its foot. The box is s wide and s high, and the bow adds another
// 0.2 s on top. The snow ellipse is drawn last so that it buries the foot.
void gift(cairo_t* cr, double x, double base, double s, unsigned colour)
{
    cairo_rectangle(cr, x - s / 2, base - s, s, s);
    fillVertical(cr, base - s, base, Rgb::hex(colour).lighter(0.2), Rgb::hex(colour).darker(0.2));
    strokeKeep(cr, ink::outline, 1.6);
    cairo_new_path(cr);
    cairo_rectangle(cr, x - s * 0.1, base - s, s * 0.2, s);
    fillStroke(cr, ink::gold, ink::outline, 1.2);
    for (int e = -1; e <= 1; e += 2) {
        ellipse(cr, x + e * s * 0.18, base - s - s * 0.1, s * 0.18, s * 0.1);
        fillStroke(cr, ink::gold, ink::outline, 1.2);
    }
    ellipse(cr, x, base - s * 0.08, s * 0.7, s * 0.12);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
}

void iceCastle(cairo_t* cr, double x, double base, double s)
{
    const Rgb top = Rgb::hex(0xe6f6ff), bot = Rgb::hex(0x9cc8f0);
    // The middle tower is 1.15 s high and the side towers 0.8 s, each with a roof of 0.35 s. At s
    // = 90, the size mapPage uses, the tallest roof ends 135 points above the base.
    for (int t = -1; t <= 1; ++t) {
        double tx = x + t * s * 0.42, th = t == 0 ? s * 1.15 : s * 0.8, tw = s * 0.26;
        cairo_rectangle(cr, tx - tw / 2, base - th, tw, th);
        fillVertical(cr, base - th, base, top, bot);
        strokeKeep(cr, ink::outline, 1.8);
        cairo_new_path(cr);
        cairo_move_to(cr, tx - tw * 0.65, base - th);
        cairo_line_to(cr, tx, base - th - s * 0.35);
        cairo_line_to(cr, tx + tw * 0.65, base - th);
        cairo_close_path(cr);
        fillStroke(cr, Rgb::hex(0x6a8fe0), ink::outline, 1.8);
        cairo_rectangle(cr, tx - tw * 0.15, base - th * 0.7, tw * 0.3, tw * 0.4);
        fillStroke(cr, Rgb::hex(0xffd46a), ink::outline, 1.2);
    }
    // The front wall runs between the centres of the side towers and is painted after them, so the
    // towers appear to rise from behind it.
    cairo_rectangle(cr, x - s * 0.42, base - s * 0.5, s * 0.84, s * 0.5);
    fillVertical(cr, base - s * 0.5, base, top, bot);
    strokeKeep(cr, ink::outline, 1.8);
    cairo_new_path(cr);
    // With y running down, an arc from pi to 2 pi passes over the top, which gives the gate its
    // round head. The two lines then carry its sides down to the ground.
    cairo_arc(cr, x, base - s * 0.08, s * 0.13, M_PI, 2 * M_PI);
    cairo_line_to(cr, x + s * 0.13, base);
    cairo_line_to(cr, x - s * 0.13, base);
    cairo_close_path(cr);
    fillStroke(cr, Rgb::hex(0x3c4a8f), ink::outline, 1.4);
}

// Paints in layers: ground, drifts, ponds, trail, button clearings, scenery, sparkles. Positions
// are picked as it goes, and freeSpot keeps the scenery off the trail and buttons computed at the
// start.
void mapPage(cairo_t* cr, double w, double h, int map)
{
    const Theme& th = kThemes[map];
    // snow ground; the edges share one colour so the pages join without a seam
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    const Rgb edge = Rgb::hex(0xeaf1fd), a = Rgb::hex(th.groundTop), b = Rgb::hex(th.groundBottom);
    cairo_pattern_add_color_stop_rgb(g, 0, edge.r, edge.g, edge.b);
    cairo_pattern_add_color_stop_rgb(g, 0.3, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 0.7, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(g, 1, edge.r, edge.g, edge.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the source pattern, so the local reference can be
    // released here. Each pattern created in these painters needs such a release or it leaks.
    cairo_pattern_destroy(g);

    const auto runs = trailOnPicture(map);
    const auto buttons = buttonsOnPicture(map);
    // Seeds are 101, 108, 115, 122 and 129, so each picture has its own repeatable layout.
    // Rejected tries in freeSpot also consume random numbers, so adding or moving one draw shifts
    // everything placed after it.
    Rng rng(101 + map * 7);
    // soft blue drifts (shadows in the snow)
    for (int i = 0; i < 22; ++i) {
        double x = rng.range(0, w), y = rng.range(30, h - 30), rx = rng.range(40, 110), ry = rx * 0.35;
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, rx);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.62, 0.70, 0.92, 0.22);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.62, 0.70, 0.92, 0);
        cairo_save(cr);
        // Scaling about (x, y) flattens the circle to 0.35 of its height. The pattern is set while
        // this scale is active, so the gradient is flattened along with the shape and still fades
        // out at its rim.
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, ry / rx);
        cairo_translate(cr, -x, -y);
        cairo_arc(cr, x, y, rx, 0, 2 * M_PI);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_pattern_destroy(p);
    }

    // ground that scenery keeps off: ponds, the castle, cottages (x, y, radius)
    struct Blocked {
        // A circle that later pieces must avoid. Its centre is lifted from the base line to
        // roughly the middle of the thing it protects.
        double x, y, r;
    };
    std::vector<Blocked> blocked;
    // a free spot: clear of the trail, the buttons (and their stars) and the page edges
    auto freeSpot = [&](double size, double& x, double& y, double side = 0.4) {
        // (the two trails of a twice-shown picture leave little room, so look hard; scenery
        // may run past the window's sides, never over a seam)
        for (int tries = 0; tries < 600; ++tries) {
            // side says how much of size must stay within the page horizontally. The castle passes
            // size 60 and side 0.9, so x stays 54 points from the edges, just over its half width
            // of about 53.
            x = rng.range(size * side, w - size * side);
            // y is the base of the piece, while the distance tests below use a point half a size
            // higher, nearer to its middle.
            y = rng.range(size * 1.4 + 4, h - 6);
            // The widest trail stroke reaches 17 points from its middle, so this leaves at least 7
            // points plus 0.7 of the size. For a size of 30 the limit is 45 points.
            if (nearestTrail(runs, x, y - size * 0.5) < 24 + size * 0.7) continue;
            bool nearButton = false;
            for (const P& bp : buttons)
                if (std::hypot(bp.x - x, bp.y - (y - size * 0.5)) < 50 + size) nearButton = true;
            // The same flag collects hits from buttons and blocked circles; either kind rejects
            // the spot and starts another try.
            for (const Blocked& b : blocked)
                if (std::hypot(b.x - x, b.y - (y - size * 0.5)) < b.r + size * 0.6) nearButton = true;
            if (!nearButton) return true;
        }
        // On failure x and y hold the last rejected position, so callers must test the result
        // before using them.
        return false;
    };
    // Shared output variables for all the freeSpot calls below, including those inside place.
    // Their values count only until the next call.
    double x, y;
    for (int i = 0; i < th.ponds; ++i) {
        const double rx = rng.range(50, 80);
        // Ponds are painted at once, not queued with the scenery, because the trail must lie above
        // them. The centre sits 0.4 rx above the spot, which makes y roughly the near shore.
        if (freeSpot(rx, x, y)) {
            pond(cr, x, y - rx * 0.4, rx, rx * 0.42);
            blocked.push_back({x, y - rx * 0.4, rx});
        }
    }
    // the trail: a soft shadow, a packed-snow band and paw prints along the middle
    strokeRuns(cr, runs, Rgb::hex(0x8fa0d8, 0.55), 34);
    // Strokes narrow from 34 to 26 to 14, so the shadow shows 4 points on each side and the
    // innermost tint marks the trodden middle. They must be drawn in this order.
    strokeRuns(cr, runs, Rgb::hex(0xfdfdff), 26);
    strokeRuns(cr, runs, Rgb::hex(0xdce6fa), 14);
    for (const auto& run : runs)
        for (size_t i = 4; i + 1 < run.size(); i += 4) {
            // Direction of travel from this sample to the next; the loop's bound on i + 1 keeps
            // that next sample in range.
            const double ang = std::atan2(run[i + 1].y - run[i].y, run[i + 1].x - run[i].x);
            // Every fourth sample gets a print, and the side alternates: i = 4 gives +4.5, i = 8
            // gives -4.5, i = 12 gives +4.5. The offset is applied at right angles to the trail.
            const double side = (i / 4) % 2 ? 4.5 : -4.5;
            cairo_save(cr);
            cairo_translate(cr, run[i].x - std::sin(ang) * side, run[i].y + std::cos(ang) * side);
            // The quarter turn lines up the print's longer axis, radius 3, with the direction of
            // travel.
            cairo_rotate(cr, ang + M_PI / 2);
            ellipse(cr, 0, 0, 2.2, 3);
            cairo_set_source_rgba(cr, 0.55, 0.62, 0.85, 0.45);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    // a snowy clearing where each button stands
    for (const P& bp : buttons) {
        // The shade lies 2 points right of the white patch and 4 points lower, so a bluish rim
        // shows along its lower right edge.
        ellipse(cr, bp.x + 2, bp.y + 16, 34, 13);
        cairo_set_source_rgba(cr, 0.55, 0.62, 0.88, 0.35);
        cairo_fill(cr);
        ellipse(cr, bp.x, bp.y + 12, 32, 12);
        setColor(cr, Rgb::hex(0xfdfdff));
        cairo_fill(cr);
    }
    // scenery, back to front by height
    struct Thing {
        double y;
        // Selects the painter in the switch below: 0 pine, 1 cottage, 2 rock, 3 snowman, 4 gift, 5
        // castle. The calls to place pass the same numbers.
        int kind;
        double x, s;
        unsigned c;
    };
    std::vector<Thing> things;
    // Tries n pieces with heights or sizes between lo and hi, and drops those without a spot.
    // Accepted pieces are not added to blocked, so they may overlap each other; the sort below
    // puts the overlap in the right order.
    auto place = [&](int n, int kind, double lo, double hi) {
        for (int i = 0; i < n; ++i) {
            const double s = rng.range(lo, hi);
            if (freeSpot(s * 0.5, x, y)) things.push_back({y, kind, x, s, 0});
        }
    };
    // The largest piece chooses first, while the page is still empty. On pages without a castle
    // freeSpot is not called, so no random numbers are used up.
    if (th.castle && freeSpot(60, x, y, 0.9)) { // whole on the page
        things.push_back({y, 5, x, 90, 0});
        blocked.push_back({x, y - 50, 60});
    }
    for (int i = 0; i < th.cottages; ++i) {
        const double s = rng.range(34, 46);
        if (freeSpot(s * 0.5, x, y)) {
            things.push_back({y, 1, x, s, 0});
            // The blocked circle sits over the cottage body: for s = 40 its centre is 16 points
            // above the base and its radius is 24.
            blocked.push_back({x, y - s * 0.4, s * 0.6});
        }
    }
    place(th.pines, 0, 40, 78);
    place(th.rocks, 2, 10, 18);
    place(th.snowmen, 3, 30, 40);
    place(th.gifts, 4, 16, 26);
    // y runs down, so ascending order paints the farther pieces first and lets nearer ones cover
    // them. The pieces must all be collected before painting starts.
    std::sort(things.begin(), things.end(), [](const Thing& l, const Thing& r) { return l.y < r.y; });
    const unsigned giftColours[4] = {0xe8413c, 0x3583ee, 0xa257e0, 0x4cbf4a};
    // Counts gifts alone, so the four colours take turns in painting order whatever other scenery
    // lies between them.
    int gi = 0;
    for (const Thing& t : things) {
        // The shadow is painted just before its own piece, inside the sorted loop, so it can fall
        // on things standing further back.
        ellipse(cr, t.x + 3, t.y, t.s * 0.4, t.s * 0.1);
        cairo_set_source_rgba(cr, 0.45, 0.52, 0.8, 0.3);
        cairo_fill(cr);
        switch (t.kind) {
        case 0: pine(cr, t.x, t.y, t.s, Rgb::hex(map == 1 ? 0x1f6a4a : 0x2a6a5a), true); break;
        case 1: cottage(cr, t.x, t.y, t.s); break;
        case 2: rock(cr, t.x, t.y, t.s); break;
        case 3: snowman(cr, t.x, t.y, t.s); break;
        case 4: gift(cr, t.x, t.y, t.s, giftColours[gi++ % 4]); break;
        case 5: iceCastle(cr, t.x, t.y, t.s); break;
        }
    }
    // sparkles
    for (int i = 0; i < 60; ++i) {
        cairo_arc(cr, rng.range(0, w), rng.range(0, h), rng.range(0.5, 1.3), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_fill(cr);
    }
}

// Fog over the locked part of the map; the first sheet fades in from its lower edge.
void fog(cairo_t* cr, double w, double h, bool fadeIn)
{
    cairo_rectangle(cr, 0, 0, w, h);
    // Runs from the bottom edge (stop 0) to the top (stop 1). On a sheet 800 high the fade reaches
    // alpha 0.45 at 64 points and the full 0.82 at 160 points above the lower edge.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, h, 0, 0);
    if (fadeIn) {
        cairo_pattern_add_color_stop_rgba(p, 0, 0.16, 0.18, 0.36, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.08, 0.16, 0.18, 0.36, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 0.2, 0.16, 0.18, 0.36, 0.82);
    } else {
        cairo_pattern_add_color_stop_rgba(p, 0, 0.16, 0.18, 0.36, 0.82);
    }
    cairo_pattern_add_color_stop_rgba(p, 1, 0.16, 0.18, 0.36, 0.82);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Rng rng(fadeIn ? 3 : 4);
    // The masks are stacked one screen above the other, so no puff may cross a top or bottom
    // edge: every joint then meets the plain fog on both sides and shows no seam.
    for (int i = 0; i < 30; ++i) {
        const double r = rng.range(30, 90), x = rng.range(0, w);
        // The range is shortened by the radius at both ends. With h = 800 and r = 90, y lies in 90
        // to 710, or 90 to 630 on the fading sheet, whose lowest tenth stays free of puffs.
        const double y = rng.range(r, (fadeIn ? h * 0.9 : h) - r);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        fillGlow(cr, x, y, 0, r, {0.8, 0.85, 1, 0.18});
    }
}

// A level button: a glossy ball with a number plate across its top (the number is a
// label drawn at (0.45 w, 0.79 h) from the bottom), a paw or crown below it.
enum class Look { Normal, Pressed, Locked };
// Draws back to front: shadow, horns, ball, emblem, gloss, plate. boss selects the gold palette,
// horns and crown; look then overrides colours and emblem, so a locked boss keeps its horns but
// shows a padlock.
void levelButton(cairo_t* cr, double w, double h, bool boss, Look look)
{
    // The ball is centred at 0.45 w to match the number label. The limits on r keep it between
    // 0.02 w and 0.88 w across, and between 0.13 h and 0.97 h down.
    const double cx = 0.45 * w, cy = h * 0.55, r = std::min(w * 0.43, h * 0.42);
    unsigned top = boss ? 0xffe27a : 0x8fd3ff, bottom = boss ? 0xf08a12 : 0x2a62c9;
    // The comma makes both assignments depend on the condition, so a locked ball turns grey
    // whether or not it is a boss.
    if (look == Look::Locked) top = 0xc3c8d8, bottom = 0x767d95;
    Rgb base = Rgb::hex(top).lighter(0.0);
    ellipse(cr, cx + 3, cy + r * 0.92, r * 0.9, r * 0.22); // shadow on the snow
    cairo_set_source_rgba(cr, 0.2, 0.25, 0.5, 0.3);
    cairo_fill(cr);
    // Horns come before the ball because their roots lie inside its circle and are meant to be
    // covered by it.
    if (boss) {
        for (int s = -1; s <= 1; s += 2) { // little horns
            cairo_move_to(cr, cx + s * r * 0.55, cy - r * 0.6);
            cairo_curve_to(cr, cx + s * r * 0.8, cy - r * 0.9, cx + s * r * 0.95, cy - r * 1.05,
                           cx + s * r * 1.0, cy - r * 1.12);
            cairo_curve_to(cr, cx + s * r * 0.95, cy - r * 0.75, cx + s * r * 0.9, cy - r * 0.5,
                           cx + s * r * 0.8, cy - r * 0.35);
            cairo_close_path(cr);
            fillStroke(cr, look == Look::Locked ? Rgb::hex(0xe0e2ea) : ink::cream, ink::outline, 1.8);
        }
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    // The gradient's inner circle is shifted up and left of the ball's centre, which places the
    // bright spot there and makes the disc read as a sphere.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 0.3 * r, cy - 0.35 * r, 0.05 * r, cx, cy, r);
    Rgb l = base.lighter(0.4), d = Rgb::hex(bottom);
    if (look == Look::Pressed) l = l.darker(0.15), d = d.darker(0.2);
    cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
    cairo_set_source(cr, p);
    // Keeps the circle in the path so that the outline stroke below can use it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    strokeKeep(cr, ink::outline, 2.4);
    cairo_new_path(cr);
    // emblem in the lower half
    const double ey = cy + r * 0.38;
    if (look == Look::Locked) {
        roundedRect(cr, cx - r * 0.22, ey - r * 0.12, r * 0.44, r * 0.34, 2);
        fillStroke(cr, Rgb::hex(0x4a5070), ink::outline, 1.2);
        cairo_arc(cr, cx, ey - r * 0.12, r * 0.14, M_PI, 2 * M_PI);
        setColor(cr, Rgb::hex(0x4a5070));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    } else if (boss) {
        cairo_move_to(cr, cx - r * 0.32, ey + r * 0.14);
        cairo_line_to(cr, cx - r * 0.36, ey - r * 0.16);
        cairo_line_to(cr, cx - r * 0.16, ey);
        cairo_line_to(cr, cx, ey - r * 0.24);
        cairo_line_to(cr, cx + r * 0.16, ey);
        cairo_line_to(cr, cx + r * 0.36, ey - r * 0.16);
        cairo_line_to(cr, cx + r * 0.32, ey + r * 0.14);
        cairo_close_path(cr);
        fillStroke(cr, Rgb::hex(0xfff3b0), ink::outline, 1.4);
    } else {
        pawPath(cr, cx, ey, r * 0.42);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
        cairo_fill(cr);
    }
    glossHighlight(cr, cx, cy, r, 0.5);
    // number plate: its centre is where the game puts the number
    const double py = h * 0.21, pw = r * 1.45, ph = std::max(17.0, h * 0.26);
    roundedRect(cr, cx - pw / 2, py - ph / 2, pw, ph, ph / 2);
    fillVertical(cr, py - ph / 2, py + ph / 2, look == Look::Locked ? Rgb::hex(0x5a6078) : Rgb::hex(0x3c4a8f),
                 look == Look::Locked ? Rgb::hex(0x40465e) : ink::night);
    strokeKeep(cr, ink::outline, 1.8);
    cairo_new_path(cr);
    // The inner line is inset by 2.5 points and its corner radius is reduced by the same amount,
    // which keeps the rim evenly wide around the ends.
    roundedRect(cr, cx - pw / 2 + 2.5, py - ph / 2 + 2.5, pw - 5, ph - 5, ph / 2 - 2.5);
    setColor(cr, (look == Look::Locked ? Rgb::hex(0xa0a4b8) : ink::gold).alpha(0.8));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    snowCap(cr, cx - pw * 0.38, py - ph / 2 + 1, pw * 0.76, 3.2, boss ? 9 : 8);
}

// The shadow's circle is 3 points lower than the disc. The margin of 3 in r leaves room for it: on
// a square picture the shadow ends 1 point above the bottom edge.
void iconButton(cairo_t* cr, double w, double h, unsigned top, unsigned bottom)
{
    const double c = w / 2, r = std::min(w, h) / 2 - 3;
    cairo_arc(cr, c, h / 2 + 2, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_arc(cr, c, h / 2 - 1, r, 0, 2 * M_PI);
    fillVertical(cr, h / 2 - r, h / 2 + r, Rgb::hex(top), Rgb::hex(bottom));
    strokeKeep(cr, ink::outline, 3);
    cairo_new_path(cr);
    glossHighlight(cr, c, h / 2 - 1, r, 0.35);
}

// The band spans 0.72 h to 0.96 h and the text is centred at 0.84 h, its middle. Call it last so
// that the words lie over the button and its emblem.
void caption(cairo_t* cr, double w, double h, const char* s)
{
    roundedRect(cr, w * 0.1, h * 0.72, w * 0.8, h * 0.24, h * 0.1);
    fillStroke(cr, ink::night.alpha(0.9), ink::outline, 1.6);
    text(cr, s, w / 2, h * 0.84, style(Face::Round, h * 0.17, 0xffffff, 0xfff2c0, 1.2), w * 0.76);
}

} // namespace

void registerMap(Registry& reg)
{
    const std::string btn = "button";
    for (int m = 0; m <= 4; ++m)
        reg.add("background/Map_" + std::to_string(m) + ".png", "",
                [m](cairo_t* cr, double w, double h) { mapPage(cr, w, h, m); });
    reg.add("background/mask2.png", "", [](cairo_t* cr, double w, double h) { fog(cr, w, h, true); });
    reg.add("background/mask3.png", "", [](cairo_t* cr, double w, double h) { fog(cr, w, h, false); });

    reg.add("comming_soon.png", btn, [](cairo_t* cr, double w, double h) {
        // a wooden sign in the snow
        for (int s = -1; s <= 1; s += 2) {
            // The posts are drawn first and start at 0.5 h, behind the board, whose lower edge at
            // 0.62 h + 6 hides their tops.
            cairo_rectangle(cr, w / 2 + s * w * 0.3 - 5, h * 0.5, 10, h * 0.46);
            fillStroke(cr, ink::woodDark, ink::outline, 2);
        }
        roundedRect(cr, 6, 6, w - 12, h * 0.62, 14);
        fillVertical(cr, 6, h * 0.68, Rgb::hex(0xd08a4a), ink::wood);
        strokeKeep(cr, ink::outline, 3);
        cairo_new_path(cr);
        // Two lines at one and two thirds of the board's height divide it into three planks.
        for (int i = 1; i <= 2; ++i) {
            cairo_move_to(cr, 16, 6 + h * 0.62 * i / 3);
            cairo_line_to(cr, w - 16, 6 + h * 0.62 * i / 3);
        }
        setColor(cr, ink::woodDark.alpha(0.5));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        text(cr, "More levels", w / 2, h * 0.24, style(Face::Display, h * 0.22, 0xffffff, 0xfff2c0, 2.6),
             w - 30);
        text(cr, "coming soon!", w / 2, h * 0.48, style(Face::Display, h * 0.2, 0xfff27a, 0xffc933, 2.4),
             w - 30);
        snowCap(cr, 12, 8, w - 24, 8, 21);
        // The mound spans 0.88 h to h and is painted last, which buries the feet of the posts at
        // 0.96 h.
        ellipse(cr, w / 2, h * 0.94, w * 0.42, h * 0.06);
        setColor(cr, ink::white);
        cairo_fill(cr);
    });

    const char* kinds[3] = {"btn", "bts", "btd"};
    // Paired by index with the file name prefixes above: btn is normal, bts pressed and btd
    // locked. Both arrays must keep the same order.
    const Look looks[3] = {Look::Normal, Look::Pressed, Look::Locked};
    for (int k = 0; k < 3; ++k) {
        const Look look = looks[k];
        reg.add(std::string(kinds[k]) + "_level_small.png", btn,
                [look](cairo_t* cr, double w, double h) { levelButton(cr, w, h, false, look); });
        reg.add(std::string(kinds[k]) + "_level_yellow.png", btn,
                [look](cairo_t* cr, double w, double h) { levelButton(cr, w, h, true, look); });
    }

    reg.add("avatar.png", btn, [](cairo_t* cr, double w, double h) {
        // a map pin with the player's cat; its tip is the anchor at the bottom centre
        const double cx = w / 2, cy = w / 2, r = w / 2 - 3;
        // The outline starts at the tip, climbs to the left end of the head, follows the arc over
        // the top and comes back down. The head's centre is taken from the width, so a taller
        // picture lengthens just the point.
        cairo_move_to(cr, cx, h - 2);
        cairo_curve_to(cr, cx - r * 0.5, h * 0.75, cx - r, cy + r * 0.6, cx - r, cy);
        cairo_arc(cr, cx, cy, r, M_PI, 2 * M_PI);
        cairo_curve_to(cr, cx + r, cy + r * 0.6, cx + r * 0.5, h * 0.75, cx, h - 2);
        cairo_close_path(cr);
        fillVertical(cr, 0, h, Rgb::hex(0xff8a7a), Rgb::hex(0xc81e32));
        strokeKeep(cr, ink::outline, 3);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
        fillStroke(cr, ink::cream, ink::outline, 2);
        // cat face
        for (int s = -1; s <= 1; s += 2) {
            // The ears are painted before the face so that the face's ellipse covers their lower
            // edges.
            cairo_move_to(cr, cx + s * r * 0.5, cy - r * 0.05);
            cairo_line_to(cr, cx + s * r * 0.45, cy - r * 0.6);
            cairo_line_to(cr, cx + s * r * 0.12, cy - r * 0.3);
            cairo_close_path(cr);
            fillStroke(cr, Rgb::hex(0xffa64d), ink::outline, 1.6);
        }
        ellipse(cr, cx, cy + r * 0.08, r * 0.52, r * 0.42);
        fillStroke(cr, Rgb::hex(0xffa64d), ink::outline, 1.6);
        for (int s = -1; s <= 1; s += 2) {
            cairo_arc(cr, cx + s * r * 0.2, cy + r * 0.02, r * 0.07, 0, 2 * M_PI);
            setColor(cr, ink::outline);
            cairo_fill(cr);
        }
        cairo_arc(cr, cx, cy + r * 0.2, r * 0.06, 0, 2 * M_PI);
        setColor(cr, Rgb::hex(0xff6f91));
        cairo_fill(cr);
        glossHighlight(cr, cx, cy, r, 0.4);
    });

    // ---- the map's top bar ----
    reg.add("level_select_mid.png", btn, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 2, 3, w - 4, h - 6, (h - 6) / 2);
        fillVertical(cr, 3, h - 3, Rgb::hex(0x141a3c), Rgb::hex(0x2a3366));
        strokeKeep(cr, ink::outline, 2.5);
        cairo_new_path(cr);
        // The gold line lies 3 points inside the plate on all sides, with its end radius reduced
        // to match, so both shapes stay concentric capsules.
        roundedRect(cr, 5, 6, w - 10, h - 12, (h - 12) / 2);
        setColor(cr, ink::gold.alpha(0.55));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    });
    reg.add("btn_plus.png", btn, [](cairo_t* cr, double w, double h) {
        iconButton(cr, w, h, 0x8be86a, 0x2f9a2a);
        cairo_move_to(cr, w / 2, h * 0.26);
        cairo_line_to(cr, w / 2, h * 0.7);
        cairo_move_to(cr, w * 0.28, h * 0.48);
        cairo_line_to(cr, w * 0.72, h * 0.48);
        inkedLine(cr, ink::white, w * 0.2, w * 0.11);
    });
    reg.add("btn_return.png", btn, [](cairo_t* cr, double w, double h) {
        iconButton(cr, w, h, 0xffe27a, 0xf08a12);
        cairo_move_to(cr, w * 0.66, h * 0.3);
        cairo_curve_to(cr, w * 0.8, h * 0.45, w * 0.7, h * 0.7, w * 0.42, h * 0.66);
        inkedLine(cr, ink::white, 10, 5.5);
        // The arrowhead comes after the shaft, whose end at 0.42 w lies inside the head's base at
        // 0.45 w and is hidden by it.
        cairo_move_to(cr, w * 0.26, h * 0.66);
        cairo_line_to(cr, w * 0.45, h * 0.5);
        cairo_line_to(cr, w * 0.45, h * 0.82);
        cairo_close_path(cr);
        fillStroke(cr, ink::white, ink::outline, 2.5);
    });
    reg.add("btn_shop.png", btn, [](cairo_t* cr, double w, double h) {
        iconButton(cr, w, h, 0xff8a7a, 0xc81e32);
        // a shopping bag
        cairo_arc(cr, w / 2, h * 0.3, w * 0.1, M_PI, 2 * M_PI);
        inkedLine(cr, ink::white, 6, 3);
        // The bag's top edge passes through the centre of the handle's half circle, so the bag
        // covers the handle's ends.
        roundedRect(cr, w * 0.3, h * 0.3, w * 0.4, h * 0.32, 4);
        fillStroke(cr, Rgb::hex(0xffe27a), ink::outline, 2.2);
        pawPath(cr, w / 2, h * 0.47, w * 0.18);
        setColor(cr, ink::goldDark);
        cairo_fill(cr);
        caption(cr, w, h, "Shop");
    });
    reg.add("btn_daily_mission.png", btn, [](cairo_t* cr, double w, double h) {
        iconButton(cr, w, h, 0x8fd3ff, 0x2a62c9);
        // a clipboard with ticks
        roundedRect(cr, w * 0.3, h * 0.16, w * 0.4, h * 0.5, 4);
        fillStroke(cr, ink::cream, ink::outline, 2.2);
        roundedRect(cr, w * 0.42, h * 0.12, w * 0.16, h * 0.08, 2);
        fillStroke(cr, ink::wood, ink::outline, 1.4);
        for (int i = 0; i < 3; ++i) {
            // The three rows sit 0.12 h apart, at 0.29, 0.41 and 0.53 h, which leaves the caption
            // band from 0.72 h free.
            cairo_move_to(cr, w * 0.36, h * (0.29 + i * 0.12));
            cairo_line_to(cr, w * 0.4, h * (0.33 + i * 0.12));
            cairo_line_to(cr, w * 0.46, h * (0.25 + i * 0.12));
            setColor(cr, ink::green);
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
            cairo_move_to(cr, w * 0.5, h * (0.29 + i * 0.12));
            cairo_line_to(cr, w * 0.64, h * (0.29 + i * 0.12));
            setColor(cr, Rgb::hex(0x8b97cf));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        caption(cr, w, h, "Daily");
    });
    reg.add("btn_spin.png", btn, [](cairo_t* cr, double w, double h) {
        iconButton(cr, w, h, 0xc89aff, 0x6a2aa8);
        const double cx = w / 2, cy = h * 0.4, r = w * 0.24;
        const unsigned cs[3] = {0xe8413c, 0xffc928, 0x3583ee};
        // Nine wedges of 40 degrees in three repeating colours. Because 9 is a multiple of 3, the
        // last wedge also differs from the first.
        for (int i = 0; i < 9; ++i) {
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, r, i * 2 * M_PI / 9, (i + 1) * 2 * M_PI / 9);
            cairo_close_path(cr);
            setColor(cr, Rgb::hex(cs[i % 3]));
            cairo_fill(cr);
        }
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        strokeKeep(cr, ink::outline, 2.2);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r * 0.25, 0, 2 * M_PI);
        fillStroke(cr, ink::gold, ink::outline, 1.4);
        // The marker's base lies 4 points above the rim and its tip 6 points inside it, so it must
        // be painted after the wheel.
        cairo_move_to(cr, cx - 5, cy - r - 4);
        cairo_line_to(cr, cx + 5, cy - r - 4);
        cairo_line_to(cr, cx, cy - r + 6);
        cairo_close_path(cr);
        fillStroke(cr, ink::white, ink::outline, 1.4);
        caption(cr, w, h, "Spin");
    });
    reg.add("btn_challenge.png", btn, [](cairo_t* cr, double w, double h) {
        iconButton(cr, w, h, 0xffa64d, 0xc8501e);
        starPath(cr, w / 2, h * 0.4, w * 0.22, w * 0.1, 5);
        fillStroke(cr, ink::gold, ink::outline, 2);
        text(cr, "∞", w / 2, h * 0.42, style(Face::Sans, h * 0.16, 0x7a3a00, 0x7a3a00, 0), w);
        caption(cr, w, h, "Endless");
    });
    reg.add("red_mark.png", btn, [](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * M_PI);
        fillVertical(cr, 0, h, Rgb::hex(0xff6a5a), Rgb::hex(0xc81e32));
        strokeKeep(cr, ink::white, 2.2);
        cairo_new_path(cr);
        // A dark ring 1.2 wide at 0.8 from the edge covers w/2 - 1.4 to w/2 - 0.2, closing off the
        // white ring without leaving the picture.
        cairo_arc(cr, w / 2, h / 2, w / 2 - 0.8, 0, 2 * M_PI);
        strokeKeep(cr, ink::outline, 1.2);
        cairo_new_path(cr);
    });
}

} // namespace baker
