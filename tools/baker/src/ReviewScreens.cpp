// Review screens of the menus, the level map and the map's dialogs, laid out from the
// baked pictures the way the game places them, at 480 x 800 points.
#include "Atlas.h"
#include "Mock.h"
#include "Review.h"

#include "game/data/LevelTables.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace baker {

// Four writers each compose sprites on a cairo surface and save it as one PNG. The map writer
// makes its own surface, because its three tall strips are windows onto one long drawing. The
// other three pass a lambda to writeScreens, which owns the surface, sets up a doubled, y-up space
// and calls the lambda once per screen. Small helpers draw the shared backdrops, panel ornaments
// and priced buttons. Call order is stacking order throughout: a later sprite covers an earlier
// one, so moving a line can hide a picture.
void writeMapMock(const Rendered& images, const std::filesystem::path& file)
{
    // The whole map in three strips of three screens, a player with 20 levels done:
    // stars on them, the frontier ring and the avatar at level 21, fog above.
    const double W = 480, H = 800, gap = 20, strip = 3 * H;
    // Compared with zero-based indexes: i < 20 is finished (levels 1 to 20), i == 20 is the
    // frontier (level 21) and i > 20 is locked. The fog reads the entry at done + 1, so done must
    // stay at least two below the number of levels.
    const int done = 20;
    // The surface is 1480 x 2400 pixels, one pixel per point: three strips of 480 with two gaps of
    // 20 between them.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(3 * W + 2 * gap), int(strip));
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.2, 0.22, 0.3);
    cairo_paint(cr);
    for (int col = 0; col < 3; ++col) {
        cairo_save(cr);
        // The clip is set before the flip, while the coordinates still run down from the top left.
        // The whole map is drawn again for each strip, and only this clip keeps the other parts
        // out of the strip and the gaps.
        cairo_rectangle(cr, col * (W + gap), 0, W, strip);
        cairo_clip(cr);
        // y-up map coordinates: map y (points from the map's bottom) of this strip's bottom
        const double base = col * strip;
        // With the flip below, map height y lands on pixel row strip + base - y. For the second
        // strip base is 2400, so y = 2400 falls on row 2400, the bottom edge, and y = 4800 on row
        // 0, the top.
        cairo_translate(cr, col * (W + gap), strip + base);
        cairo_scale(cr, 1, -1);
        Mock m{cr, images};
        const char* pages[9] = {"Map_0", "Map_1", "Map_2", "Map_3", "Map_4",
                                "Map_0", "Map_1", "Map_2", "Map_3"};
        for (int p = 0; p < 9; ++p) {
            // Pages from index 5 up sit 109 points lower, so page 5 starts at 3891 and covers the
            // top of page 4, which ends at 4000. The map therefore ends at 9 x 800 - 109 = 7091,
            // the height the sign and the fog also reckon from; the last 109 points of the third
            // strip stay background colour.
            const double bottom = p * H - (p >= 5 ? 109 : 0);
            m.sprite(std::string("background/") + pages[p] + ".png", W / 2, bottom, 1, 1, 0.5, 0);
        }
        m.sprite("comming_soon.png", W / 2, 9 * H - 109 - 0.2 * H, 1);
        for (int i = 0; i < kLevelCount; ++i) {
            // Table positions are fractions of one screen, not of the whole map, so a y of 2.5
            // means 2000 points above the map's bottom.
            const double x = g_faLevelPos[i][0] * W, y = g_faLevelPos[i][1] * H;
            // The low three bits are all set at i = 7, 15, 23 and so on, which are levels 8, 16,
            // 24: every eighth one gets the yellow button.
            const bool boss = (i & 7) == 7;
            const std::string kind = boss ? "_level_yellow.png" : "_level_small.png";
            const std::string frame = (i > done ? "btd" : "btn") + kind;
            if (i == done) {
                // Two copies at different sizes stand for two moments of the growing pulse. They
                // go under the button, so only what reaches past its edge is seen.
                m.sprite("effect_5.png", x, y, boss ? 1.5 : 0.9, boss ? 1.1 : 0.7);
                m.sprite("effect_5.png", x, y, boss ? 2.0 : 1.4, boss ? 1.6 : 1.1);
            }
            m.sprite(frame, x, y, 1);
            const double bw = m.width(frame), bh = m.height(frame);
            // The label point is worked out from the button's lower left corner: 0.45 of its width
            // across and 0.79 of its height up.
            m.label(std::to_string(i + 1), x - bw / 2 + 0.45 * bw, y - bh / 2 + 0.79 * bh, 15, 0xffffff,
                    0xffffff);
            if (i < done) {
                // 100 is the star picture's height in points, so sh is the height of the star as
                // drawn: 20 on a small button, 40 on a yellow one.
                const double k = boss ? 0.4 : 0.2, sh = 100 * k;
                // Cycles 1, 2, 3 along the finished levels so that all three star counts appear.
                // The stars fill from the left: a count of 2 uses the left and middle places, and
                // the middle one sits higher.
                const int stars = 1 + i % 3;
                const double sx[3] = {x - 0.3 * bw, x, x + 0.3 * bw};
                const double sy[3] = {y + 0.85 * sh, y + 0.5 * bh + 0.3 * sh, y + 0.85 * sh};
                for (int st = 0; st < stars; ++st) m.sprite("star.png", sx[st], sy[st], k);
            }
            // Anchored at its bottom centre, so its foot is 6 points above the button's centre. It
            // is drawn after the button and label in order to stand in front of them.
            if (i == done) m.sprite("avatar.png", x, y + 6, 1, 1, 0.5, 0);
        }
        // new-ball markers to the right of their levels
        const int markerLevel[7] = {1, 3, 6, 10, 15, 21, 28};
        for (int k = 0; k < 7; ++k) {
            const int L = markerLevel[k];
            // Marker levels count from 1, unlike i above, hence the L - 1 in the lookups below.
            // With 20 levels done only 21 and 28 are left, at k = 5 and 6, which show bubble_36
            // and bubble_37.
            if (L <= done) continue;
            const bool boss = ((L - 1) & 7) == 7;
            const double bw = m.width(boss ? "btn_level_yellow.png" : "btn_level_small.png");
            // 22.5 is half of a 45-point ball, so the marker's left edge just touches the button's
            // right edge.
            m.sprite("bubble_" + std::to_string(31 + k) + ".png", g_faLevelPos[L - 1][0] * W + bw / 2 + 22.5,
                     g_faLevelPos[L - 1][1] * H, 1);
        }
        // fog from the first locked level up
        const double py = g_faLevelPos[done + 1][1];
        // The cast drops the fraction and the loop runs through n inclusive, so the last mask
        // reaches the map's top or passes it. If the fog began at 2000, (7091 - 2000) / 800 gives
        // n = 6, and seven masks cover 2000 to 7600.
        const int n = int((9 * H - 109 - py * H) / H);
        for (int j = 0; j <= n; ++j) {
            cairo_save(cr);
            // The mask is first drawn into a group and the group is then painted at 200/255, which
            // fades the picture as a whole and still keeps its own transparency. The save and
            // restore around it stop the group from staying behind as the current source.
            cairo_push_group(cr);
            // The first mask is a different picture from those above it. Each is anchored at its
            // bottom centre, so consecutive ones meet edge to edge, 800 points apart.
            m.sprite(j == 0 ? "background/mask2.png" : "background/mask3.png", W / 2, py * H + j * H, 1, 1,
                     0.5, 0);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 200.0 / 255);
            cairo_restore(cr);
        }
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    writePng(s, file);
    cairo_surface_destroy(s);
}

} // namespace baker

namespace baker {
namespace {

// A row of 480 x 800 screens, y up; draw(m, screen) fills one.
template <class Fn>
void writeScreens(const std::filesystem::path& file, int count, const Rendered& images, Fn draw)
{
    const double W = 480, H = 800;
    // Two pixels per point: three screens give 2880 x 1600 pixels. The screens stand side by side
    // without a gap.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(W * 2 * count), int(H * 2));
    cairo_t* cr = cairo_create(s);
    // These three calls are read together: double the scale, move the origin down to the bottom
    // edge, then flip y. They must come in this order, because the shift by H is in points and
    // counts on the doubling being in force.
    cairo_scale(cr, 2, 2);
    cairo_translate(cr, 0, H);
    cairo_scale(cr, 1, -1);
    // One Mock serves the whole row. It draws through cr, so the shift and clip set per screen
    // below apply to it without its being rebuilt.
    Mock m{cr, images};
    for (int screen = 0; screen < count; ++screen) {
        // The matching restore takes away this screen's shift and clip. Without the pair, shifts
        // would add up and clips would intersect, leaving the second screen empty.
        cairo_save(cr);
        cairo_translate(cr, screen * W, 0);
        cairo_rectangle(cr, 0, 0, W, H);
        cairo_clip(cr);
        draw(m, screen);
        cairo_restore(cr);
    }
    // The context goes before the file is written, and the surface only after, since writePng
    // still reads its pixels.
    cairo_destroy(cr);
    writePng(s, file);
    cairo_surface_destroy(s);
}

// Backdrop for the end dialogs: the background at its own size with the dimming mask stretched
// over the full screen. The scales are taken from the mask's own size; a 60 x 100 picture is
// enlarged 8 times both ways.
void dimmed(const Mock& m, const char* bg)
{
    m.sprite(bg, 240, 400, 1);
    m.sprite("background/mask.png", 240, 400, 480 / m.width("background/mask.png"),
             800 / m.height("background/mask.png"));
}

} // namespace

void writeEndDialogMock(const Rendered& images, const std::filesystem::path& file)
{
    const double W = 480, H = 800;
    writeScreens(file, 3, images, [&](const Mock& m, int screen) {
        dimmed(m, "background/bg_game.png");
        // py is the panel's centre and top its upper edge. With a panel 370 points high, top is
        // 400 + 185 = 585, and the cat, ribbon and stars hang from that.
        const double py = H / 2, ph = m.height("background/bg_gameover.png"), top = py + ph / 2;
        if (screen == 0) { // pause
            // Drawn before the panel, so the panel hides the lowest 65 points of the cat and it
            // seems to look over the edge.
            m.sprite("cat_success.png", W / 2, top - 65, 1, 1, 0.5, 0);
            m.sprite("background/bg_gameover.png", W / 2, py, 1);
            m.sprite("btn_home.png", W / 2 - 120, H / 2, 1);
            m.sprite("btn_restart.png", W / 2, H / 2, 1);
            m.sprite("btn_next.png", W / 2 + 120, H / 2, 1);
            // The music toggle uses the on plate and the sound toggle the off plate, so one
            // picture shows both states. The icons have to follow their plates.
            m.sprite("btn_circle.png", W - 140, H - 70, 0.8);
            m.sprite("icon_btn_music.png", W - 140, H - 70, 0.8);
            m.sprite("btd_circle.png", W - 60, H - 70, 0.8);
            m.sprite("icon_btn_sound.png", W - 60, H - 70, 0.8);
        } else if (screen == 1) { // success, three stars
            m.sprite("background/bg_gameover.png", W / 2, py, 1);
            // The layers go from back to front: rays centred on the cat's middle, confetti, cat,
            // ribbon, stars. The cat starts 20 points below the panel's edge, and the ribbon's top
            // is 35 above the cat's bottom, so the ribbon covers its feet.
            const double catBottom = top - 20, catH = m.height("cat_success.png");
            m.sprite("background/effect_rotate.png", W / 2, catBottom + catH / 2, 1);
            m.sprite("eff_success_1.png", W / 2 - 50, catBottom - 20, 1, 1, 1, 0);
            // Same lower right anchor as the left piece, but a negative x scale flips the picture
            // about that point, so this one spreads to the right.
            m.sprite("eff_success_1.png", W / 2 + 50, catBottom - 20, -1, 1, 1, 0);
            m.sprite("cat_success.png", W / 2, catBottom, 1, 1, 0.5, 0);
            const double frameTop = catBottom + 35;
            m.sprite("dlg_top_frame.png", W / 2, frameTop, 1, 1, 0.5, 1);
            // The outer stars are turned 15 degrees in opposite directions and sit 20 points lower
            // than the middle one, which makes an arc.
            m.sprite("star.png", W / 2 - 100, frameTop - 40, 1, 1, 0.5, 0.5, false, -15);
            m.sprite("star.png", W / 2, frameTop - 20, 1);
            m.sprite("star.png", W / 2 + 100, frameTop - 40, 1, 1, 0.5, 0.5, false, 15);
            m.sprite("txt_success_1.png", W / 2, py + 25, 1);
            m.label("12340", W / 2, py + 10, 21, 0xffffff, 0xffffff);
            m.sprite("txt_success_2.png", W / 2, py - 37, 1);
            m.label("9870", W / 2, py - 50, 21, 0xffffff, 0xffffff);
            m.sprite("btn_home.png", W / 2 - 120, py - 70, 1);
            // Set 60 points below its two neighbours, leaving the middle column free for the score
            // and its label.
            m.sprite("btn_restart.png", W / 2, py - 130, 1);
            m.sprite("btn_next.png", W / 2 + 120, py - 70, 1);
        } else { // fail
            m.sprite("background/bg_gameover.png", W / 2, py, 1);
            m.sprite("cat_fail.png", W / 2, py + 58, 1, 1, 0.5, 0);
            m.sprite("txt_fail_2.png", W / 2, py + 25, 1);
            m.sprite("txt_fail_1.png", W / 2, py - 30, 1);
            // There is no next button after a failure, so the two that remain stand evenly at 110
            // points on either side of the centre.
            m.sprite("btn_home.png", W / 2 - 110, py - 90, 1);
            m.sprite("btn_restart.png", W / 2 + 110, py - 90, 1);
        }
    });
}

} // namespace baker

namespace baker {
namespace {

// Backdrop of the map dialogs: one map page and the bar hanging from the screen's top edge. At a y
// scale of 0.8 a bar 90 points high shows as 72.
void mapBehind(const Mock& m)
{
    m.sprite("background/Map_0.png", 240, 400, 1);
    m.sprite("level_select_top.png", 240, 800, 1, 0.8, 0.5, 1);
}

// The decorations round a large panel, as the start dialog and the shop place them.
void decorate(const Mock& m, double ox, double oy, double pw, double ph)
{
    // Takes a centre measured from the panel's lower left corner and adds the corner's screen
    // position, so the fractions below hold for any panel size. On a panel 460 wide, the right
    // ornament of width 120 has its centre at 460 - 0.45 x 120 = 406.
    auto deco = [&](const std::string& n, double x, double y, double sx, double sy) {
        m.sprite(n, ox + x, oy + y, sx, sy);
    };
    auto w = [&](const char* n) { return m.width(n); };
    auto h = [&](const char* n) { return m.height(n); };
    deco("top_left_bar_bg.png", 0.5 * w("top_left_bar_bg.png"), ph - 0.4 * h("top_left_bar_bg.png"), 1, 1);
    deco("top_left_bar.png", 0.35 * w("top_left_bar.png"), ph - 0.35 * h("top_left_bar.png"), 1, 1);
    deco("top_right_bar.png", pw - 0.6 * w("top_right_bar.png"), ph - 0.4 * h("top_right_bar.png"), 1, 1);
    deco("bottom_left_bar.png", 0.4 * w("bottom_left_bar.png"), 0.7 * h("bottom_left_bar.png"), 1, 1);
    // The picture is made for the right corner; the x scale of -1 mirrors it for the left one.
    deco("dlg_bottom_frame.png", 0.4 * w("dlg_bottom_frame.png"), 0.5 * h("dlg_bottom_frame.png"), -1, 1);
    // Minus one on both axes turns the top left ribbon by half a turn, which makes it fit the
    // bottom right corner.
    deco("top_left_bar.png", pw - 0.6 * w("top_left_bar.png"), 0.6 * h("top_left_bar.png"), -1, -1);
    deco("dlg_bottom_frame.png", pw - 0.45 * w("dlg_bottom_frame.png"), 0.5 * h("dlg_bottom_frame.png"), 1,
         1);
}

// Draws a button centred at (x, y) with its contents placed as fractions of the scaled button,
// measured from its lower left corner, so k resizes everything together. A coinX of zero or less
// leaves out the coin, and an empty price or caption leaves out that part. For a 240-point button
// at k = 0.65 the width is 156, and a coinX of 0.15 puts the coin 23.4 points in from the left.
void buttonWithCaption(const Mock& m, const std::string& button, double x, double y, double coinX,
                       const std::string& price, double priceX, double priceY, const std::string& caption,
                       double captionX, double k = 1)
{
    m.sprite(button, x, y, k);
    const double bw = m.width(button) * k, bh = m.height(button) * k, lx = x - bw / 2, ly = y - bh / 2;
    if (coinX > 0) m.sprite("coin.png", lx + coinX * bw, ly + 0.5 * bh, 0.7 * k);
    if (!price.empty()) m.label(price, lx + priceX * bw, ly + priceY * bh, 24 * k, 0xffffff, 0xffffff);
    if (!caption.empty()) m.sprite(caption, lx + captionX * bw, ly + 0.5 * bh, k);
}

} // namespace

// One lambda draws all eight screens: 0 start dialog, 1 daily missions, 2 spin machine, 3 to 5 the
// shop's tabs, 6 and 7 the notices. The branches test screen in rising order, so a screen added in
// the middle shifts the numbers that the tab and purchase tests rely on.
void writeMapDialogMock(const Rendered& images, const std::filesystem::path& file)
{
    const double W = 480, H = 800;
    writeScreens(file, 8, images, [&](const Mock& m, int screen) {
        mapBehind(m);
        const double pw = m.width("background/dlg_bg.png"), ph = m.height("background/dlg_bg.png");
        // Lower left corner of the large panel, which many positions below start from. A 460 x 580
        // panel gives (10, 110).
        const double ox = W / 2 - pw / 2, oy = H / 2 - ph / 2;
        if (screen == 0) { // start dialog, level 12, with the calico chosen
            const double th = m.height("tab_level.png"), tw = m.width("tab_level.png");
            // The tab's lower edge is at 0.49 of the panel's height above the centre and the
            // panel's own edge at 0.5. The panel is drawn afterwards and covers that overlap, so
            // the tab seems to rise from behind it.
            m.sprite("tab_level.png", 0.3 * W, H / 2 + 0.49 * ph + 0.5 * th, 1);
            m.label("12", 0.3 * W - tw / 2 + 0.7 * tw, H / 2 + 0.49 * ph + 0.75 * th, 21, 0xffffff, 0xffffff);
            m.sprite("background/dlg_bg.png", W / 2, H / 2, 1);
            decorate(m, ox, oy, pw, ph);
            const double bh = m.height("btn_start.png");
            const double sy = 0.5 * H - 0.5 * ph + 0.9 * bh;
            m.sprite("btn_start.png", W / 2, sy, 1);
            m.sprite("txt_btn_start.png", W / 2, sy, 1);
            m.sprite("btn_dlg_close.png", W / 2 + pw / 2 - 22, H / 2 + ph / 2 - 0.3 * 44, 1);
            const double b = m.width("btn_itembuy.png"), bbh = m.height("btn_itembuy.png");
            const int prices[7] = {109, 109, 119, 119, 119, 129, 139};
            const int chosen = 2;
            for (int n = 1; n <= 7; ++n) {
                // Four buttons go in the upper row and three in the lower, both centred.
                // Subtracting 2.5 gives steps of -1.5, -0.5, 0.5 and 1.5 for n = 1 to 4, and
                // subtracting 6 gives -1, 0 and 1 for n = 5 to 7. A step is 1.2 button widths,
                // 93.6 points for a 78-point button.
                const double x = n <= 4 ? W / 2 + 1.2 * b * (n - 2.5) : W / 2 + 1.2 * b * (n - 6);
                const double y = n <= 4 ? 0.5 * H : 0.4 * H;
                m.sprite("btn_itembuy.png", x, y, 1);
                // Items 6 and 7 are shown locked: they take the masked ball and then match neither
                // branch below, so they get no coin, price or check mark.
                const bool open = n <= 5;
                m.sprite("bubble_" + std::to_string(30 + n) + (open ? ".png" : "_mask.png"), x, y, 1);
                const double lx = x - b / 2, ly = y - bbh / 2;
                if (open && n == chosen) {
                    // a chosen item trades its coin and price for the check mark, as the game does
                    const double kh = m.height("icon_check.png") * 0.7;
                    // Raising it by half its scaled height puts its lower edge exactly on the
                    // button's lower edge; the coin in the other branch is seated the same way.
                    m.sprite("icon_check.png", lx + 0.8 * b, ly + kh / 2, 0.7);
                } else if (open) {
                    const double ch = m.height("coin.png") * 0.7;
                    m.sprite("coin.png", lx + 0.3 * b, ly + ch / 2, 0.7);
                    m.label(std::to_string(prices[n - 1]), lx + 0.7 * b, ly + ch / 2 + 0.3 * ch, 15, 0xffffff,
                            0xffffff);
                }
            }
            const double cy = 0.5 * H + 0.25 * ph;
            m.sprite("background/bg_select_character.png", W / 2, cy, 1, 0.8);
            const double cw = m.width("background/play_mask.png"), chh = m.height("background/play_mask.png");
            const double cx0 = W / 2 - cw / 2, cy0 = H / 2 - chh / 2;
            cairo_save(m.cr);
            // The window is cut in y-up coordinates from the mask's corner: 12 points in at the
            // sides and 12 below the top. For a 420 x 560 mask it spans x 42 to 438 and y 442 to
            // 668.
            cairo_rectangle(m.cr, cx0 + 12, cy0 + chh - 238, cw - 24, 226);
            cairo_clip(m.cr);
            const double catX = cx0 + 0.3 * cw, catY = cy0 + 0.6 * chh, k = 0.65;
            drawCatFigure(m.cr, images, 3, catX, catY, k);
            // 60.5 is half of the 121-point width that the size table gives this cat's body. It
            // turns an offset counted from the body's left edge into one from the centre, where
            // catX stands, and k then scales it like the cat.
            m.sprite("title3.png", catX + (270 - 60.5) * k, catY + 190 * k, k);
            m.sprite("bottom_title3.png", catX + (270 - 60.5) * k, catY + 130 * k, k);
            buttonWithCaption(m, "btn_buy1.png", catX + (270 - 60.5) * k, catY + 50 * k, 0.15, "398", 0.43,
                              0.7, "txt_btn_levelup.png", 0.77, k);
            // The carousel's next cat. With a 420-point mask its centre is at 156 + 357 = 513,
            // beyond the window's right edge at 438, so the clip leaves at most its left side.
            drawCatFigure(m.cr, images, 4, catX + 0.85 * cw, catY, k);
            // The clip has to end here, because the arrows below straddle the stage's edges and
            // would lose their outer parts.
            cairo_restore(m.cr);
            const double aw = m.width("background/bg_select_character.png");
            m.sprite("btn_dlg_lr.png", W / 2 - aw / 2, cy, 1);
            m.sprite("btn_dlg_lr.png", W / 2 + aw / 2, cy, -1, 1);
        } else if (screen == 1) { // daily missions
            m.sprite("background/dlg_bg.png", W / 2, H / 2, 1);
            m.sprite("dlg_top_frame.png", ox + pw / 2, oy + ph, 1);
            m.sprite("title_dailybonus.png", ox + pw / 2, oy + 1.04 * ph, 1);
            m.sprite("dlg_bottom_frame.png", ox + pw - 0.45 * 120, oy + 0.4 * 90, 1);
            m.sprite("dlg_bottom_frame.png", ox + 0.45 * 120, oy + 0.4 * 90, -1, 1);
            m.sprite("btn_dlg_close.png", ox + 0.95 * pw, oy + 0.95 * ph, 1.0);
            const double cw = m.width("background/daily_mask.png"),
                         ch = m.height("background/daily_mask.png");
            const double bx0 = W / 2 - cw / 2, by0 = H / 2 - ch / 2;
            // Both lists hold all seven missions, while the loop below draws the first five.
            const int steps[7] = {2, 1, 1, 1, 3, 3, 2}, coins[7] = {19, 19, 29, 29, 39, 49, 59};
            const double bw = m.width("btn_board.png"), bh = m.height("btn_board.png");
            cairo_save(m.cr);
            cairo_rectangle(m.cr, bx0 + 10, by0 + 16, cw - 20, ch - 32);
            cairo_clip(m.cr);
            // Rows are 1.05 row heights apart. With 100-point rows and a mask 540 high their
            // centres are 535, 430, 325, 220 and 115, and the clip starts at 146, so only a
            // 19-point strip of the fifth row shows, as in a list that can scroll.
            for (int k = 0; k < 5; ++k) {
                const double x = bx0 + 0.5 * cw, y = by0 + 0.75 * ch - k * 1.05 * bh;
                const double lx = x - bw / 2, ly = y - bh / 2;
                m.sprite("btn_board.png", x, y, 1);
                m.sprite("bubble_" + std::to_string(31 + k) + ".png", lx + 0.1 * bw, ly + 0.5 * bh, 1);
                m.sprite("daily_" + std::to_string(k + 1) + ".png", lx + 0.43 * bw, ly + 0.65 * bh, 0.9);
                m.sprite("daily_amount.png", lx + 0.27 * bw, ly + 0.3 * bh, 0.8, 1);
                m.sprite("coin.png", lx + 0.41 * bw, ly + 0.3 * bh, 0.7);
                m.label(std::to_string(coins[k]), lx + 0.49 * bw, ly + 0.35 * bh, 15, 0xffffff, 0xffffff);
                // The first two missions also give a ball as a prize, drawn smaller, with its
                // count after the coins.
                if (k < 2) {
                    m.sprite("bubble_" + std::to_string(31 + k) + ".png", lx + 0.59 * bw, ly + 0.3 * bh, 0.6);
                    m.label("1", lx + 0.65 * bw, ly + 0.35 * bh, 15, 0xffffff, 0xffffff);
                }
                // The second mission is shown as done: the collect picture replaces the go button,
                // its word and the progress count. The others read as not begun, such as "0 / 2"
                // for the first.
                if (k == 1) {
                    m.sprite("daily_complete.png", lx + 0.85 * bw, ly + 0.5 * bh, 0.75);
                } else {
                    m.sprite("btn_buy.png", lx + 0.85 * bw, ly + 0.35 * bh, 0.75);
                    m.sprite("daily_ok.png", lx + 0.85 * bw, ly + 0.35 * bh, 0.9);
                    m.label("0 / " + std::to_string(steps[k]), lx + 0.85 * bw,
                            ly + 1.2 * m.height("btn_buy.png"), 15, 0xfff0a0, 0xffc933);
                }
            }
            cairo_restore(m.cr);
        } else if (screen == 2) { // spin machine, paid spin
            m.sprite("background/dlg_bg.png", W / 2, H / 2, 1);
            m.sprite("dlg_top_frame.png", ox + pw / 2, oy + ph, 1);
            m.sprite("title_spin.png", ox + pw / 2, oy + 1.04 * ph, 1);
            m.sprite("dlg_bottom_frame.png", ox + pw - 0.45 * 120, oy + 0.4 * 90, 1);
            m.sprite("dlg_bottom_frame.png", ox + 0.45 * 120, oy + 0.4 * 90, -1, 1);
            const double sx = ox + pw / 2, sy = oy + 0.6 * ph - 10;
            m.sprite("background/bg_spin.png", sx, sy, 1);
            const double sw = m.width("background/bg_spin.png"), sh = m.height("background/bg_spin.png");
            // The offsets run from the stand's lower left corner and, for a 386 x 400 stand, meet
            // its centre exactly. The turn is 220 degrees: half of a 40-degree sector plus five
            // whole sectors.
            m.sprite("spin_pad.png", sx - sw / 2 + 193, sy - sh / 2 + 200, 1, 1, 0.5, 0.5, false,
                     20 + 40 * 5);
            m.sprite("spin_point.png", ox + 0.51 * pw, oy + 0.66 * ph - 10, 1);
            m.sprite("btn_dlg_close.png", ox + 0.95 * pw, oy + 0.95 * ph, 1);
            const double bx = ox + 0.5 * pw, by = oy + 0.16 * ph;
            m.sprite("btn_dlg_ok.png", bx, by, 1);
            // Half the size of a 210 x 84 button, so lx and ly are its lower left corner and the
            // offsets below are points inside the button.
            const double lx = bx - 105, ly = by - 42;
            m.sprite("coin.png", lx + 35, ly + 42, 0.8);
            m.label("150", lx + 87, ly + 56 - 14, 24, 0xffffff, 0xffffff);
            m.sprite("spin_get_btn_txt.png", lx + 162, ly + 42, 1);
        } else if (screen <= 5) { // shop: cats, packs, free coins
            m.sprite("background/dlg_bg.png", W / 2, H / 2, 1);
            const double tw = m.width("btn_tab.png"), th = m.height("btn_tab.png");
            for (int t = 0; t < 3; ++t) {
                // The tabs are 0.22 of the panel's width apart, 101.2 points at 460. Raising the
                // centre by 0.45 of the tab's height, not 0.5, lets the tab overlap the panel's
                // edge slightly.
                const double x = ox + (0.2 + 0.22 * t) * pw, y = oy + ph + 0.45 * th;
                // Screens 3, 4 and 5 match tabs 0, 1 and 2, so exactly one tab uses the chosen
                // look on each shop screen.
                m.sprite(t == screen - 3 ? "bts_tab.png" : "btn_tab.png", x, y, 1);
                m.sprite("pTitle" + std::to_string(t + 1) + ".png", x, y, 1);
            }
            (void)tw;
            decorate(m, ox, oy, pw, ph);
            m.sprite("btn_dlg_close.png", 0.89 * W, 0.82 * H, 1);
            const double cw = m.width("background/dlg_bg_mask.png"),
                         ch = m.height("background/dlg_bg_mask.png");
            const double cx0 = W / 2 - cw / 2, cy0 = H / 2 - ch / 2;
            if (screen == 3) {
                const int s = 3; // "last_character": cat 4 shown, level 1
                // Only the shown cat and its direct neighbours are drawn: i = 2, 3 and 4, which
                // are cats 3, 4 and 5. They stand a third of the mask's width apart, with the
                // middle one larger.
                for (int i = 0; i < 5; ++i)
                    if (std::abs(i - s) <= 1)
                        drawCatFigure(m.cr, images, i + 1, cx0 + 0.5 * cw + (i - s) * cw / 3, cy0 + 0.4 * ch,
                                      i == s ? 1.05 : 0.7);
                m.sprite("title4.png", cx0 + 0.5 * cw, cy0 + 0.9 * ch, 1);
                const double bx = cx0 + 0.5 * cw, by = cy0 + 0.27 * ch, bw = m.width("bar1.png"),
                             bh = m.height("bar1.png");
                m.sprite("bar1.png", bx, by, 1);
                const double ibw = m.width("btn_itembuy.png") * 0.77;
                // Places the button's right edge at 0.6 of the bar's width from the bar's centre.
                // The bar ends at 0.5, so a gap of 0.1 remains, 22 points for a 220-point bar.
                m.sprite("btn_itembuy.png", bx - 0.6 * bw - 0.5 * ibw, by, 0.77);
                m.sprite("bubble_36.png", bx - 0.6 * bw - 0.5 * ibw, by, 0.77);
                // The same spacing vertically: this text's lower edge and the upper edge of the
                // caption below each stay 0.1 of the bar's height away from the bar. The caption's
                // half height includes its 0.8 scale.
                m.sprite("bottom_title4.png", bx, by + 0.6 * bh + 0.5 * m.height("bottom_title4.png"), 1);
                m.sprite("raise_text.png", bx, by - 0.6 * bh - 0.5 * 0.8 * m.height("raise_text.png"), 0.8);
                const double ux = 0.5 * W, uy = 0.5 * H - 0.38 * ch;
                m.sprite("btn_dlg_ok.png", ux, uy, 1, 0.87);
                // uh already includes the 0.87 squeeze, so the price's height fraction refers to
                // the button as drawn.
                const double uw = m.width("btn_dlg_ok.png"), uh = m.height("btn_dlg_ok.png") * 0.87;
                m.sprite("coin.png", ux - uw / 2 + 0.17 * uw, uy, 1);
                m.label("598", ux - uw / 2 + 0.41 * uw, uy - uh / 2 + 0.66 * uh - 8, 24, 0xffffff, 0xffffff);
                m.sprite("txt_btn_levelup.png", ux - uw / 2 + 0.71 * uw, uy, 1);
            } else if (screen == 4) {
                const int prices[7] = {239, 239, 259, 259, 259, 209, 139}, uses[7] = {3, 3, 3, 3, 3, 2, 1};
                const double rw = m.width("btn_board.png"), rh = m.height("btn_board.png");
                const double bw = m.width("btn_buy.png"), bh = m.height("btn_buy.png");
                cairo_save(m.cr);
                cairo_rectangle(m.cr, cx0 + 10, cy0 + 14, cw - 20, ch - 28);
                cairo_clip(m.cr);
                // The centres start at 0.82 of the mask's height and go down by 1.05 rows. For a
                // 560-point mask the fifth is at 159.2, so its row reaches down to 109.2 and the
                // clip at 134 cuts its lower part.
                for (int k = 0; k < 5; ++k) {
                    const double x = cx0 + 0.5 * cw, y = cy0 + 0.82 * ch - k * 1.05 * rh, lx = x - rw / 2,
                                 ly = y - rh / 2;
                    m.sprite("btn_board.png", x, y, 1);
                    m.sprite("item" + std::to_string(k + 1) + ".png", lx + 0.4 * rw, ly + 0.5 * rh, 1);
                    const bool open = k < 4;
                    m.sprite("bubble_" + std::to_string(31 + k) + (open ? ".png" : "_mask.png"),
                             lx + 0.1 * rw, ly + 0.5 * rh, 1);
                    // The fifth pack is shown locked: it keeps its row, item picture and masked
                    // ball, but has no use count, coin or price.
                    if (!open) continue;
                    m.label("x" + std::to_string(uses[k]), lx + 0.1 * rw - 22.5 + 0.8 * 45,
                            ly + 0.5 * rh - 12, 18, 0xffffff, 0xffffff);
                    // Adding half the button's width puts its left edge at 0.65 of the row. In a
                    // 400-point row, a 130-point button spans 260 to 390 and stays inside.
                    const double bx = lx + 0.65 * rw + 0.5 * bw, by = ly + 0.5 * rh;
                    m.sprite("btn_buy.png", bx, by, 1);
                    m.sprite("coin.png", bx - bw / 2 + 0.25 * bw, by, 0.8);
                    m.label(std::to_string(prices[k]), bx - bw / 2 + 0.6 * bw, by - bh / 2 + 0.7 * bh - 8, 18,
                            0xffff00, 0xffff00);
                }
                cairo_restore(m.cr);
            } else {
                m.sprite("common/btn_freeCoin.png", W / 2, H / 2, 0.5);
            }
        } else { // the OK notices: the cat purchase (over the start dialog), the challenge offer
            const bool purchase = screen == 6;
            if (purchase) m.sprite("background/dlg_bg.png", W / 2, H / 2, 1);
            // The notice panel is drawn at 0.8, so offsets inside it are multiplied by k as well.
            // For a 420 x 440 panel the lower left corner is (72, 224) and the drawn size 336 x
            // 352.
            const double k = 0.8, cw = m.width("background/bg_contact.png"),
                         ch = m.height("background/bg_contact.png");
            const double nx = W / 2 - k * cw / 2, ny = H / 2 - k * ch / 2;
            m.sprite("background/bg_contact.png", W / 2, H / 2, k);
            m.sprite("dlg_top_frame.png", nx + k * cw / 2, ny + k * ch, k);
            if (purchase) m.sprite("purchase_character.png", nx + k * 0.5 * cw, ny + k * 1.06 * ch, k);
            m.sprite("btn_dlg_close.png", nx + k * 0.95 * cw, ny + k * 0.95 * ch, k);
            m.sprite("btn_dlg_ok.png", nx + k * 0.5 * cw, ny + k * 0.2 * ch, k);
            m.sprite("txt_btn_ok.png", nx + k * 0.5 * cw, ny + k * 0.2 * ch, k);
            if (purchase) {
                m.sprite("purchase_character_text.png", nx + k * 0.5 * cw, ny + k * 0.65 * ch, k);
                m.sprite("coin.png", nx + k * 0.4 * cw, ny + k * 0.45 * ch, k);
                m.label("199", nx + k * 0.6 * cw, ny + k * 0.49 * ch - 10, 26, 0xffffff, 0xffffff);
            } else {
                m.sprite("unlimit_text.png", nx + k * 0.5 * cw, ny + k * 0.5 * ch, k);
            }
        }
    });
}

// Draws five screens: 0 splash, 1 loading, 2 the plain start menu, 3 the exit dialog and 4 the
// rate dialog. The last three share the menu drawing, and the dialogs are laid over it.
void writeMenuMock(const Rendered& images, const std::filesystem::path& file)
{
    const double W = 480, H = 800;
    writeScreens(file, 5, images, [&](const Mock& m, int screen) {
        if (screen <= 1) {
            m.sprite("loading/loading-bg.png", W / 2, H / 2, 1);
            if (screen == 0) m.sprite("loading/logo.png", W / 2, 0.6 * H, 1);
            m.sprite("loading/loading.png", W / 2, screen == 0 ? 0.35 * H : 0.5 * H, 1);
            // Leaves only the lambda for this screen; writeScreens goes on with the next one.
            return;
        }
        m.sprite("background/bg_start.png", W / 2, H / 2, 1);
        m.sprite("background/title.png", W / 2, 0.8 * H, 1);
        m.sprite("btn_play.png", W / 2, 0.54 * H, 1);
        m.sprite("common/corvid_icon.png", W / 2, 0.54 * H - 160, 1);
        const char* row[4] = {"btn_sound.png", "btd_sound.png", "common/rate.png", "common/facebook.png"};
        // Starts with the three gaps of 10 points between four buttons, so that the row can be
        // centred. Four buttons of 82 give 358, and the row then begins at 240 - 179 = 61. A
        // change to the gap needs both this value and the step at the end of the loop.
        double total = 30;
        for (const char* r : row) total += m.width(r);
        double x = W / 2 - total / 2;
        for (int i = 0; i < 4; ++i) {
            const double w = m.width(row[i]);
            m.sprite(row[i], x + w / 2, 130, 1);
            // Only the two toggles get an icon on their plate: music is shown on, sound off.
            if (i < 2) m.sprite(i == 0 ? "icon_btn_music.png" : "icon_btn_sound.png", x + w / 2, 130, 1);
            x += w + 10;
        }
        if (screen == 3) { // exit dialog
            // Grouping lets the full-screen picture fade as one at 150/255, so the menu still
            // shows through beneath the dialog.
            cairo_push_group(m.cr);
            m.sprite("loading/loading-bg.png", W / 2, H / 2, 1);
            cairo_pop_group_to_source(m.cr);
            cairo_paint_with_alpha(m.cr, 150.0 / 255);
            const double pw = m.width("background/bg_contact.png"),
                         ph = m.height("background/bg_contact.png");
            // The panel is centred two thirds of the way up the screen, at 533.3. Its contents are
            // measured down from its top edge, oy + ph, so they follow it if its height changes.
            const double px = W / 2, py = H / 1.5, ox = px - pw / 2, oy = py - ph / 2;
            m.sprite("background/bg_contact.png", px, py, 1);
            m.label("Are you sure", ox + pw / 2, oy + ph - 124 + 20, 35, 0xffffff, 0xffffff);
            m.label("you want to Quit?", ox + pw / 2, oy + ph - 124 - 20, 35, 0xffffff, 0xffffff);
            m.sprite("common/yes.png", ox + pw / 2 - 100, oy + ph - 278, 1);
            m.sprite("common/no.png", ox + pw / 2 + 100, oy + ph - 278, 1);
            m.sprite("common/more_games.png", ox + pw / 2, oy + ph - 380, 1);
        } else if (screen == 4) { // rate dialog over a success dialog
            // The mask's size is written out here: 480 / 60 and 800 / 100 both give 8, just enough
            // to fill the screen. It darkens the start menu drawn above.
            m.sprite("background/mask.png", W / 2, H / 2, W / 60, H / 100);
            const double pw = m.width("rateme/rate-panel.png"), ph = m.height("rateme/rate-panel.png");
            const double ox = W / 2 - pw / 2, oy = H / 2 - ph / 2;
            m.sprite("rateme/rate-panel.png", W / 2, H / 2, 1);
            // On a 380-point panel x = 190 is the middle. The three answers are 70 points apart,
            // at 190, 120 and 50 above the panel's lower edge.
            m.sprite("rateme/ratenow.png", ox + 190, oy + 190, 1);
            m.sprite("rateme/remind-me.png", ox + 190, oy + 120, 1);
            m.sprite("rateme/dontaskagain.png", ox + 190, oy + 50, 1);
        }
    });
}

} // namespace baker
