// Dialogs of the level map: the start dialog (tabs, cat stage, arrows, item locks, start
// button, the cats' names and powers), the daily missions, the spin machine, the shop,
// the cat-purchase notice and the challenge offer.
#include "Paint.h"
#include "Registry.h"
#include "Widgets.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace baker {
namespace {

const char* const kItemNames[7] = {"Aim Guide",    "Hammer",      "Bomb Ball",    "Paint Brush",
                                   "Rainbow Ball", "Colour Wand", "Piercing Ball"};
const char* const kCatNames[5] = {"Ginger", "Smokey", "Patches", "Midnight", "Mochi"};
const int kCatItem[5] = {1, 3, 5, 6, 7}; // the item a full power gauge gives

// A tab standing on a panel's top edge; its caption sits in the upper part.
void tab(cairo_t* cr, double w, double h, unsigned top, unsigned bottom)
{
    cairo_move_to(cr, 3, h + 4);
    cairo_line_to(cr, 3, 18);
    cairo_curve_to(cr, 3, 6, 8, 3, 20, 3);
    cairo_line_to(cr, w - 20, 3);
    cairo_curve_to(cr, w - 8, 3, w - 3, 6, w - 3, 18);
    cairo_line_to(cr, w - 3, h + 4);
    cairo_close_path(cr);
    fillVertical(cr, 3, h, Rgb::hex(top), Rgb::hex(bottom));
    strokeKeep(cr, ink::outline, 3);
    cairo_new_path(cr);
    cairo_move_to(cr, 10, h * 0.62);
    cairo_line_to(cr, w - 10, h * 0.62);
    setColor(cr, ink::gold.alpha(0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    snowCap(cr, 14, 5, w - 28, 5, unsigned(w + h));
}

void wordPicture(cairo_t* cr, double w, double h, const std::string& s, double size, unsigned top,
                 unsigned bottom, double outline)
{
    text(cr, s, w / 2, h / 2, style(Face::Display, size, top, bottom, outline), w - 6);
}

void arrowLeft(cairo_t* cr, double w, double h)
{
    cairo_move_to(cr, w * 0.12, h / 2);
    cairo_line_to(cr, w * 0.85, h * 0.1);
    cairo_curve_to(cr, w * 0.95, h * 0.06, w * 0.97, h * 0.12, w * 0.97, h * 0.2);
    cairo_line_to(cr, w * 0.97, h * 0.8);
    cairo_curve_to(cr, w * 0.97, h * 0.88, w * 0.95, h * 0.94, w * 0.85, h * 0.9);
    cairo_close_path(cr);
    fillVertical(cr, 0, h, Rgb::hex(0xffe27a), Rgb::hex(0xf08a12));
    strokeKeep(cr, ink::outline, 3);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.35, h * 0.42);
    cairo_line_to(cr, w * 0.8, h * 0.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

} // namespace

void registerMapDialogs(Registry& reg)
{
    const std::string c2 = "common2", btn = "button";

    // ---- start dialog ----
    reg.add("tab_level.png", c2, [](cairo_t* cr, double w, double h) {
        tab(cr, w, h, 0xff8a7a, 0xc81e32);
        // the level number is a label at (0.7 w, 0.25 h from the top)
        text(cr, "Level", w * 0.36, h * 0.27, style(Face::Display, h * 0.36, 0xffffff, 0xfff2c0, 2.4),
             w * 0.44);
    });
    reg.add("tab_challenge.png", c2, [](cairo_t* cr, double w, double h) {
        tab(cr, w, h, 0xffa64d, 0xc8501e);
        text(cr, "Challenge", w / 2, h * 0.27, style(Face::Display, h * 0.36, 0xffffff, 0xfff2c0, 2.4),
             w - 24);
    });
    reg.add("btn_start.png", btn,
            [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, 0x8be86a, 0x2f9a2a); });
    reg.add("txt_btn_start.png", btn, [](cairo_t* cr, double w, double h) {
        wordPicture(cr, w, h, "Start", h * 0.8, 0xffffff, 0xfff2c0, 3);
    });
    reg.add("btn_dlg_lr.png", btn, arrowLeft);
    for (int k = 31; k <= 37; ++k)
        reg.add("bubble_" + std::to_string(k) + "_mask.png", "bubble", [](cairo_t* cr, double w, double h) {
            // a locked item: a frosted ball with a padlock
            glossyBall(cr, w / 2, h / 2, w / 2 - 1, Rgb::hex(0x8a90aa), 2);
            const double cx = w / 2, cy = h * 0.56;
            cairo_arc(cr, cx, cy - 5, 6.5, M_PI, 2 * M_PI);
            inkedLine(cr, Rgb::hex(0xd8dce8), 5.5, 3);
            roundedRect(cr, cx - 10, cy - 5, 20, 15, 3);
            fillVertical(cr, cy - 5, cy + 10, Rgb::hex(0xffe27a), ink::goldDark);
            strokeKeep(cr, ink::outline, 1.8);
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy + 1.5, 2.2, 0, 2 * M_PI);
            setColor(cr, ink::outline);
            cairo_fill(cr);
        });
    reg.add("background/bg_select_character.png", "", [](cairo_t* cr, double w, double h) {
        // the cats' stage (shown at 0.8 of its height): a window on a snowy night, the floor
        // where the cats stand at 0.93 h
        roundedRect(cr, 3, 3, w - 6, h - 6, 22);
        fillVertical(cr, 3, h, Rgb::hex(0x2a3a86), Rgb::hex(0x4a5fc0));
        strokeKeep(cr, ink::outline, 3.5);
        cairo_new_path(cr);
        cairo_save(cr);
        roundedRect(cr, 6, 6, w - 12, h - 12, 19);
        cairo_clip(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.3, h * 0.55, 10, w * 0.3, h * 0.55, w * 0.5);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.75, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.75, 0);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        Rng rng(55);
        for (int i = 0; i < 40; ++i)
            snowflake(cr, rng.range(10, w - 10), rng.range(10, h * 0.8), rng.range(2, 5), Rgb{1, 1, 1, 0.35},
                      1.2);
        cairo_move_to(cr, 0, h * 0.86);
        cairo_curve_to(cr, w * 0.3, h * 0.8, w * 0.7, h * 0.9, w, h * 0.84);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        fillVertical(cr, h * 0.8, h, ink::white, Rgb::hex(0xc9d6f5));
        strokeKeep(cr, Rgb::hex(0x8b97cf), 1.5);
        cairo_new_path(cr);
        cairo_restore(cr);
    });
    reg.add("background/play_mask.png", "", [](cairo_t* cr, double w, double h) {
        // A masked container shows its children where its mask is transparent: opaque all
        // over but the stage's window, where the carousel shows its cats (y down).
        cairo_rectangle(cr, 0, 0, w, h);
        setColor(cr, ink::white);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        roundedRect(cr, 12, 12, w - 24, 226, 18);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    });
    for (int n = 1; n <= 5; ++n) {
        reg.add("title" + std::to_string(n) + ".png", c2, [n](cairo_t* cr, double w, double h) {
            wordPicture(cr, w, h, kCatNames[n - 1], h * 0.72, 0xfff27a, 0xffa21f, 3);
        });
        reg.add("bottom_title" + std::to_string(n) + ".png", c2, [n](cairo_t* cr, double w, double h) {
            roundedRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
            fillStroke(cr, ink::night.alpha(0.85), ink::outline, 2.5);
            text(cr, std::string("Power: ") + kItemNames[kCatItem[n - 1] - 1], w / 2, h / 2,
                 style(Face::Round, h * 0.48, 0xffffff, 0xe8eeff, 1.6), w - 24);
        });
    }
    reg.add("unlock_text.png", c2, [](cairo_t* cr, double w, double h) {
        // "Level NN unlocks this cat": the number is a label at (0.325 w, 0.15 h from the top)
        roundedRect(cr, 3, 3, w - 6, h - 6, 14);
        fillStroke(cr, ink::night.alpha(0.85), ink::outline, 2.5);
        const TextStyle s = style(Face::Round, h * 0.3, 0xffffff, 0xe8eeff, 1.6);
        text(cr, "Level", w * 0.15, h * 0.2, s, w * 0.22);
        text(cr, "unlocks", w * 0.68, h * 0.2, s, w * 0.5);
        text(cr, "this cat", w / 2, h * 0.64, style(Face::Round, h * 0.3, 0xfff27a, 0xffc933, 1.6), w - 20);
    });
    reg.add("btn_buy1.png", btn, [](cairo_t* cr, double w, double h) {
        // coin at 0.15 w, price at 0.43 w, caption at 0.77 w
        roundButton(cr, w, h, 0x8be86a, 0x2f9a2a);
        cairo_move_to(cr, w * 0.6, h * 0.2);
        cairo_line_to(cr, w * 0.6, h * 0.72);
        cairo_set_source_rgba(cr, 0, 0.2, 0, 0.35);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
    reg.add("txt_btn_buy.png", btn, [](cairo_t* cr, double w, double h) {
        wordPicture(cr, w, h, "Buy", h * 0.72, 0xffffff, 0xfff2c0, 2.4);
    });
    reg.add("txt_btn_levelup.png", btn, [](cairo_t* cr, double w, double h) {
        wordPicture(cr, w, h, "Level up", h * 0.62, 0xffffff, 0xfff2c0, 2.4);
    });
}

} // namespace baker
