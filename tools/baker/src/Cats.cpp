// Cats: the five puppet cats. Every part is its own frame; the puppet places the parts
// by the layout table below (the game's own table: positions in the parent's unscaled
// coordinates, y up) and turns them about their anchors, so each part is drawn around
// its joint: ears grow from the head, arms hang from the shoulder, the tail from its root.
// The silhouettes ("_Mask") of a locked cat are the same shapes in one flat colour.
#include "Atlas.h"
#include "Paint.h"
#include "Registry.h"
#include "Review.h"
#include "Sizes.h"

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

namespace baker {
namespace {

// Draws five cats as loose parts, each in a frame of its own, and puts them together again for
// pictures and check sheets. One table, kCats, feeds both halves: the drawing functions take
// shapes, colours and joints from it, and buildCat takes the places where the parts are attached.
// registerCats files the parts by name, buildCat makes a tree of nodes with the same names, and
// drawNode walks that tree and asks a painter for the size and the picture of each frame. The
// painter reads either finished images or the registry's drawings, so the parts must be available
// there before a whole cat is drawn. Layout coordinates have y up, and code that draws in them has
// to flip the context first.
struct Pt {
    double x, y;
};

// kCats fills this struct by position, without naming the fields. Inserting or reordering a field
// shifts the later values of all five rows, often without an error, since many neighbours have the
// same type.
struct CatSpec {
    // layout (from the puppet's table); fractions are of the body's size
    Pt headAt;     // fraction of body
    Pt earL, earR; // head coordinates
    Pt eyeL, eyeR; // head coordinates
    Pt armL, armR; // body coordinates
    Pt tailAt;     // fraction of body
    // Joints as fractions of the part's frame, measured from its lower left corner. Ears and arms
    // have only the left one here; the right one is taken as 1 - x with the same y.
    Pt earAnchorL, armAnchorL, tailAnchor;
    // Centres of the hat parts in head coordinates. Only cats 4 and 5 wear one, and only cat 5 has
    // the part at the back; elsewhere the zeros are not read.
    Pt capAt{0, 0}, capBackAt{0, 0};
    // Centres of the tear frames in head coordinates, used when a crying cat is put together.
    Pt tearL, tearR;
    // looks
    Rgb fur, belly, stripe, eye;
    int pattern; // 0 tabby, 1 tuxedo, 2 calico, 3 plain dark, 4 colour points
    // head ellipse in head coordinates (y up)
    Pt faceC;
    double faceRx, faceRy;
    // torso ellipse in body coordinates
    Pt torsoC;
    double torsoRx, torsoRy;
};

// Cat n is row n - 1. The blocks of numbers follow the order of the struct, from headAt to the
// torso radii.
const CatSpec kCats[5] = {
    // 1: ginger tabby
    {{0.48, 0.85},
     {58, 88},
     {117, 88},
     {58, 60},
     {119, 60},
     {25, 83},
     {94, 83},
     {0.08, 0.6},
     {0.8, 0.5},
     {0.8, 0.8},
     {0.8, 0.3},
     {0, 0},
     {0, 0},
     {58, 37},
     {118, 37},
     Rgb::hex(0xffa64d),
     Rgb::hex(0xfff0dc),
     Rgb::hex(0xd9661f),
     Rgb::hex(0x6fcf3f),
     0,
     {88.5, 57},
     84,
     54,
     {60, 46},
     44,
     46},
    // 2: blue-grey tuxedo, sitting side-on
    {{0.35, 0.84},
     {35, 104},
     {120, 104},
     {49, 85},
     {104, 85},
     {15, 85},
     {50, 85},
     {0.16, 0.52},
     {0.7, 0.35},
     {0.92, 0.72},
     {0.8, 0.3},
     {0, 0},
     {0, 0},
     {48, 56},
     {108, 56},
     Rgb::hex(0x7f8cb0),
     Rgb::hex(0xffffff),
     Rgb::hex(0x5d6888),
     Rgb::hex(0xf5c542),
     1,
     {77, 66},
     74,
     60,
     {32.5, 46},
     31,
     46},
    // 3: calico
    {{0.5, 0.85},
     {45, 88},
     {104, 86},
     {40, 52},
     {104, 52},
     {32, 90},
     {89, 90},
     {0.16, 0.52},
     {0.76, 0.4},
     {0.88, 0.76},
     {0.8, 0.3},
     {0, 0},
     {0, 0},
     {38, 38},
     {101, 38},
     Rgb::hex(0xfdf8f0),
     Rgb::hex(0xffffff),
     Rgb::hex(0xf0913e),
     Rgb::hex(0x4aa8ff),
     2,
     {72.5, 50},
     70,
     48,
     {60.5, 48},
     45,
     49},
    // 4: black cat in a beanie and scarf
    {{0.5, 0.7},
     {34, 136},
     {135, 136},
     {55, 110},
     {115, 110},
     {25, 76},
     {90, 76},
     {0.18, 0.35},
     {0.75, 0.58},
     {0.9, 0.85},
     {0.9, 0.12},
     {80, 174},
     {0, 0},
     {57, 82},
     {121, 82},
     Rgb::hex(0x403a52),
     Rgb::hex(0x6f6888),
     Rgb::hex(0x2c2838),
     Rgb::hex(0xffd23a),
     3,
     {85, 100},
     78,
     57,
     {57.5, 44},
     43,
     45},
    // 5: cream colour-point kitten in a winter hat
    {{0.5, 0.7},
     {45, 95},
     {135, 123},
     {46, 64},
     {108, 64},
     {12, 65},
     {63, 65},
     {0.18, 0.5},
     {0.63, 0.45},
     {0.83, 0.7},
     {0.8, 0.3},
     {80, 118},
     {29, 135},
     {47, 37},
     {104, 37},
     Rgb::hex(0xf7e6c8),
     Rgb::hex(0xfffaf0),
     Rgb::hex(0x8a6450),
     Rgb::hex(0x5aa0ff),
     4,
     {77, 60},
     74,
     55,
     {37.5, 38},
     30,
     39},
};

const Rgb kPink = Rgb::hex(0xff8fab);
// Half of this width, 1.3 points, falls outside the shape, so a shape needs at least that much
// distance from the edge of its frame.
const double kLine = 2.6; // outline width of the cats, points

// Draw in the frame's own coordinates with y up (the puppet's convention).
void yUp(cairo_t* cr, double h)
{
    // The origin moves to the lower left corner and then y is flipped: a point at y = 10 comes out
    // at h - 10. Nothing is saved here, so the flip stays until the caller of the drawing restores
    // the context.
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
}

// Leaves the path in place, which callers use right afterwards to outline or clip the same shape.
void furFill(cairo_t* cr, const Rgb& c, double y0, double y1)
{
    // light from above: y0 is the bottom (y up), y1 the top
    fillVertical(cr, y1, y0, c.lighter(0.18), c.darker(0.1));
}

// ---------------------------------------------------------------- head
void drawHead(cairo_t* cr, const CatSpec& k, int n, double /*w*/, double h, bool crying)
{
    yUp(cr, h);
    Pt c = k.faceC;
    double rx = k.faceRx, ry = k.faceRy;
    // The distance between the eyes is the ruler for the muzzle, cheeks, whiskers and nose: cat 1
    // has its middle at 88.5 and a gap of 61. The height comes from the left eye alone, so both
    // eyes of a cat must be level in the table.
    double midX = (k.eyeL.x + k.eyeR.x) / 2, eyeY = k.eyeL.y, gap = k.eyeR.x - k.eyeL.x;
    if (n == 4) {
        // scarf under the face (the head hangs low on this cat)
        roundedRect(cr, c.x - rx * 0.85, 4, rx * 1.7, 40, 18);
        // The scarf spans y = 4 to 44 while this cat's face ends at 43, so the two just overlap
        // and the face, drawn later, covers the join.
        fillVertical(cr, 44, 4, Rgb::hex(0x52c46a), Rgb::hex(0x1f8a4a));
        strokeKeep(cr, ink::outline, kLine);
        cairo_new_path(cr);
        cairo_save(cr);
        // The path was cleared after the outline, so the same rectangle is built again as a clip
        // for the stripes. Both copies have to keep the same numbers.
        roundedRect(cr, c.x - rx * 0.85, 4, rx * 1.7, 40, 18);
        cairo_clip(cr);
        for (double x = c.x - rx; x < c.x + rx; x += 22) {
            cairo_rectangle(cr, x, 0, 8, 50);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // face
    cairo_new_path(cr);
    ellipse(cr, c.x, c.y, rx, ry);
    cairo_save(cr);
    furFill(cr, k.fur, c.y - ry, c.y + ry);
    // The fill has kept the ellipse, which now becomes the clip, so the markings below may run
    // over the edge of the face.
    cairo_clip(cr);
    // patterns, clipped to the face
    if (k.pattern == 0) {
        for (int i = -1; i <= 1; ++i) { // tabby "M" stripes on the forehead
            // The stripes begin 2 points above the face so that no gap shows at the edge. They
            // lean together from 14 to 11 points off the middle, and the centre one reaches 6
            // points lower than the outer two.
            cairo_move_to(cr, midX + i * 14, c.y + ry + 2);
            cairo_line_to(cr, midX + i * 11, c.y + ry - 22 + std::abs(i) * 6);
        }
        for (int s = -1; s <= 1; s += 2)
            for (int j = 0; j < 2; ++j) {
                cairo_move_to(cr, c.x + s * (rx + 2), c.y + 8 - j * 14);
                cairo_line_to(cr, c.x + s * (rx - 20), c.y + 5 - j * 14);
            }
        setColor(cr, k.stripe);
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    } else if (k.pattern == 2) {
        // Both patches are centred near the edge of the face, and the clip trims them to the head.
        ellipse(cr, c.x - rx * 0.7, c.y + ry * 0.6, rx * 0.5, ry * 0.6);
        setColor(cr, k.stripe);
        cairo_fill(cr);
        ellipse(cr, c.x + rx * 0.75, c.y + ry * 0.55, rx * 0.45, ry * 0.55);
        setColor(cr, Rgb::hex(0x4a3a35));
        cairo_fill(cr);
    } else if (k.pattern == 4) {
        ellipse(cr, midX, eyeY - gap * 0.45, gap * 0.62, gap * 0.5); // darker mask round the muzzle
        cairo_set_source_rgba(cr, k.stripe.r, k.stripe.g, k.stripe.b, 0.45);
        cairo_fill(cr);
    }
    // muzzle
    if (k.pattern == 1 || k.pattern == 3 || k.pattern == 0 || k.pattern == 2) {
        // The two halves of the muzzle overlap and are filled together, so the slightly
        // translucent white does not double in the middle. Pattern 4 has its dark mask instead.
        ellipse(cr, midX - gap * 0.2, eyeY - gap * 0.6, gap * 0.3, gap * 0.24);
        ellipse(cr, midX + gap * 0.2, eyeY - gap * 0.6, gap * 0.3, gap * 0.24);
        setColor(cr, k.pattern == 3 ? k.belly : Rgb::hex(0xffffff, 0.95));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    // Clipping used up the ellipse, so it is built again. The outline comes after the restore,
    // because the clip would cut away its outer half.
    ellipse(cr, c.x, c.y, rx, ry);
    strokeKeep(cr, ink::outline, kLine);
    cairo_new_path(cr);

    // cheeks
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, midX + s * gap * 0.78, eyeY - gap * 0.48, gap * 0.16, gap * 0.1);
        // A crying cat gets stronger red cheeks, 0.55 instead of 0.35.
        cairo_set_source_rgba(cr, 1, 0.45, 0.55, crying ? 0.55 : 0.35);
        cairo_fill(cr);
    }
    // whiskers
    for (int s = -1; s <= 1; s += 2)
        for (int j = -1; j <= 1; ++j) {
            // Three whiskers on each side, 4 points apart at the root and 9 at the tips, so they
            // fan out.
            cairo_move_to(cr, midX + s * gap * 0.5, eyeY - gap * 0.6 + j * 4);
            cairo_line_to(cr, midX + s * gap * 1.05, eyeY - gap * 0.55 + j * 9);
        }
    setColor(cr, ink::outline.alpha(0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // nose
    double ny = eyeY - gap * 0.42;
    cairo_move_to(cr, midX - 6, ny + 3);
    cairo_line_to(cr, midX + 6, ny + 3);
    cairo_line_to(cr, midX, ny - 4);
    cairo_close_path(cr);
    fillStroke(cr, kPink, ink::outline, 1.6);
    // mouth
    double my = ny - 5;
    if (!crying) {
        cairo_move_to(cr, midX, ny - 4);
        cairo_line_to(cr, midX, my);
        cairo_move_to(cr, midX - 11, my + 2);
        cairo_curve_to(cr, midX - 8, my - 5, midX - 2, my - 5, midX, my);
        cairo_curve_to(cr, midX + 2, my - 5, midX + 8, my - 5, midX + 11, my + 2);
        setColor(cr, ink::outline);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else {
        // wobbly open mouth and worried brows
        cairo_move_to(cr, midX - 10, my - 10);
        cairo_curve_to(cr, midX - 8, my - 1, midX + 8, my - 1, midX + 10, my - 10);
        cairo_curve_to(cr, midX + 6, my - 7, midX - 6, my - 7, midX - 10, my - 10);
        cairo_close_path(cr);
        fillStroke(cr, Rgb::hex(0x9a2a4a), ink::outline, 1.8);
        for (int s = -1; s <= 1; s += 2) {
            double ex = s < 0 ? k.eyeL.x : k.eyeR.x;
            cairo_move_to(cr, ex - s * 12, eyeY + 22);
            cairo_line_to(cr, ex + s * 10, eyeY + 28);
        }
        setColor(cr, ink::outline);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

// ---------------------------------------------------------------- ears, eyes
void drawEar(cairo_t* cr, const CatSpec& k, double w, double h, bool right)
{
    // The mirror comes before everything else, so the code below always draws a left ear.
    if (right) { // the right ear is the left one mirrored (their anchors mirror too)
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    yUp(cr, h);
    // The joint in points. The tip and both base corners are laid out around it, so a new anchor
    // in the table also changes the shape of the ear.
    Pt p{k.earAnchorL.x * w, k.earAnchorL.y * h};
    Pt tip{w * 0.12, h * 0.95};
    // The base corners lie below the joint, one to the right and one far to the left, and are kept
    // 2 points inside the frame. For cat 1 with its anchor at 0.8 the right corner would fall on
    // the frame's edge and is pulled in to w - 2.
    Pt b1{std::min(w - 2, p.x + w * 0.2), std::max(2.0, p.y - h * 0.35)};
    Pt b2{std::max(2.0, p.x - w * 0.62), std::max(2.0, p.y - h * 0.45)};
    // Takes the tip and the two base corners and joins them with slightly bowed sides; the base is
    // closed with a straight line.
    auto tri = [&](Pt a, Pt b, Pt c2) {
        cairo_move_to(cr, b.x, b.y);
        cairo_curve_to(cr, b.x - 4, b.y + (a.y - b.y) * 0.6, a.x + 6, a.y - 2, a.x, a.y);
        cairo_curve_to(cr, a.x - 2, a.y - 8, c2.x - 3, c2.y + (a.y - c2.y) * 0.5, c2.x, c2.y);
        cairo_close_path(cr);
    };
    tri(tip, b1, b2);
    // The colour point cat has ears in its dark marking colour instead of its fur colour.
    furFill(cr, k.pattern == 4 ? k.stripe : k.fur, 0, h);
    strokeKeep(cr, ink::outline, kLine);
    cairo_new_path(cr);
    // The pink inside is the same shape drawn towards the joint, the tip by a quarter of the way
    // and the base corners by 45 percent, so it follows every change of the outer ear.
    Pt it{tip.x + (p.x - tip.x) * 0.25, tip.y + (p.y - tip.y) * 0.25};
    Pt ib1{b1.x + (p.x - b1.x) * 0.45, b1.y + (p.y - b1.y) * 0.45};
    Pt ib2{b2.x + (p.x - b2.x) * 0.45, b2.y + (p.y - b2.y) * 0.45};
    tri(it, ib1, ib2);
    setColor(cr, kPink.lighter(0.2));
    cairo_fill(cr);
}

void drawEye(cairo_t* cr, const CatSpec& k, double w, double h)
{
    double cx = w / 2, cy = h / 2;
    // No flip here, so y runs down in this function. Both eyes use the same unmirrored drawing,
    // which keeps the glints on the same side.
    ellipse(cr, cx, cy, w / 2 - 1.5, h / 2 - 1.5);
    fillStroke(cr, ink::white, ink::outline, 2.2);
    // The iris and the pupil sit 1 point right of and 2 points below the centre of the white, and
    // they have to share that offset.
    ellipse(cr, cx + 1, cy + 2, w * 0.34, h * 0.36);
    // The light end of the gradient lies 3 points lower than the middle of the iris, so the iris
    // brightens towards the bottom.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx + 1, cy + 5, 1, cx + 1, cy + 2, h * 0.36);
    Rgb l = k.eye.lighter(0.35), d = k.eye.darker(0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    ellipse(cr, cx + 1, cy + 2, w * 0.17, h * 0.24);
    setColor(cr, ink::outline);
    cairo_fill(cr);
    cairo_arc(cr, cx - w * 0.1, cy - h * 0.12, w * 0.12, 0, 2 * M_PI);
    setColor(cr, ink::white);
    cairo_fill(cr);
    cairo_arc(cr, cx + w * 0.14, cy + h * 0.18, w * 0.05, 0, 2 * M_PI);
    cairo_fill(cr);
}

// ---------------------------------------------------------------- body, arms, tail
void drawBody(cairo_t* cr, const CatSpec& k, int n, double w, double h)
{
    yUp(cr, h);
    Pt c = k.torsoC;
    // Patterns 1 and 2 have white paws, pattern 4 has dark ones, and the others a lighter tone of
    // the fur. drawArm makes the same choice and should stay in step, so that hands and feet
    // match.
    Rgb paw =
        (k.pattern == 1 || k.pattern == 2) ? ink::white : (k.pattern == 4 ? k.stripe : k.fur.lighter(0.2));
    // The haunch is placed from the right edge of the frame and drawn before the torso, which
    // covers where they meet.
    if (n == 2) { // haunch of the side-on cat
        ellipse(cr, w - 30, 30, 28, 28);
        furFill(cr, k.fur, 0, 60);
        strokeKeep(cr, ink::outline, kLine);
        cairo_new_path(cr);
        ellipse(cr, w - 16, 7, 14, 7);
        fillStroke(cr, paw, ink::outline, kLine);
    }
    // feet
    for (int s = -1; s <= 1; s += 2) {
        // The feet are 16 points high from the bottom of the frame; the torso is painted later and
        // hides their upper part.
        ellipse(cr, c.x + s * k.torsoRx * 0.45, 8, k.torsoRx * 0.36, 8);
        fillStroke(cr, paw, ink::outline, kLine);
    }
    ellipse(cr, c.x, c.y, k.torsoRx, k.torsoRy);
    cairo_save(cr);
    furFill(cr, k.fur, c.y - k.torsoRy, c.y + k.torsoRy);
    cairo_clip(cr);
    if (k.pattern == 0) {
        for (int s = -1; s <= 1; s += 2)
            for (int j = 0; j < 3; ++j) {
                // Three stripes on each flank, 16 points apart. They start 2 points outside the
                // torso and are cut by the clip.
                cairo_move_to(cr, c.x + s * (k.torsoRx + 2), c.y + 18 - j * 16);
                cairo_line_to(cr, c.x + s * (k.torsoRx - 16), c.y + 14 - j * 16);
            }
        setColor(cr, k.stripe);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    } else if (k.pattern == 2) {
        ellipse(cr, c.x + k.torsoRx * 0.7, c.y + 10, k.torsoRx * 0.45, k.torsoRy * 0.45);
        setColor(cr, k.stripe);
        cairo_fill(cr);
        ellipse(cr, c.x - k.torsoRx * 0.8, c.y - 14, k.torsoRx * 0.4, k.torsoRy * 0.35);
        setColor(cr, Rgb::hex(0x4a3a35));
        cairo_fill(cr);
    }
    // belly
    ellipse(cr, c.x, c.y - k.torsoRy * 0.1, k.torsoRx * 0.58, k.torsoRy * 0.66);
    setColor(cr, k.belly.alpha(k.pattern == 3 ? 0.6 : 0.95));
    cairo_fill(cr);
    cairo_restore(cr);
    // Built again for the same reason as on the head: the clip took the path, and the outline must
    // not be clipped.
    ellipse(cr, c.x, c.y, k.torsoRx, k.torsoRy);
    strokeKeep(cr, ink::outline, kLine);
    cairo_new_path(cr);
    if (n == 5) { // a little bell collar on the kitten
        cairo_arc(cr, c.x, c.y + k.torsoRy * 0.62, 5.5, 0, 2 * M_PI);
        fillStroke(cr, ink::gold, ink::outline, 1.6);
    }
}

// The arm's own size (the limb as designed); its frame is larger, so that the round
// shoulder around the pivot stays whole inside it: turning about the pivot then never
// shows a cut end, and the shoulder always meets the body.
const Size kArmLimb[5] = {{36, 54}, {34, 54}, {36, 56}, {36, 54}, {32, 50}};

void drawArm(cairo_t* cr, const CatSpec& k, int n, double w, double h, bool right)
{
    if (right) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    yUp(cr, h);
    // n picks the row, so it has to be 1 to 5.
    const double lw = kArmLimb[n - 1].w, lh = kArmLimb[n - 1].h;
    // the pivot sits at the anchor of the (larger) frame; the paw keeps its place from it
    const Pt s{k.armAnchorL.x * w, k.armAnchorL.y * h};
    // The paw is measured from the pivot with the limb's size and not the frame's, so a larger
    // frame does not lengthen the arm. For cat 1 it lies 0.44 * 36 = 15.8 points to the left of
    // the pivot and 43.2 - 11 = 32.2 below it.
    const Pt paw{s.x + (0.36 - k.armAnchorL.x) * lw, s.y + 11 - k.armAnchorL.y * lh};
    Rgb pawC =
        (k.pattern == 1 || k.pattern == 2) ? ink::white : (k.pattern == 4 ? k.stripe : k.fur.lighter(0.25));
    // The arm is one thick line drawn twice: dark and 5.2 points wider, then fur on top, which
    // leaves an outline of 2.6 points. For cat 1 the widths are 23.2 and 18.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, s.x, s.y);
        cairo_curve_to(cr, s.x - 2, s.y - (s.y - paw.y) * 0.4, paw.x + 3, paw.y + 14, paw.x, paw.y);
        setColor(cr, pass == 0 ? ink::outline : k.fur);
        cairo_set_line_width(cr, pass == 0 ? lw * 0.5 + kLine * 2 : lw * 0.5);
        // The round cap at the pivot is the shoulder. It is centred on the point the arm turns
        // about, so it looks the same at every angle.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // The paw covers the lower end of the line with its cap.
    ellipse(cr, paw.x, paw.y - 1, lw * 0.3, 9);
    fillStroke(cr, pawC, ink::outline, kLine);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, paw.x + i * 4, paw.y - 8);
        cairo_line_to(cr, paw.x + i * 4, paw.y - 4);
    }
    setColor(cr, ink::outline.alpha(0.6));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

void drawTail(cairo_t* cr, const CatSpec& k, double w, double h)
{
    yUp(cr, h);
    Pt r{k.tailAnchor.x * w, k.tailAnchor.y * h};
    Pt tip{w * 0.18, h * 0.9};
    // The curve is needed three times, for the outline, the fur and the markings, so it is kept in
    // one place.
    auto path = [&]() {
        cairo_move_to(cr, r.x, r.y);
        cairo_curve_to(cr, r.x - w * 0.55, r.y - h * 0.05, w * 0.02, h * 0.5, tip.x, tip.y);
    };
    // Outline and fur are made as for the arm, with a fur width of 16.
    for (int pass = 0; pass < 2; ++pass) {
        path();
        setColor(cr, pass == 0 ? ink::outline : k.fur);
        cairo_set_line_width(cr, pass == 0 ? 16 + kLine * 2 : 16);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // tip colour (stripes for the tabby, dark tip for the colour point, white for the tuxedo)
    cairo_push_group(cr);
    path();
    cairo_set_line_width(cr, 16);
    setColor(cr, k.fur);
    cairo_stroke(cr);
    // This works only because the group holds nothing but the fur line: drawn straight on the
    // context, the markings would also stick to the dark outline and whatever lies behind the
    // tail.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP); // markings only where the tail is
    if (k.pattern == 0 || k.pattern == 3) {
        for (int i = 0; i < 4; ++i) {
            // Four slanted bars across the whole width, 0.14 h apart. They start at 0.45 h on the
            // left, so the root of the tail stays plain.
            cairo_move_to(cr, 0, h * (0.45 + i * 0.14));
            cairo_line_to(cr, w, h * (0.35 + i * 0.14));
        }
        setColor(cr, k.stripe);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    } else {
        // A disc of radius 16 round the tip is wider than the tail, whose half width is 8, so it
        // colours the whole end.
        cairo_arc(cr, tip.x, tip.y, 16, 0, 2 * M_PI);
        setColor(cr, k.pattern == 4 ? k.stripe : (k.pattern == 2 ? Rgb::hex(0x4a3a35) : ink::white));
        cairo_fill(cr);
    }
    // Ending the group also brings back the operator that was set before it, so the paint that
    // follows lays the marked tail over the outlined one in the normal way.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// ---------------------------------------------------------------- caps
void drawBeanie(cairo_t* cr, double w, double h)
{
    yUp(cr, h);
    // dome
    cairo_move_to(cr, 10, 22);
    // The dome is laid out for a fixed width of about 150 points. The curve does not reach its
    // control points at 70; its top is at 22 + 0.75 * 48 = 58.
    cairo_curve_to(cr, 10, 70, 140, 70, 140, 22);
    cairo_close_path(cr);
    fillVertical(cr, 70, 14, Rgb::hex(0xff6a5a), Rgb::hex(0xc81e32));
    strokeKeep(cr, ink::outline, kLine);
    cairo_new_path(cr);
    cairo_save(cr);
    // Must repeat the dome's outline exactly, since it clips the white bands to the knitted cap.
    cairo_move_to(cr, 10, 22);
    cairo_curve_to(cr, 10, 70, 140, 70, 140, 22);
    cairo_close_path(cr);
    cairo_clip(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, 0, 30 + i * 12, w, 5);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
    // knitted rim
    roundedRect(cr, 4, 6, 142, 20, 10);
    // The rim covers y = 6 to 26 and so hides the straight lower edge of the dome at 22.
    fillVertical(cr, 26, 6, Rgb::hex(0xffffff), Rgb::hex(0xdfe6f5));
    strokeKeep(cr, ink::outline, kLine);
    cairo_new_path(cr);
    for (double x = 14; x < 140; x += 10) {
        cairo_move_to(cr, x, 10);
        cairo_line_to(cr, x, 22);
    }
    setColor(cr, Rgb::hex(0xb9c3dc));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // pom-pom
    cairo_arc(cr, 75, h - 14, 12, 0, 2 * M_PI);
    fillVertical(cr, h, h - 26, ink::white, Rgb::hex(0xdfe6f5));
    strokeKeep(cr, ink::outline, kLine);
    cairo_new_path(cr);
}

void drawWinterHat(cairo_t* cr, double /*w*/, double h)
{
    yUp(cr, h);
    // cone rising from the band and leaning to the left, where the floppy tip continues
    cairo_move_to(cr, 12, 24);
    // The left side leans out to x = 4 at the top, near the frame's edge, and the long right side
    // falls to the low end of the band.
    cairo_curve_to(cr, 14, 60, 20, 78, 4, h - 4);
    cairo_curve_to(cr, 60, h - 4, 120, 70, 146, 10);
    cairo_close_path(cr);
    fillVertical(cr, h, 10, Rgb::hex(0xff6a5a), Rgb::hex(0xc81e32));
    strokeKeep(cr, ink::outline, kLine);
    cairo_new_path(cr);
    // fur band, tilted down to the right over the right ear
    cairo_move_to(cr, 4, 26);
    cairo_curve_to(cr, 50, 44, 110, 30, 148, 6);
    cairo_line_to(cr, 146, 30);
    cairo_curve_to(cr, 110, 50, 50, 62, 8, 48);
    cairo_close_path(cr);
    // The band is painted over the foot of the cone and hides its lower edge.
    fillVertical(cr, 60, 6, ink::white, Rgb::hex(0xdfe6f5));
    strokeKeep(cr, ink::outline, kLine);
    cairo_new_path(cr);
}

void drawHatTip(cairo_t* cr, double w, double h)
{
    yUp(cr, h);
    // the floppy end hanging down behind the head, with a pom-pom
    cairo_move_to(cr, w - 4, h - 4);
    // Two curves form the upper and lower edge of the cloth, which narrows from 26 points at the
    // right to 16 at the hanging end.
    cairo_curve_to(cr, w - 30, h - 8, 18, h - 20, 14, 26);
    cairo_line_to(cr, 30, 24);
    cairo_curve_to(cr, 34, h - 36, w - 20, h - 30, w - 4, h - 30);
    cairo_close_path(cr);
    fillVertical(cr, h, 20, Rgb::hex(0xff6a5a), Rgb::hex(0xa8142a));
    strokeKeep(cr, ink::outline, kLine);
    cairo_new_path(cr);
    // The pom-pom is centred just below the open end of the cloth and drawn last to cover it.
    cairo_arc(cr, 20, 16, 12, 0, 2 * M_PI);
    fillVertical(cr, 28, 4, ink::white, Rgb::hex(0xdfe6f5));
    strokeKeep(cr, ink::outline, kLine);
    cairo_new_path(cr);
}

// ---------------------------------------------------------------- tears
void drawTear(cairo_t* cr, double w, double h, int step, bool right)
{
    if (right) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    // a stream that grows down the cheek; step 0 is the first welling drop
    double len = 8 + step * 8;
    // The stream is 8 points long at step 0 and 8 more at each step, so 40 at step 4.
    cairo_move_to(cr, w * 0.5, h - 2);
    cairo_curve_to(cr, w * 0.5 - 5, h - len * 0.5, w * 0.5 - 7, h - len, w * 0.5 - 4, h - len - 2);
    cairo_line_to(cr, w * 0.5 + 4, h - len - 2);
    cairo_curve_to(cr, w * 0.5 + 7, h - len, w * 0.5 + 5, h - len * 0.5, w * 0.5, h - 2);
    cairo_close_path(cr);
    fillVertical(cr, 0, h, Rgb::hex(0xd8f3ff, 0.95), Rgb::hex(0x4aa8ff, 0.95));
    strokeKeep(cr, Rgb::hex(0x1f5fa8), 1.4);
    cairo_new_path(cr);
    double dy = h - len - 4 + (step % 2) * 2;
    // The loose drop is left out when the stream leaves too little room: at step 4 a frame has to
    // be more than 50 points high to show it.
    if (dy > 6) {
        dropPath(cr, w * 0.5, std::min(h - 6, dy + 4), 9);
        fillVertical(cr, dy - 6, dy + 8, Rgb::hex(0xd8f3ff), Rgb::hex(0x4aa8ff));
        strokeKeep(cr, Rgb::hex(0x1f5fa8), 1.2);
        cairo_new_path(cr);
    }
    ellipse(cr, w * 0.5 - 1.5, h - 6, 1.3, 2.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
}

// The silhouette of any drawing: its shape in one flat colour with a soft rim light.
DrawFn silhouette(DrawFn coloured)
{
    // The drawing is captured by value, because the returned function is kept and called after
    // this one has ended.
    return [coloured](cairo_t* cr, double w, double h) {
        cairo_push_group(cr);
        cairo_save(cr);
        coloured(cr, w, h);
        cairo_restore(cr);
        // The group comes back as a pattern that belongs to this function, so it is released below
        // along with the gradient.
        cairo_pattern_t* shape = cairo_pop_group(cr);
        cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(fill, 0, 0.33, 0.31, 0.45);
        cairo_pattern_add_color_stop_rgb(fill, 1, 0.2, 0.19, 0.3);
        cairo_set_source(cr, fill);
        // Only the opacity of the drawing counts here. Its colours vanish under the gradient, and
        // parts that were half transparent stay so in the silhouette.
        cairo_mask(cr, shape);
        cairo_pattern_destroy(fill);
        cairo_pattern_destroy(shape);
    };
}

// These names are the link between registering and assembling: part(3, "earL") gives
// "character3_earL.png", and maskPart puts "_Mask" before the extension. buildCat uses the same
// two functions.
std::string part(int n, const std::string& p) { return "character" + std::to_string(n) + "_" + p + ".png"; }
std::string maskPart(int n, const std::string& p)
{
    return "character" + std::to_string(n) + "_" + p + "_Mask.png";
}

} // namespace

void registerCats(Registry& reg)
{
    const std::string atlas = "character";
    for (int n = 1; n <= 5; ++n) {
        // A reference into the constant table, which lives as long as the program, so the lambdas
        // may keep it after this function has returned.
        const CatSpec& k = kCats[n - 1];
        // Registers a part and its silhouette from one drawing, so the two cannot differ in shape.
        auto both = [&](const std::string& p, DrawFn fn) {
            reg.add(part(n, p), atlas, fn);
            reg.add(maskPart(n, p), atlas, silhouette(fn));
        };
        both("body", [&k, n](cairo_t* cr, double w, double h) { drawBody(cr, k, n, w, h); });
        both("head", [&k, n](cairo_t* cr, double w, double h) { drawHead(cr, k, n, w, h, false); });
        // The crying head is registered without a silhouette, so a silhouette cat can only have
        // the normal head.
        reg.add(part(n, "cry"), atlas,
                [&k, n](cairo_t* cr, double w, double h) { drawHead(cr, k, n, w, h, true); });
        both("earL", [&k](cairo_t* cr, double w, double h) { drawEar(cr, k, w, h, false); });
        both("earR", [&k](cairo_t* cr, double w, double h) { drawEar(cr, k, w, h, true); });
        both("eyeL", [&k](cairo_t* cr, double w, double h) { drawEye(cr, k, w, h); });
        both("eyeR", [&k](cairo_t* cr, double w, double h) { drawEye(cr, k, w, h); });
        both("armL", [&k, n](cairo_t* cr, double w, double h) { drawArm(cr, k, n, w, h, false); });
        both("armR", [&k, n](cairo_t* cr, double w, double h) { drawArm(cr, k, n, w, h, true); });
        both("tail", [&k](cairo_t* cr, double w, double h) { drawTail(cr, k, w, h); });
        if (n == 4) both("cap", drawBeanie);
        if (n == 5) {
            both("cap", drawWinterHat);
            both("cap_back", drawHatTip);
        }
    }
    // Five lengths of tears for each side; the names carry no cat number, as all cats share them.
    for (int i = 0; i <= 4; ++i) {
        reg.add("character_cryL" + std::to_string(i) + ".png", atlas,
                [i](cairo_t* cr, double w, double h) { drawTear(cr, w, h, i, false); });
        reg.add("character_cryR" + std::to_string(i) + ".png", atlas,
                [i](cairo_t* cr, double w, double h) { drawTear(cr, w, h, i, true); });
    }
}

// ---------------------------------------------------------------- review: assembled cats
namespace {

// One placed frame with everything attached to it. The anchor point of the frame lands on pos, and
// children give their positions from the lower left corner of this frame, so they move, turn and
// scale with it.
struct Node {
    Node(std::string f, Pt p, Pt a, int zz, double sxx = 1, double syy = 1)
        : frame(std::move(f))
        , pos(p)
        , anchor(a)
        , z(zz)
        , sx(sxx)
        , sy(syy)
    {}
    std::string frame;
    Pt pos;    // in the parent's coordinates (points, y up)
    Pt anchor; // fraction of the frame
    // Below zero the node is painted behind its parent, from zero on in front of it; among
    // siblings the lower value is painted first.
    int z = 0;
    double sx = 1, sy = 1;
    double rotation = 0; // degrees, clockwise like the engine's
    // Hiding a node hides its children as well.
    bool visible = true;
    std::vector<Node> children;
};

// Paints a frame in its own y-up coordinates: from the rendered images (review sheet) or
// straight from the vector drawings (pictures made of a whole cat).
struct Painter {
    virtual ~Painter() = default;
    // Returns false for an unknown frame and leaves w and h untouched, so they may be read only
    // after true. drawNode calls paint only after this has succeeded.
    virtual bool size(const std::string& frame, double& w, double& h) const = 0;
    virtual void paint(cairo_t* cr, const std::string& frame, double w, double h) const = 0;
};

struct ImagePainter : Painter {
    // Only a reference is held, so the images must outlive the painter.
    const Rendered& images;
    explicit ImagePainter(const Rendered& i)
        : images(i)
    {}
    bool size(const std::string& f, double& w, double& h) const override
    {
        auto it = images.find(f);
        if (it == images.end()) return false;
        // The images are in pixels and the layout is in points, hence the division by the content
        // scale.
        w = cairo_image_surface_get_width(it->second) / double(kContentScale);
        h = cairo_image_surface_get_height(it->second) / double(kContentScale);
        return true;
    }
    void paint(cairo_t* cr, const std::string& f, double, double h) const override
    {
        cairo_save(cr);
        cairo_translate(cr, 0, h);
        // The image's rows run downwards while the context is y up, so it is hung from the top of
        // the frame, flipped, and reduced from pixels to points in one step.
        cairo_scale(cr, 1.0 / kContentScale, -1.0 / kContentScale);
        cairo_set_source_surface(cr, images.at(f), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
};

struct VectorPainter : Painter {
    const Registry& reg;
    explicit VectorPainter(const Registry& r)
        : reg(r)
    {}
    bool size(const std::string& f, double& w, double& h) const override
    {
        // Takes the size from the registered drawing, so no rendering has to happen first.
        const Drawing* d = reg.find(f);
        if (!d) return false;
        w = d->w;
        h = d->h;
        return true;
    }
    void paint(cairo_t* cr, const std::string& f, double w, double h) const override
    {
        cairo_save(cr);
        // The drawings expect a plain frame with y down, so the y-up context is turned back for
        // them.
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
        // The result is not tested, because drawNode has already found this frame through size.
        reg.find(f)->draw(cr, w, h);
        cairo_restore(cr);
    }
};

void drawNode(cairo_t* cr, const Painter& painter, const Node& n)
{
    double w, h;
    // A frame the painter does not know is skipped together with its children, without a message.
    if (!n.visible || !painter.size(n.frame, w, h)) return;
    cairo_save(cr);
    // The order matters: move to the place in the parent, turn, scale, and last shift the anchor
    // to the origin, so that turning and scaling happen about the joint.
    cairo_translate(cr, n.pos.x, n.pos.y);
    cairo_rotate(cr, -n.rotation * M_PI / 180); // y is up here: turning clockwise is a negative angle
    cairo_scale(cr, n.sx, n.sy);
    cairo_translate(cr, -n.anchor.x * w, -n.anchor.y * h);
    // Pointers are sorted to leave the tree unchanged and to avoid copying whole branches.
    std::vector<const Node*> sorted;
    for (const Node& c : n.children) sorted.push_back(&c);
    // The stable sort keeps equal values in the order they were added. On a body this gives tail,
    // body, head, left arm, right arm; on a head it gives ears, face, tears, eyes, cap.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Node* a, const Node* b) { return a->z < b->z; });
    for (const Node* c : sorted)
        if (c->z < 0) drawNode(cr, painter, *c);
    painter.paint(cr, n.frame, w, h);
    for (const Node* c : sorted)
        if (c->z >= 0) drawNode(cr, painter, *c);
    cairo_restore(cr);
}

// Builds cat n the way the puppet does (mode: 0 coloured, 1 silhouette, 2 crying,
// 3 aiming: head tilted, arms frozen; 4 mid-throw), to see that parts turn at their joints.
Node buildCat(int n, int mode, Pt at)
{
    const CatSpec& k = kCats[n - 1];
    // Mode 1 takes the silhouette of every part; the other modes use the coloured ones.
    auto name = [&](const std::string& p) { return mode == 1 ? maskPart(n, p) : part(n, p); };
    // The head and the tail are placed by fractions of the body, so the size of the body frame is
    // needed before them.
    Size body = sizeOf(name("body"));
    Node root{name("body"), at, {0.5, 0}, 0};
    Node head{
        mode == 2 ? part(n, "cry") : name("head"), {k.headAt.x * body.w, k.headAt.y * body.h}, {0.5, 0}, 2};
    Pt ea = k.earAnchorL;
    if (n == 4) head.children.push_back({name("cap"), k.capAt, {0.5, 0.5}, 5});
    if (n == 5) {
        head.children.push_back({name("cap"), k.capAt, {0.5, 0.5}, 5});
        head.children.push_back({name("cap_back"), k.capBackAt, {0.5, 0.5}, -1});
    }
    head.children.push_back({name("earL"), k.earL, ea, -1});
    Node earR{name("earR"), k.earR, {1 - ea.x, ea.y}, -1};
    // Cat 5 keeps its right ear in the tree but hidden, on the side where the band of its hat
    // comes down.
    earR.visible = n != 5;
    head.children.push_back(earR);
    // Cats 1 and 4 cry with their eyes squeezed to 70 percent of the height.
    double eyeSy = (mode == 2 && (n == 1 || n == 4)) ? 0.7 : 1.0;
    head.children.push_back({name("eyeL"), k.eyeL, {0.5, 0.5}, 1, 1, eyeSy});
    head.children.push_back({name("eyeR"), k.eyeR, {0.5, 0.5}, 1, 1, eyeSy});
    if (mode == 2) {
        // A still picture needs one fixed step, here 3. At z = 0 the tears lie over the face and
        // under the eyes.
        head.children.push_back({"character_cryL3.png", k.tearL, {0.5, 0.5}, 0});
        head.children.push_back({"character_cryR3.png", k.tearR, {0.5, 0.5}, 0});
    }
    // The head is copied into the tree here, so everything that belongs to it has to be added
    // before this line.
    root.children.push_back(head);
    Pt aa = k.armAnchorL;
    // The head is child 0, the left arm 1 and the right arm 2. The poses below and writePoseSheet
    // find them by these numbers, so new children belong after them.
    root.children.push_back({name("armL"), k.armL, aa, 2});
    root.children.push_back({name("armR"), k.armR, {1 - aa.x, aa.y}, 2});
    if (mode == 3) {
        root.children[0].rotation = 15;
        // Positive angles turn clockwise, so opposite signs move the two arms as mirror images.
        root.children[1].rotation = -40;
        root.children[2].rotation = 40;
        for (Node& c : root.children[0].children)
            if (c.frame == name("earL")) c.rotation = -15; // an ear twitch
    } else if (mode == 4) {
        // The throw adds 200 degrees to the aiming angle, which makes 240 in all.
        root.children[1].rotation = -40 - 200;
        root.children[2].rotation = 40 + 200;
    }
    root.children.push_back({name("tail"), {k.tailAt.x * body.w, k.tailAt.y * body.h}, k.tailAnchor, -1});
    return root;
}

} // namespace

void registerCatPictures(Registry& reg)
{
    // the new-cat show: the cat in front of a soft glow, sized to fit the picture
    for (int n = 2; n <= 5; ++n)
        reg.add("help_character" + std::to_string(n) + ".png", "common2",
                [&reg, n](cairo_t* cr, double w, double h) {
                    // Draws the cat only when the picture is rendered, so it needs the registry to
                    // be alive and the cat's parts to be registered by then. The names start at
                    // cat 2.
                    cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * M_PI);
                    fillGlow(cr, w / 2, h / 2, 10, w / 2, {1, 0.95, 0.7, 0.9});
                    cairo_save(cr);
                    cairo_translate(cr, 0, h);
                    cairo_scale(cr, 1, -1);
                    // Indexed by the cat number, so the first two slots are unused here. The
                    // heights belong to the layout table and have to be measured again when that
                    // changes.
                    const double tallest[6] = {0, 230, 212, 194, 290, 224}; // feet to the top of ears or cap
                    // Scales the cat to 84 percent of the picture's height but never beyond 1.1.
                    // At a height of 300, cat 4 gets 252 / 290 = 0.87, while cat 3 would get 1.3
                    // and is held at 1.1.
                    double k = std::min(1.1, h * 0.84 / tallest[n]);
                    // The feet stand at 6 percent of the height, so at least 10 percent stays free
                    // above the cat.
                    cairo_translate(cr, w / 2, h * 0.06);
                    cairo_scale(cr, k, k);
                    drawNode(cr, VectorPainter(reg), buildCat(n, 0, {0, 0}));
                    cairo_restore(cr);
                });
}

void registerEndPictures(Registry& reg)
{
    // the success dialog's cat, paws up; its feet are hidden behind the stars
    reg.add("cat_success.png", "common2", [&reg](cairo_t* cr, double w, double h) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h);
        cairo_scale(cr, 1, -1);
        // 230 is the height of cat 1 from feet to ears, which therefore takes up 92 percent of the
        // picture.
        const double k = h * 0.92 / 230;
        cairo_scale(cr, k, k);
        drawNode(cr, VectorPainter(reg), buildCat(1, 4, {0, 4}));
        cairo_restore(cr);
    });
    // the fail dialog's cat: sitting and crying, small enough to stand inside the panel
    reg.add("cat_fail.png", "common2", [&reg](cairo_t* cr, double w, double h) {
        // The shadow is drawn before the flip, in plain coordinates with y down, and lies under
        // the cat.
        ellipse(cr, w / 2, h - 6, w * 0.3, 6);
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.3, 0.25);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, w / 2, h - 2);
        cairo_scale(cr, 1, -1);
        // Fits the cat between margins of 2 points at the bottom and at the top.
        const double k = (h - 4) / 230;
        cairo_scale(cr, k, k);
        drawNode(cr, VectorPainter(reg), buildCat(1, 2, {0, 0}));
        cairo_restore(cr);
    });
}

void drawCatFigure(cairo_t* cr, const Rendered& images, int n, double x, double y, double scale)
{
    cairo_save(cr);
    // There is no flip here, so the caller's context must already have y up. The point (x, y) is
    // where the middle of the cat's feet stands.
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    drawNode(cr, ImagePainter(images), buildCat(n, 0, {0, 0}));
    cairo_restore(cr);
}

void writeCatSheet(const Rendered& images, const std::filesystem::path& file)
{
    // Cells in points. At two pixels per point, five columns and five rows make an image of 2400
    // by 3000 pixels.
    const double cellW = 240, cellH = 300;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(cellW * 5 * 2), int(cellH * 5 * 2));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.55, 0.6, 0.78);
    cairo_paint(cr);
    cairo_scale(cr, 2, 2);
    for (int mode = 0; mode < 5; ++mode)
        for (int n = 1; n <= 5; ++n) {
            cairo_save(cr);
            // y-up cell coordinates
            cairo_translate(cr, (n - 1) * cellW, (mode + 1) * cellH);
            cairo_scale(cr, 1, -1);
            cairo_move_to(cr, 10, 20);
            // A floor line at the height where the feet are placed, to show whether a cat floats
            // or sinks.
            cairo_line_to(cr, cellW - 10, 20);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            drawNode(cr, ImagePainter(images), buildCat(n, mode, {cellW / 2, 20}));
            cairo_restore(cr);
        }
    // The context is released first; the surface has a reference of its own and stays valid until
    // it has been written and destroyed.
    cairo_destroy(cr);
    writePng(sheet, file);
    cairo_surface_destroy(sheet);
}

void writePoseSheet(const Registry& reg, const std::filesystem::path& file)
{
    // Every cat (rows) in every pose the game gives the arms (columns): idle, aiming,
    // half-way through the throw, the top of the throw, defeat; at 4x, to check that the
    // arms stay joined and rounded at the shoulder whatever their angle.
    const double cellW = 210, cellH = 290, k = 4;
    // One column for each pose handled below; the width of the sheet follows from it.
    const int poses = 5;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(cellW * poses * k), int(cellH * 5 * k));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.55, 0.6, 0.78);
    cairo_paint(cr);
    // The vector painter draws the parts at this scale directly, so the shoulder joints are sharp
    // and not enlarged from images.
    cairo_scale(cr, k, k);
    for (int n = 1; n <= 5; ++n)
        for (int pose = 0; pose < poses; ++pose) {
            const double swing = n == 1 ? 230 : 200;
            // Defeat uses the crying cat and aiming the tilted head. The other poses start from
            // the plain one, and the arm angles are replaced below in any case.
            Node cat = buildCat(n, pose == 4 ? 2 : (pose == 1 ? 3 : 0), {cellW / 2, 16});
            double left = 0;
            if (pose == 1) left = -40;
            if (pose == 2) left = -40 - swing / 2;
            // The top of the throw is -270 degrees for cat 1 and -240 for the others; the column
            // before it stops at half the swing.
            if (pose == 3) left = -40 - swing;
            if (pose == 4) left = (n == 1 || n == 3 || n == 5) ? 95 : 0;
            // Relies on buildCat adding the left arm as child 1 and the right arm as child 2.
            cat.children[1].rotation = left;
            cat.children[2].rotation = -left;
            cairo_save(cr);
            // n starts at 1, so this is already the bottom edge of the cat's row.
            cairo_translate(cr, pose * cellW, n * cellH);
            cairo_scale(cr, 1, -1);
            drawNode(cr, VectorPainter(reg), cat);
            cairo_restore(cr);
        }
    cairo_destroy(cr);
    writePng(sheet, file);
    cairo_surface_destroy(sheet);
}

} // namespace baker
