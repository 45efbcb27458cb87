/*
 * Composes already rendered images into three PNG sheets: a labelled grid of the registered
 * drawings, a play screen, and a strip of five dialog and event screens. Images are looked up by
 * name in the Rendered map, which stays the caller's; only the sheet surface is created and
 * destroyed here. The grid works in raw pixels with y down, while the two mock screens set up 2
 * pixels per point with y up before handing their context to Mock. Painting order is stacking
 * order throughout, so moving a call changes what covers what.
 */
#include "Review.h"

#include "Atlas.h"
#include "Mock.h"
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace baker {

void paintFitted(cairo_t* cr, cairo_surface_t* img, double x, double y, double cell)
{
    const double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    // The tighter of the two directions decides the scale, and the outer min with 1.0 stops
    // enlargement. In a 200 cell, a 384 x 96 image gets min(1, 0.5, 2) = 0.5 and is painted 192 x
    // 48, starting 4 from the left and 76 from the top.
    const double k = std::min(1.0, std::min((cell - 8) / w, (cell - 8) / h));
    cairo_save(cr);
    cairo_translate(cr, x + (cell - w * k) / 2, y + (cell - h * k) / 2);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void writeContactSheet(const Registry& reg, const Rendered& images, const std::filesystem::path& file)
{
    // Cells of 200 x 200 pixels (100 points), pictures shrunk to fit, name underneath.
    const int cell = 200, label = 28, cols = 12;
    int n = int(reg.drawings().size());
    // Integer division rounded up, so a partly filled last row still gets its height: 25 drawings
    // give (25 + 11) / 12 = 3 rows.
    int rows = (n + cols - 1) / cols;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cell, rows * (cell + label));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.32, 0.36, 0.48);
    cairo_paint(cr);
    int i = 0;
    for (const Drawing& d : reg.drawings()) {
        // Column and row come from the running index: drawing 14 lands in column 2 of row 1. The
        // index advances before the image lookup, so a drawing without an image still uses up its
        // cell.
        int cx = (i % cols) * cell, cy = (i / cols) * (cell + label);
        ++i;
        // checker behind each picture shows transparency
        for (int yy = 0; yy < cell; yy += 20)
            for (int xx = 0; xx < cell; xx += 20) {
                bool dark = ((xx + yy) / 20) % 2;
                cairo_set_source_rgb(cr, dark ? 0.42 : 0.5, dark ? 0.46 : 0.54, dark ? 0.58 : 0.66);
                cairo_rectangle(cr, cx + xx, cy + yy, 20, 20);
                cairo_fill(cr);
            }
        auto it = images.find(d.name);
        // Leaves the cell with its bare checker and no name, which makes a registered but
        // unrendered drawing stand out.
        if (it == images.end()) continue;
        paintFitted(cr, it->second, cx, cy, cell);
        cairo_save(cr);
        useFace(cr, Face::Sans, 11);
        cairo_set_source_rgb(cr, 1, 1, 1);
        std::string name = d.name;
        auto slash = name.rfind('/');
        // Only the part after the last slash is shown, so "background/bg_game.png" is labelled
        // "bg_game.png".
        if (slash != std::string::npos) name = name.substr(slash + 1);
        cairo_text_extents_t e;
        cairo_text_extents(cr, name.c_str(), &e);
        // A name wider than 194 pixels is squeezed horizontally: one measuring 388 gets a factor
        // of 0.5. The scale is applied after cairo_move_to so that it narrows the glyphs without
        // shifting their starting point.
        double tk = e.width > cell - 6 ? (cell - 6) / e.width : 1.0;
        cairo_move_to(cr, cx + 3, cy + cell + 18);
        cairo_scale(cr, tk, 1);
        cairo_show_text(cr, name.c_str());
        cairo_restore(cr);
    }
    // Dropping the context first is fine because the surface has its own reference, which must
    // last until the PNG is written.
    cairo_destroy(cr);
    writePng(sheet, file);
    cairo_surface_destroy(sheet);
}

} // namespace baker

namespace baker {

void writePlayMock(const Rendered& images, const std::filesystem::path& file)
{
    // A row is 10 balls wide and odd rows shift by half a ball, so the board needs 10.5 * 45 =
    // 472.5 points. The remaining 7.5 are split between the sides, putting the first ball's centre
    // at 22.5 + 3.75 = 26.25. rowH, about 38.97, is the row spacing at which balls of neighbouring
    // rows just touch.
    const double W = 480, H = 800, d = 45, rowH = d * std::sqrt(3.0) / 2, left = d / 2 + (W - 10.5 * d) / 2;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(W * 2), int(H * 2));
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, 2, 2);
    // Moving the origin to the bottom and negating y makes y grow upwards, so y = 0 is the lower
    // edge and y = H the upper one. This has to follow the 2x scale, since H is in points.
    cairo_translate(cr, 0, H);
    cairo_scale(cr, 1, -1);
    Mock m{cr, images};
    m.sprite("background/bg_game.png", W / 2, H / 2, 1);
    // level 1 after its first descent of 88 points
    const int level1[9][10] = {
        {5, 5, 5, 3, 3, 3, 3, 1, 1, 1}, {5, 5, 0, 3, 3, 3, 1, 1, 1, 1}, {5, 5, 5, 0, 3, 3, 0, 1, 1, 3},
        {5, 5, 0, 0, 0, 4, 4, 3, 3, 3}, {5, 0, 5, 0, 0, 4, 4, 4, 3, 3}, {1, 1, 0, 3, 3, 4, 4, 5, 5, 3},
        {1, 1, 1, 3, 3, 3, 4, 5, 5, 5}, {1, 1, 0, 3, 3, 4, 4, 5, 5, 0}, {0, 1, 0, 0, 3, 0, 0, 0, 5, 0}};
    double top = H - 88;
    m.sprite("top_ball_pad.png", W / 2, top + d / 2, 1, -1, 0.5, 0);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 10; ++c) {
            // Zero marks an empty place; other values pick the bubble picture by number.
            if (!level1[r][c]) continue;
            double x = left + c * d + (r % 2 ? d / 2 : 0), y = top - r * rowH;
            m.sprite("bubble_" + std::to_string(level1[r][c]) + ".png", x, y, 1);
            if ((r == 0 && c == 7) || (r == 3 && c == 7) || (r == 6 && c == 1))
                m.sprite("cat_small.png", x, y, 1);
        }
    // a few specials below the board, to see them in place
    for (int i = 0; i < 6; ++i)
        m.sprite("bubble_" + std::to_string(15 + i) + ".png", left + (2 + i) * d, top - 9 * rowH, 1);
    // top bar
    double cy = H + 3 - 0.85 * 40 / 2;
    m.sprite("top_info_pad.png", W / 2, H + 3, 1.02, 0.85, 0.5, 1);
    m.sprite("coin.png", 20, cy, 0.8);
    m.label("1250", 75, H - 14, 30 * 0.6, 0xfff27a, 0xf39a12);
    m.sprite("top_cat_pad.png", 190, cy, 0.8 * 0.75, 0.8);
    m.sprite("icon_cat.png", 140, cy - 2, 0.9);
    m.sprite("slash.png", 200, cy, 0.8);
    m.label("1", 180, H - 14, 30 * 0.6, 0xffffff, 0xe2e8ff);
    m.label("3", 220, H - 14, 30 * 0.6, 0xffffff, 0xe2e8ff);
    m.sprite("top_progress_pad.png", 320, cy, 0.9);
    cairo_save(cr);
    // Clipping to 0.6 of a 178-point width at scale 0.9 shows the bar as 60% full, from x = 239.9
    // to about 336. The clip is undone by cairo_restore, otherwise the stars and everything after
    // them would be cut too.
    cairo_rectangle(cr, 320 - 0.9 * 89, 0, 0.9 * 178 * 0.6, H);
    cairo_clip(cr);
    m.sprite("top_progress_timer.png", 320 - 0.9 * 89, cy, 0.9, -1, 0, 0.5);
    cairo_restore(cr);
    // The stars grow from left to right with scales 0.22, 0.27 and 0.32. The filled star goes over
    // the first background at the same scale, so one star reads as earned.
    for (int i = 0; i < 3; ++i) {
        m.sprite("star_bg.png", 320 + 40 * i, cy, 0.22 + 0.05 * i);
        if (i == 0) m.sprite("star.png", 320 + 40 * i, cy, 0.22 + 0.05 * i);
    }
    m.sprite("btn_game_pause.png", W, H, 1, -1, 1, 1);
    // bottom bar and items
    m.sprite("level_select_top.png", W / 2, 0, 1, 0.8, 0.5, 0, true);
    // Seven slots spaced 68 points apart, centred from x = 36 to x = 444, holding bubbles 31 to
    // 37. The first is shown selected with a count of 2, the second has a count of 0, and the rest
    // carry a lock instead of a count.
    for (int k = 1; k <= 7; ++k) {
        double x = 36 + 68 * (k - 1);
        m.sprite(k == 1 ? "item_pad_select.png" : "item_pad.png", x, 34, 1);
        m.sprite("bubble_" + std::to_string(30 + k) + ".png", x, 34, 1);
        if (k >= 3) m.sprite("lock.png", x, 34, 1);
        else m.label(k == 1 ? "2" : "0", x, 34 + 31 + 4, 30 * 0.6, 0xffffff, 0xe2e8ff);
    }
    m.sprite("effect_7.png", 36, 34, 1);
    // shooter
    const double shootY = 0.14 * H + 30;
    drawCatFigure(cr, images, 1, W / 2, 0.14 * H, 0.6);
    // The aiming dots are 30 points apart along an angle of 1.75 radians, about 100 degrees, so
    // they lean slightly left of straight up. Starting at 1 keeps the first dot off the ball being
    // shot.
    for (int i = 1; i < 12; ++i)
        m.sprite("hint2.png", W / 2 + i * 30 * std::cos(1.75), shootY + i * 30 * std::sin(1.75), 1);
    m.sprite("bubble_2.png", W / 2, shootY, 1);
    m.sprite("arrow1.png", 0.2 * W, shootY, 1.4);
    m.sprite("bubble_4.png", 0.2 * W, shootY, 1);
    m.sprite("common/ballcount_pad.png", 0.2 * W, shootY - 40, 1);
    m.label("25", 0.2 * W, shootY - 34, 32 * 0.65, 0xffffff, 0xb5e3ff);
    m.sprite("txt_good_2.png", 300, 430, 0.8);
    cairo_destroy(cr);
    writePng(s, file);
    cairo_surface_destroy(s);
}

} // namespace baker

namespace baker {

void writeDialogMock(const Rendered& images, const std::filesystem::path& file)
{
    const double W = 480, H = 800;
    // Five 480-point screens side by side at 2 pixels per point make a sheet of 4800 x 1600
    // pixels.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(W * 2 * 5), int(H * 2));
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, 2, 2);
    cairo_translate(cr, 0, H);
    cairo_scale(cr, 1, -1);
    Mock m{cr, images};
    // Gives an image's size in points, half its pixels, matching the 2x scale above. An unknown
    // name throws from images.at and ends the sheet before it is written.
    auto size = [&](const std::string& n) {
        cairo_surface_t* img = images.at(n);
        return std::pair<double, double>{cairo_image_surface_get_width(img) / 2.0,
                                         cairo_image_surface_get_height(img) / 2.0};
    };
    for (int screen = 0; screen < 5; ++screen) {
        cairo_save(cr);
        // Each screen is drawn in its own 0 to W coordinates; screen 3, for example, is shifted by
        // 1440 points. The clip keeps oversized pictures from spilling into the neighbours, and
        // the restore at the loop's end removes both shift and clip.
        cairo_translate(cr, screen * W, 0);
        cairo_rectangle(cr, 0, 0, W, H);
        cairo_clip(cr);
        m.sprite("background/bg_game.png", W / 2, H / 2, 1);
        if (screen == 0) { // buy item 2 (the hammer)
            m.sprite("level_select_top.png", W / 2, 0, 1, 0.8, 0.5, 0, true);
            auto [pw, ph] = size("background/bg_buyitem.png");
            double ox = W / 2 - pw / 2, oy = 72;
            m.sprite("background/bg_buyitem.png", W / 2, oy, 1, -1, 0.5, 0);
            m.sprite("bubble_32.png", ox + 90, oy + 195, 1.3);
            m.sprite("item2.png", ox + 270, oy + 200, 1.4);
            m.sprite("btn_dlg_close.png", ox + 453, oy + 243, 1);
            const int amount[4] = {3, 10, 25, 50}, price[4] = {239, 539, 1079, 1839};
            auto [bw, bh] = size("btn_itembuy.png");
            for (int i = 0; i < 4; ++i) {
                double bx = ox + 84 + 107 * i, by = oy + 90, k = 1.3;
                m.sprite("btn_itembuy.png", bx, by, k);
                double lx = bx - k * bw / 2, ly = by - k * bh / 2; // the button's own origin
                m.label("x" + std::to_string(amount[i]), lx + k * 0.5 * bw, ly + k * 0.6 * bh, 27 * 0.7 * k,
                        0xfff0a0, 0xff6a1f);
                // coin and price as one centred group, a long price shrunk to the card's band
                const std::string digits = std::to_string(price[i]);
                const double cw = 0.6 * k * m.width("coin.png"), gap = 0.04 * k * bw;
                // Text width is estimated as 0.6 of the font size per digit: at 25.35, "1839"
                // takes about 60.8 points. This local size hides the lambda of the same name, so
                // image sizes have to be fetched before this point.
                double size = 30 * 0.65 * k, pw = 0.6 * size * double(digits.size());
                const double room = 0.8 * k * bw - cw - gap;
                if (pw > room) {
                    // The estimated width is proportional to the font size, so scaling by room /
                    // pw makes it exactly room. The font size must be changed first, while pw
                    // still holds the old width.
                    size *= room / pw;
                    pw = room;
                }
                // Left end of the coin, gap and digits taken as one run centred on bx; the coin
                // and the label are then placed at the middles of their own parts.
                const double left = bx - 0.5 * (cw + gap + pw);
                m.sprite("coin.png", left + cw / 2, ly + k * 0.28 * bh, 0.6 * k);
                m.label(digits, left + cw + gap + pw / 2, ly + k * 0.38 * bh, size, 0xffff00, 0xffff00);
            }
        } else if (screen == 1) { // save me
            // 480 / 60 and 800 / 100 both come to 8, so the mask is stretched evenly.
            m.sprite("background/mask.png", W / 2, H / 2, W / 60, H / 100);
            auto [pw, ph] = size("background/bg_contact.png");
            double k = 0.8, ox = W / 2 - k * pw / 2, oy = H / 2 - k * ph / 2;
            m.sprite("background/bg_contact.png", W / 2, H / 2, k);
            auto [fw, fh] = size("dlg_top_frame.png");
            m.sprite("dlg_top_frame.png", ox + k * pw / 2, oy + k * ph, k);
            // The frame's centre sits on the dialog's top edge, and the title ends up a tenth of
            // the scaled frame height above that centre.
            m.sprite("title_saveme.png", ox + k * pw / 2, oy + k * ph - k * fh / 2 + k * fh * 0.6, k);
            m.sprite("btn_dlg_close.png", ox + k * 0.95 * pw, oy + k * 0.95 * ph, k);
            m.sprite("btn_saveme_add.png", ox + k * 0.55 * pw, oy + k * 0.65 * ph, k);
            m.sprite("btn_saveme_skip.png", ox + k * 0.55 * pw, oy + k * 0.32 * ph, k);
        } else if (screen == 2) { // free coins
            auto [pw, ph] = size("background/dlg_bg.png");
            double ox = W / 2 - pw / 2, oy = H / 2 - ph / 2;
            m.sprite("background/dlg_bg.png", W / 2, H / 2, 1);
            // fx and fy are fractions of the decoration's own size, measured inwards from the
            // chosen dialog edges to its centre. At 0.5 it lies flush with the edge and below that
            // it sticks out: 100 wide at 0.45 overhangs by 5. The mirror flags affect the scale
            // passed on, not the position.
            auto deco = [&](const std::string& n, double fx, double fy, bool fromRight, bool fromTop, bool mx,
                            bool my) {
                auto [w, h] = size(n);
                double x = fromRight ? pw - fx * w : fx * w, y = fromTop ? ph - fy * h : fy * h;
                m.sprite(n, ox + x, oy + y, mx ? -1 : 1, my ? -1 : 1);
            };
            deco("top_left_bar_bg.png", 0.5, 0.45, false, true, false, false);
            deco("top_left_bar.png", 0.35, 0.37, false, true, false, false);
            deco("top_right_bar.png", 0.6, 0.43, true, true, false, false);
            deco("bottom_left_bar.png", 0.4, 0.7, false, false, false, false);
            deco("dlg_bottom_frame.png", 0.4, 0.5, false, false, true, false);
            deco("top_left_bar.png", 0.6, 0.6, true, false, true, true);
            deco("dlg_bottom_frame.png", 0.45, 0.5, true, false, false, false);
            m.sprite("btn_dlg_close.png", ox + pw - 14, oy + ph - 10, 1);
            m.sprite("common/btn_freeCoin.png", W / 2, H / 2, 0.4);
        } else if (screen == 4) { // a boss level after its descent: boss, shield, hearts, alarm
            const double d = 45, rowH = d * std::sqrt(3.0) / 2, left = d / 2 + (W - 10.5 * d) / 2,
                         top = H - 150;
            m.sprite("top_ball_pad1.png", W / 2, top + d / 2, 1, -1, 0.5, 0);
            for (int i = 0; i < 3; ++i) {
                m.sprite(i == 2 ? "hart2.png" : "hart1.png", 225 + 40 * i, top + d / 2 + 49, 1);
            }
            // Rows start at 1 because the boss takes the place of row 0, at height top.
            for (int r = 1; r < 6; ++r)
                for (int c = 0; c < 10; ++c)
                    m.sprite("bubble_" + std::to_string(1 + (r * 3 + c * 7) % 7) + ".png",
                             left + c * d + (r % 2 ? d / 2 : 0), top - r * rowH, 1);
            m.sprite("boss.png", left + 5 * d, top, 1);
            // Painted after the boss, at the same centre, so that the cover lies over it.
            m.sprite("boss_cover.png", left + 5 * d, top, 1.2);
            m.sprite("top_info_pad.png", W / 2, H + 3, 1.02, 0.85, 0.5, 1);
            auto [pw, ph] = size("boss_alarm_pad.png");
            // px and py are the pad's lower left corner, from which the text, glow and boss ball
            // are offset.
            double px = W - pw, py = 0.7 * H - ph / 2; // slid in: right edge on the screen's
            m.sprite("boss_alarm_pad.png", W, 0.7 * H, 1, -1, 1, 0.5);
            m.sprite("txt_boss_alarm.png", px + 100, py + ph / 2, 1.2);
            m.sprite("effect_2.png", px + 270, py + ph / 2, 1);
            m.sprite("ball_boss.png", px + 270, py + ph / 2, 1.5);
            m.sprite("dead_line.png", W / 2, 0.14 * H + 130, 1);
            m.sprite("cat_falldown.png", 150, 300, 1, -1, 0.5, 0.5, false, -10);
            m.sprite("bubble_8.png", 300, 330, 1);
            m.sprite("water_ball_effect5.png", 300, 330, 0.9);
            m.sprite("bomb_effect6.png", 360, 250, 2.5);
            m.sprite("lightning_effect3.png", W / 2, top - 6 * rowH, 1, 0.6);
        } else { // new cat
            // Reached by screen 3 alone, as 4 is tested earlier. The rotating effect, glow and cat
            // share one centre at 480 points and are stacked back to front.
            m.sprite("background/effect_rotate.png", W / 2, 0.6 * H, 1);
            m.sprite("effect_2.png", W / 2, 0.6 * H, 1);
            m.sprite("help_character3.png", W / 2, 0.6 * H, 1);
            m.sprite("txt_help3.png", W / 2, 0.6 * H - 160, 1);
            m.sprite("ready_go.png", W / 2, 0.22 * H, 1);
        }
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    writePng(s, file);
    cairo_surface_destroy(s);
}

} // namespace baker
