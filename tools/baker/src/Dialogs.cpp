// Dialogs of level play: the buy-item panel with its item descriptions, the save-me
// dialog and its two priced buttons, the free-coin offer, the new-cat show, and the
// panel frames and winter decorations that the later dialogs share.
#include "Balls.h"
#include "Paint.h"
#include "Registry.h"
#include "Widgets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace baker {
namespace {

struct ItemText {
    const char* name;
    const char* line1;
    const char* line2;
};

const ItemText kItems[7] = {
    {"Aim Guide", "A long aim line that bounces", "off the walls, all level long"},
    {"Hammer", "Tap any ball on the board", "to smash it away"},
    {"Bomb Ball", "Shoot it: it blows up", "the balls around where it hits"},
    {"Paint Brush", "Tap a ball: its whole row", "takes that ball's colour"},
    {"Rainbow Ball", "Shoot it: it matches", "every colour it touches"},
    {"Colour Wand", "Tap a ball: every ball of", "its colour on screen is gone"},
    {"Piercing Ball", "Shoot it: no bounces, it flies", "straight through every ball"},
};

void itemDescription(cairo_t* cr, double w, double h, int k)
{
    const ItemText& t = kItems[k - 1];
    // On its own night-blue card, so the words read on the buy panel and on the shop's
    // pale rows alike (white and yellow on it: contrast above 10:1).
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 12);
    setColor(cr, Rgb::hex(0x24206a, 0.94));
    cairo_fill_preserve(cr);
    strokeKeep(cr, ink::outline, 1.5);
    cairo_new_path(cr);
    text(cr, t.name, w / 2, h * 0.24, style(Face::Display, 20, 0xfff27a, 0xffa21f, 2.2), w - 8);
    TextStyle body = style(Face::Round, 13, 0xffffff, 0xe8eeff, 1.4);
    body.shadow = false;
    text(cr, t.line1, w / 2, h * 0.6, body, w - 6);
    text(cr, t.line2, w / 2, h * 0.84, body, w - 6);
}

} // namespace

void registerDialogs(Registry& reg)
{
    const std::string c2 = "common2", btn = "button";

    // buy-item panel: ball at (90, 195), description at (270, 200), close at (453, 243),
    // package buttons at y 90 (panel coordinates, y up)
    reg.add("background/bg_buyitem.png", "", [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 3, 10, w - 6, h + 30, 26);
        fillVertical(cr, 10, h, Rgb::hex(0x5b6fd6), Rgb::hex(0x2b2a7a));
        strokeKeep(cr, ink::outline, 4);
        cairo_new_path(cr);
        roundedRect(cr, 16, h - 150, w - 32, 120, 18); // shelf behind the packages (y 30..150 up)
        setColor(cr, Rgb::hex(0x1a1a55, 0.45));
        cairo_fill_preserve(cr);
        strokeKeep(cr, Rgb::hex(0x9fb4ff, 0.6), 2);
        cairo_new_path(cr);
        cairo_arc(cr, 90, h - 195, 40, 0, 2 * M_PI); // halo behind the item ball
        fillGlow(cr, 90, h - 195, 5, 40, {1, 1, 0.8, 0.6});
        snowCap(cr, 20, 14, w - 40, 11, 77);
    });
    for (int k = 1; k <= 7; ++k)
        reg.add("item" + std::to_string(k) + ".png", c2,
                [k](cairo_t* cr, double w, double h) { itemDescription(cr, w, h, k); });
    // An item card: the amount (or the item's ball) on the blue upper part, the coin and the
    // price on a night band below, so the orange amount (large text, above 3:1) and the
    // yellow and white prices (above 7:1) read, and the two figures stay apart.
    reg.add("btn_itembuy.png", btn, [](cairo_t* cr, double w, double h) {
        // corners rounded less than a round button's, so the coin low on the left sits
        // inside the card rather than in its curve
        roundButton(cr, w, h, 0x4f63c4, 0x2f3a8c, false, 0.2);
        const double r = h * 0.2, split = h * 0.52;
        cairo_save(cr);
        roundedRect(cr, 3 + 2, 3 + 2, w - 10, h - 13, r - 2);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, split, w, h);
        fillVertical(cr, split, h, Rgb::hex(0x2a3366), ink::night);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, split);
        cairo_line_to(cr, w, split);
        setColor(cr, ink::gold.alpha(0.9));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_restore(cr);
        roundedRect(cr, 3 + 1.5, 3 + 1.5, w - 9, h - 12, r - 1.5);
        strokeKeep(cr, ink::outline, 3);
        cairo_new_path(cr);
    });
    reg.add("btn_dlg_close.png", btn, [](cairo_t* cr, double w, double h) {
        double c = w / 2;
        cairo_arc(cr, c, h / 2, c - 3, 0, 2 * M_PI);
        fillVertical(cr, 0, h, Rgb::hex(0xff8a7a), Rgb::hex(0xc81e32));
        strokeKeep(cr, ink::outline, 3);
        cairo_new_path(cr);
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, c - 8, h / 2 - 8);
            cairo_line_to(cr, c + 8, h / 2 + 8);
            cairo_move_to(cr, c + 8, h / 2 - 8);
            cairo_line_to(cr, c - 8, h / 2 + 8);
            setColor(cr, pass == 0 ? ink::outline : ink::white);
            cairo_set_line_width(cr, pass == 0 ? 8 : 4.5);
            cairo_stroke(cr);
        }
        glossHighlight(cr, c, h / 2, c - 3, 0.45);
    });

    // save-me dialog: panel at 0.8x, title ribbon, continue (200 coins, 9 more shots) and skip (500 coins)
    reg.add("background/bg_contact.png", "",
            [](cairo_t* cr, double w, double h) { dialogPanel(cr, w, h, 0xfff6e4, 0xf2cf9a, 0xd98a10); });
    reg.add("background/dlg_bg.png", "",
            [](cairo_t* cr, double w, double h) { dialogPanel(cr, w, h, 0x8fb0ff, 0x4a4fb8, 0xdde6ff); });
    reg.add("background/effect_rotate.png", "", [](cairo_t* cr, double w, double) {
        double c = w / 2;
        cairo_pattern_t* p = cairo_pattern_create_radial(c, c, w * 0.05, c, c, c);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.97, 0.75, 0.85);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.97, 0.75, 0);
        for (int i = 0; i < 16; ++i) {
            double a0 = i * 2 * M_PI / 16, a1 = a0 + M_PI / 16 * 0.9;
            cairo_move_to(cr, c, c);
            cairo_arc(cr, c, c, c, a0, a1);
            cairo_close_path(cr);
        }
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    });
    reg.add("dlg_top_frame.png", c2, [](cairo_t* cr, double w, double h) {
        // ribbon with folded ends
        for (int s = -1; s <= 1; s += 2) {
            double x = s < 0 ? 6 : w - 6;
            cairo_move_to(cr, x, h * 0.35);
            cairo_line_to(cr, x + s * -60, h * 0.35);
            cairo_line_to(cr, x + s * -60, h * 0.92);
            cairo_line_to(cr, x, h * 0.92);
            cairo_line_to(cr, x + s * -18, h * 0.63);
            cairo_close_path(cr);
            fillStroke(cr, Rgb::hex(0xa8142a), ink::outline, 3);
        }
        roundedRect(cr, 36, 8, w - 72, h * 0.72, 14);
        fillVertical(cr, 8, h * 0.8, Rgb::hex(0xff6a5a), Rgb::hex(0xc81e32));
        strokeKeep(cr, ink::outline, 3.5);
        cairo_new_path(cr);
        roundedRect(cr, 44, 14, w - 88, h * 0.72 - 12, 10);
        cairo_set_source_rgba(cr, 1, 0.9, 0.5, 0.8);
        cairo_set_dash(cr, (const double[]){6, 5}, 2, 0);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        snowCap(cr, 40, 10, w - 80, 8, 5);
    });
    reg.add("title_saveme.png", c2, [](cairo_t* cr, double w, double h) {
        text(cr, "Out of Shots!", w / 2, h / 2, style(Face::Display, 38, 0xffffff, 0xffe9a8, 3.2), w - 6);
    });
    // The game places these buttons at 0.55 of the panel's width; the plate stands in the
    // left part of the picture so that it looks centred on the panel (0.05 x 420 = 21 points).
    auto saveButton = [](const char* title, const char* detail, int price, unsigned top, unsigned bottom) {
        return [=](cairo_t* cr, double w, double h) {
            const double pw = w - 42;
            roundButton(cr, pw, h, top, bottom);
            text(cr, title, pw * 0.38, h * 0.34, style(Face::Display, 30, 0xffffff, 0xfff2c0, 2.8), pw * 0.6);
            text(cr, detail, pw * 0.38, h * 0.68, style(Face::Round, 19, 0xffffff, 0xe8f2ff, 2), pw * 0.62);
            // price tag on the right: a dark plate, so the gold figures read (contrast above 7:1)
            roundedRect(cr, pw * 0.72, h * 0.16, pw * 0.23, h * 0.62, 14);
            fillStroke(cr, Rgb::hex(0x1a1640, 0.8), ink::outline, 1.5);
            coinIcon(cr, pw * 0.835, h * 0.34, 11);
            text(cr, std::to_string(price), pw * 0.835, h * 0.6,
                 style(Face::Round, 22, 0xfff27a, 0xffc933, 1.8), pw * 0.2);
        };
    };
    reg.add("btn_saveme_add.png", btn, saveButton("Continue", "+9 shots", 200, 0x8be86a, 0x2f9a2a));
    reg.add("btn_saveme_skip.png", btn,
            saveButton("Skip Level", "pass with your score", 500, 0x8fd3ff, 0x2a62c9));

    // free-coin offer: a whole card that is the button (shown at 0.4 in level play and at 0.5
    // on the shop's free-coin tab, so it fills the panel either way)
    auto freeCoin = [](bool pressed) {
        return [=](cairo_t* cr, double w, double h) {
            roundButton(cr, w, h, 0xfff1b8, 0xf5b84a, pressed);
            text(cr, "Free Coins!", w / 2, h * 0.12, style(Face::Display, 120, 0xfff27a, 0xff9a1f, 9),
                 w * 0.86);
            // a heap of coins in a glow
            const double cx = w / 2, cy = h * 0.43;
            cairo_arc(cr, cx, cy, w * 0.42, 0, 2 * M_PI);
            fillGlow(cr, cx, cy, 20, w * 0.42, {1, 1, 0.85, 0.9});
            const double heap[10][3] = {{-150, 90, 62}, {-60, 100, 66}, {40, 96, 66}, {140, 92, 62},
                                        {-110, 30, 64}, {-10, 36, 70},  {95, 30, 64}, {-60, -30, 66},
                                        {45, -28, 66},  {-5, -90, 72}};
            for (const auto& c : heap) {
                coinIcon(cr, cx + c[0], cy + c[1], c[2]);
                glossHighlight(cr, cx + c[0], cy + c[1], c[2], 0.5);
            }
            TextStyle body = style(Face::Round, 64, 0x5a2a00, 0x5a2a00, 0);
            body.shadow = false;
            text(cr, "Watch a short video", w / 2, h * 0.66, body, w * 0.84);
            text(cr, "and get 50 coins", w / 2, h * 0.72, body, w * 0.84);
            // the play button
            const double by = h * 0.85, br = h * 0.075;
            roundedRect(cr, w * 0.2, by - br, w * 0.6, br * 2, br);
            fillVertical(cr, by - br, by + br, Rgb::hex(0xff6a5a), Rgb::hex(0xc81e32));
            strokeKeep(cr, ink::outline, 8);
            cairo_new_path(cr);
            cairo_move_to(cr, w * 0.3 - br * 0.3, by - br * 0.5);
            cairo_line_to(cr, w * 0.3 + br * 0.5, by);
            cairo_line_to(cr, w * 0.3 - br * 0.3, by + br * 0.5);
            cairo_close_path(cr);
            fillStroke(cr, ink::white, ink::outline, 5);
            text(cr, "Watch", w * 0.56, by, style(Face::Display, br * 1.1, 0xffffff, 0xfff2c0, 6), w * 0.4);
        };
    };
    reg.add("common/btn_freeCoin.png", "", freeCoin(false));
    reg.add("common/btn_freeCoin_pressed.png", "", freeCoin(true));

    // ---- pause, success and fail dialogs ----
    reg.add("background/bg_gameover.png", "",
            [](cairo_t* cr, double w, double h) { dialogPanel(cr, w, h, 0x8fb0ff, 0x4a4fb8, 0xdde6ff); });
    auto circleButton = [](unsigned top, unsigned bottom, int glyph) {
        return [=](cairo_t* cr, double w, double h) {
            const double c = w / 2, r = w / 2 - 3;
            roundDisc(cr, c, h, r, top, bottom);
            const double s = w / 90, y = h / 2 - 1;
            if (glyph == 0) { // home
                cairo_move_to(cr, c - 24 * s, y - 2 * s);
                cairo_line_to(cr, c, y - 24 * s);
                cairo_line_to(cr, c + 24 * s, y - 2 * s);
                cairo_line_to(cr, c + 16 * s, y - 2 * s);
                cairo_line_to(cr, c + 16 * s, y + 20 * s);
                cairo_line_to(cr, c - 16 * s, y + 20 * s);
                cairo_line_to(cr, c - 16 * s, y - 2 * s);
                cairo_close_path(cr);
                fillStroke(cr, ink::white, ink::outline, 3);
                roundedRect(cr, c - 6 * s, y + 6 * s, 12 * s, 14 * s, 2);
                fillStroke(cr, Rgb::hex(bottom), ink::outline, 2);
            } else if (glyph == 1) { // restart
                cairo_arc(cr, c, y, 17 * s, -M_PI * 0.35, M_PI * 1.45);
                inkedLine(cr, ink::white, 13 * s, 7 * s);
                const double a = -M_PI * 0.35, ax = c + 17 * s * std::cos(a), ay = y + 17 * s * std::sin(a);
                cairo_move_to(cr, ax - 12 * s, ay - 8 * s);
                cairo_line_to(cr, ax + 9 * s, ay - 7 * s);
                cairo_line_to(cr, ax + 2 * s, ay + 12 * s);
                cairo_close_path(cr);
                fillStroke(cr, ink::white, ink::outline, 2.5);
            } else if (glyph == 2) { // next / resume
                cairo_move_to(cr, c - 12 * s, y - 20 * s);
                cairo_line_to(cr, c + 20 * s, y);
                cairo_line_to(cr, c - 12 * s, y + 20 * s);
                cairo_close_path(cr);
                fillStroke(cr, ink::white, ink::outline, 3);
            }
            glossHighlight(cr, c, h / 2 - 1, r, 0.35);
        };
    };
    reg.add("btn_home.png", btn, circleButton(0xffe27a, 0xf08a12, 0));
    reg.add("btn_restart.png", btn, circleButton(0x8fd3ff, 0x2a62c9, 1));
    reg.add("btn_next.png", btn, circleButton(0x8be86a, 0x2f9a2a, 2));
    reg.add("btn_circle.png", btn, circleButton(0x8be86a, 0x2f9a2a, -1));
    reg.add("btd_circle.png", btn, [](cairo_t* cr, double w, double h) {
        const double c = w / 2, r = w / 2 - 3;
        cairo_arc(cr, c, h / 2 + 2, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        cairo_fill(cr);
        cairo_arc(cr, c, h / 2 - 1, r, 0, 2 * M_PI);
        fillVertical(cr, h / 2 - r, h / 2 + r, Rgb::hex(0xc3c8d8), Rgb::hex(0x767d95));
        strokeKeep(cr, ink::outline, 3.5);
        cairo_new_path(cr);
        // "off": a red disc with a bar at the lower right, clear of the icon drawn on top
        cairo_arc(cr, w * 0.8, h * 0.8, w * 0.14, 0, 2 * M_PI);
        fillStroke(cr, Rgb::hex(0xe8413c), ink::outline, 2);
        cairo_move_to(cr, w * 0.74, h * 0.8);
        cairo_line_to(cr, w * 0.86, h * 0.8);
        inkedLine(cr, ink::white, 0.1, 3.5);
    });
    reg.add("eff_success_1.png", c2, [](cairo_t* cr, double w, double h) {
        // confetti and sparkles bursting up and out from the lower right corner
        Rng rng(61);
        const unsigned colours[6] = {0xe8413c, 0xffc928, 0x4cbf4a, 0x3583ee, 0xa257e0, 0xff8fab};
        for (int i = 0; i < 34; ++i) {
            const double a = rng.range(M_PI * 0.55, M_PI * 1.05), d = rng.range(0.25, 0.95) * w;
            const double x = w - 8 + std::cos(a) * d, y = h - 8 - std::sin(a) * d * (h / w);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, rng.range(0, M_PI));
            if (i % 3 == 0) {
                starPath(cr, 0, 0, 7, 3, 4, 0);
                setColor(cr, Rgb::hex(0xfff6c0));
                cairo_fill(cr);
            } else {
                cairo_rectangle(cr, -5, -2.5, 10, 5);
                fillStroke(cr, Rgb::hex(colours[i % 6]), ink::outline, 1);
            }
            cairo_restore(cr);
        }
    });
    // Captions over the numbers the game writes: best at 15 points below the caption
    // picture's centre, score at 13 below; the caption sits in the upper part.
    auto numberPlate = [](const char* caption, double slotBelow) {
        return [=](cairo_t* cr, double w, double h) {
            const double sy = h / 2 + slotBelow;
            roundedRect(cr, 6, sy - 13, w - 12, 26, 13);
            fillStroke(cr, ink::night.alpha(0.8), ink::outline, 2);
            text(cr, caption, w / 2, h * 0.2, style(Face::Display, 20, 0xfff27a, 0xffc933, 2.2), w - 10);
        };
    };
    reg.add("txt_success_1.png", c2, numberPlate("Best", 15));
    reg.add("txt_success_2.png", c2, numberPlate("Score", 13));
    reg.add("txt_fail_2.png", c2, [](cairo_t* cr, double w, double h) {
        text(cr, "Out of Shots", w / 2, h / 2, style(Face::Display, 40, 0xffffff, 0xdde6ff, 3.4), w - 8);
    });
    reg.add("txt_fail_1.png", c2, [](cairo_t* cr, double w, double h) {
        // dark ink on the panel's pale blue (contrast above 7:1), a white rim to lift it
        text(cr, "So close! Give it another go", w / 2, h / 2,
             style(Face::Round, 22, 0x2a2470, 0x1d1852, 2, 0xffffff), w - 8);
    });

    // winter decorations for the panel corners
    reg.add("top_left_bar_bg.png", c2, [](cairo_t* cr, double w, double h) {
        pineBranch(cr, 8, h * 0.35, w - 8, h * 0.5, 12);
        bauble(cr, w * 0.35, h * 0.7, 9, 0xe8413c);
        bauble(cr, w * 0.7, h * 0.75, 8, 0xffc928);
    });
    reg.add("top_left_bar.png", c2, [](cairo_t* cr, double w, double h) {
        // candy-cane ribbon
        roundedRect(cr, 4, h * 0.3, w - 8, h * 0.4, h * 0.2);
        fillStroke(cr, ink::white, ink::outline, 2.5);
        cairo_save(cr);
        roundedRect(cr, 4, h * 0.3, w - 8, h * 0.4, h * 0.2);
        cairo_clip(cr);
        for (double x = -h; x < w + h; x += 16) {
            cairo_move_to(cr, x, h);
            cairo_line_to(cr, x + 8, h);
            cairo_line_to(cr, x + 8 + h, 0);
            cairo_line_to(cr, x + h, 0);
            cairo_close_path(cr);
        }
        setColor(cr, Rgb::hex(0xe8283c));
        cairo_fill(cr);
        cairo_restore(cr);
        roundedRect(cr, 4, h * 0.3, w - 8, h * 0.4, h * 0.2);
        strokeKeep(cr, ink::outline, 2.5);
        cairo_new_path(cr);
        holly(cr, w * 0.15, h * 0.5, 14);
    });
    reg.add("top_right_bar.png", c2, [](cairo_t* cr, double w, double h) {
        pineBranch(cr, 8, h * 0.45, w - 10, h * 0.3, 11);
        holly(cr, w * 0.5, h * 0.55, 16);
        bauble(cr, w * 0.82, h * 0.68, 8, 0x3583ee);
    });
    reg.add("bottom_left_bar.png", c2, [](cairo_t* cr, double w, double h) {
        // a small gift in a snow drift
        roundedRect(cr, w * 0.45, h * 0.2, 34, 28, 4);
        fillVertical(cr, h * 0.2, h * 0.7, Rgb::hex(0xa257e0), Rgb::hex(0x6a2aa8));
        strokeKeep(cr, ink::outline, 2);
        cairo_new_path(cr);
        cairo_rectangle(cr, w * 0.45 + 14, h * 0.2, 6, 28);
        fillStroke(cr, ink::gold, ink::outline, 1.4);
        snowDrift(cr, w, h);
    });
    reg.add("dlg_bottom_frame.png", c2, [](cairo_t* cr, double w, double h) {
        pineBranch(cr, w - 4, h * 0.55, w * 0.1, h * 0.2, 11);
        snowDrift(cr, w, h);
        bauble(cr, w * 0.3, h * 0.42, 9, 0xe8413c);
        holly(cr, w * 0.7, h * 0.62, 13);
    });

    // new-cat show
    reg.add("txt_help3.png", c2, [](cairo_t* cr, double w, double h) {
        text(cr, "New cat unlocked in the shop!", w / 2, h / 2,
             style(Face::Display, 30, 0xffffff, 0xffe9a8, 3), w - 8);
    });
}

} // namespace baker
