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

// Items are numbered from 1 elsewhere in this code, so item k is entry k - 1. The same order links
// these names to the pictures bubble_31 to bubble_37.
const char* const kItemNames[7] = {"Aim Guide",    "Hammer",      "Bomb Ball",    "Paint Brush",
                                   "Rainbow Ball", "Colour Wand", "Piercing Ball"};
const char* const kCatNames[5] = {"Ginger", "Smokey", "Patches", "Midnight", "Mochi"};
// Entries are item numbers from 1, not indices into kItemNames. The second cat has 3, which reads
// kItemNames[2], the Bomb Ball.
const int kCatItem[5] = {1, 3, 5, 6, 7}; // the item a full power gauge gives

// A tab standing on a panel's top edge; its caption sits in the upper part.
void tab(cairo_t* cr, double w, double h, unsigned top, unsigned bottom)
{
    // The sides run 4 points past the picture's bottom, so the outline along the base is cut off
    // and the tab looks open where it meets the panel.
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
    // The gold line at 0.62 h lies below the captions, which are centred at 0.27 h.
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
    // Centres the words in the picture. The limit of w - 6 leaves 3 points on either side for the
    // outline.
    text(cr, s, w / 2, h / 2, style(Face::Display, size, top, bottom, outline), w - 6);
}

void arrowLeft(cairo_t* cr, double w, double h)
{
    // Starts at the tip on the left. The two curves round off the right-hand corners, and the
    // shape is symmetrical about h / 2.
    cairo_move_to(cr, w * 0.12, h / 2);
    cairo_line_to(cr, w * 0.85, h * 0.1);
    cairo_curve_to(cr, w * 0.95, h * 0.06, w * 0.97, h * 0.12, w * 0.97, h * 0.2);
    cairo_line_to(cr, w * 0.97, h * 0.8);
    cairo_curve_to(cr, w * 0.97, h * 0.88, w * 0.95, h * 0.94, w * 0.85, h * 0.9);
    cairo_close_path(cr);
    fillVertical(cr, 0, h, Rgb::hex(0xffe27a), Rgb::hex(0xf08a12));
    strokeKeep(cr, ink::outline, 3);
    cairo_new_path(cr);
    // A glint that runs nearly parallel to the upper edge; the path is cleared first so that this
    // stroke does not trace the arrow again.
    cairo_move_to(cr, w * 0.35, h * 0.42);
    cairo_line_to(cr, w * 0.8, h * 0.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

} // namespace

// Registers one painter for each file name. The painters take the picture's size as w and h, so
// most positions are written as fractions that follow the layout of labels and buttons put on top.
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
    // Seven names share one painter that ignores k, so the locked items look the same.
    for (int k = 31; k <= 37; ++k)
        reg.add("bubble_" + std::to_string(k) + "_mask.png", "bubble", [](cairo_t* cr, double w, double h) {
            // a locked item: a frosted ball with a padlock
            glossyBall(cr, w / 2, h / 2, w / 2 - 1, Rgb::hex(0x8a90aa), 2);
            const double cx = w / 2, cy = h * 0.56;
            // The shackle is a half circle centred on the top edge of the lock's body, which is
            // drawn afterwards and covers its ends. The lock has a fixed size in points and does
            // not scale with the picture.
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
        // The clip holds the glow, snowflakes and ground inside the frame. It starts 6 points in,
        // just past the inner edge of the outline at 4.75, so the scene cannot paint over that
        // line.
        roundedRect(cr, 6, 6, w - 12, h - 12, 19);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, w, h);
        fillGlow(cr, w * 0.3, h * 0.55, 10, w * 0.5, {1, 0.95, 0.75, 0.45});
        Rng rng(55);
        for (int i = 0; i < 40; ++i)
            snowflake(cr, rng.range(10, w - 10), rng.range(10, h * 0.8), rng.range(2, 5), Rgb{1, 1, 1, 0.35},
                      1.2);
        // The snow's surface moves between the left edge at 0.86 h and the right at 0.84 h, so the
        // cats' floor line at 0.93 h falls well within it.
        cairo_move_to(cr, 0, h * 0.86);
        cairo_curve_to(cr, w * 0.3, h * 0.8, w * 0.7, h * 0.9, w, h * 0.84);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        fillVertical(cr, h * 0.8, h, ink::white, Rgb::hex(0xc9d6f5));
        strokeKeep(cr, Rgb::hex(0x8b97cf), 1.5);
        cairo_new_path(cr);
        // Lifts the clip. Cairo does not keep the path in its saved state, which is why the path
        // is cleared separately just before.
        cairo_restore(cr);
    });
    reg.add("background/play_mask.png", "", [](cairo_t* cr, double w, double h) {
        // A masked container shows its children where its mask is transparent: opaque all
        // over but the stage's window, where the carousel shows its cats (y down).
        cairo_rectangle(cr, 0, 0, w, h);
        setColor(cr, ink::white);
        cairo_fill(cr);
        // CLEAR erases to full transparency whatever the current colour is; painting a transparent
        // colour with the normal operator would change nothing.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        // The window has a fixed height: it runs from y = 12 to y = 238 regardless of the
        // picture's size, while its width follows w.
        roundedRect(cr, 12, 12, w - 24, 226, 18);
        cairo_fill(cr);
        // Puts the default operator back, so that later drawing on the same context does not
        // erase.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    });
    for (int n = 1; n <= 5; ++n) {
        reg.add("title" + std::to_string(n) + ".png", c2, [n](cairo_t* cr, double w, double h) {
            // File numbers start at 1 and the array at 0. n is captured by value, so each painter
            // keeps its own cat.
            wordPicture(cr, w, h, kCatNames[n - 1], h * 0.72, 0xfff27a, 0xffa21f, 3);
        });
        reg.add("bottom_title" + std::to_string(n) + ".png", c2, [n](cairo_t* cr, double w, double h) {
            roundedRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
            fillStroke(cr, ink::night.alpha(0.85), ink::outline, 2.5);
            // Two lookups, each shifted by one: for n = 2, kCatItem[1] is 3 and kItemNames[2]
            // gives "Power: Bomb Ball".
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
        // The width limits keep a gap for the number: "Level" ends by 0.26 w and "unlocks" begins
        // no earlier than 0.43 w, with the label between them at 0.325 w.
        text(cr, "unlocks", w * 0.68, h * 0.2, s, w * 0.5);
        text(cr, "this cat", w / 2, h * 0.64, style(Face::Round, h * 0.3, 0xfff27a, 0xffc933, 1.6), w - 20);
    });
    reg.add("btn_buy1.png", btn, [](cairo_t* cr, double w, double h) {
        // coin at 0.15 w, price at 0.43 w, caption at 0.77 w
        roundButton(cr, w, h, 0x8be86a, 0x2f9a2a);
        // A faint divider at 0.6 w, between the price and the caption.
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

namespace baker {
namespace {

// Stacks coins from the bottom in rows of 4, 3 and 2, so 9 is the largest pile this layout fits;
// further coins would extend the top row to the right. The seed is the count, so a given pile
// looks the same wherever it is drawn.
void coinPile(cairo_t* cr, double w, double h, int coins)
{
    Rng rng(coins);
    const double r = std::min(w, h) * 0.2;
    for (int i = 0; i < coins; ++i) {
        const int row = i < 4 ? 0 : (i < 7 ? 1 : 2);
        const int inRow = i < 4 ? i : (i < 7 ? i - 4 : i - 7);
        const int rowCount = row == 0 ? 4 : (row == 1 ? 3 : 2);
        // Centres a full row with coins 1.3 r apart, then shifts each by up to 2 points. A
        // part-filled row is not recentred: with 6 coins the second row fills its left and middle
        // places.
        const double x = w / 2 + (inRow - (rowCount - 1) / 2.0) * r * 1.3 + rng.range(-2, 2);
        // Rows rise by 0.9 r, less than a coin's diameter, so upper coins overlap the lower ones
        // painted before them. In an 80 x 64 picture r is 12.8 and the first two rows lie at 48.2
        // and 36.68.
        const double y = h - r - 3 - row * r * 0.9;
        coinIcon(cr, x, y, r);
        glossHighlight(cr, x, y, r, 0.4);
    }
}

} // namespace

void registerMoreMapDialogs(Registry& reg)
{
    const std::string c2 = "common2", btn = "button";
    auto title = [&](const char* name, const char* words) {
        // The painter copies just the pointer, so words must outlive it. String literals, as
        // passed here, last for the whole program.
        reg.add(name, c2, [words](cairo_t* cr, double w, double h) {
            text(cr, words, w / 2, h / 2, style(Face::Display, 36, 0xffffff, 0xffe9a8, 3.2), w - 6);
        });
    };
    // k is the letter height as a fraction of the picture's height, whereas title uses a fixed
    // size of 36.
    auto word = [&](const char* name, const char* words, double k) {
        reg.add(name, btn, [words, k](cairo_t* cr, double w, double h) {
            text(cr, words, w / 2, h / 2, style(Face::Display, h * k, 0xffffff, 0xfff2c0, 2.6), w - 6);
        });
    };

    // ---- daily missions ----
    title("title_dailybonus.png", "Daily Missions");
    // A masked container shows its children where its mask is transparent: these masks are
    // opaque round a clear window, where the mission rows and the shop's pages show.
    auto windowMask = [](double inset, double top) {
        // Returns a painter that holds its own copies of inset and top, so it stays valid after
        // this function returns.
        return [=](cairo_t* cr, double w, double h) {
            // Both shapes must be in one path. Under the even-odd rule the area inside both counts
            // twice and stays unpainted, which leaves the hole: for (10, 16) it spans 10 to w - 10
            // and 16 to h - 16.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_rectangle(cr, 0, 0, w, h);
            roundedRect(cr, inset, top, w - 2 * inset, h - 2 * top, 16);
            setColor(cr, ink::white);
            cairo_fill(cr);
            // Restores Cairo's default rule so that later shapes on the same context are not
            // filled with unexpected holes.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        };
    };
    reg.add("background/daily_mask.png", "", windowMask(10, 16));
    reg.add("btn_board.png", c2, [](cairo_t* cr, double w, double h) {
        // a row: ball at 0.1 w, mission words at 0.43 w (upper), prize below, button at 0.85 w;
        // night blue, so the light labels the game writes on it (the prize's coins in white,
        // the progress in pink) read as well as the words (contrast above 7:1)
        roundedRect(cr, 3, 4, w - 6, h - 8, 16);
        fillVertical(cr, 4, h - 4, Rgb::hex(0x3b3f9e), Rgb::hex(0x262870));
        strokeKeep(cr, ink::outline, 3);
        cairo_new_path(cr);
        roundedRect(cr, 8, 8, w - 16, h * 0.2, 10); // a soft light along the top
        cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
        cairo_fill(cr);
        cairo_arc(cr, w * 0.1, h / 2, 28, 0, 2 * M_PI);
        setColor(cr, Rgb::hex(0x5a62c4));
        cairo_fill(cr);
        // Separates the mission's words from the prize line. It ends at 0.68 w, before the
        // button's place.
        cairo_move_to(cr, w * 0.2, h * 0.56);
        cairo_line_to(cr, w * 0.68, h * 0.56);
        setColor(cr, ink::gold.alpha(0.6));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
    // The order fixes the file numbers: entry m is drawn as daily_(m + 1).png, so moving an entry
    // changes which picture carries the words.
    const char* missions[7] = {"Use 2 items in play",
                               "Buy 1 Hammer",
                               "Buy 1 Bomb Ball",
                               "Buy a Paint Brush or level up a cat",
                               "Buy a Rainbow Ball or fill the power gauge, 3 times",
                               "Buy a Colour Wand or light a third star, 3 times",
                               "Buy a Piercing Ball or clear a new level, 2 times"};
    for (int m = 0; m < 7; ++m) {
        const std::string words = missions[m];
        reg.add("daily_" + std::to_string(m + 1) + ".png", c2, [words](cairo_t* cr, double w, double h) {
            TextStyle t = style(Face::Round, h * 0.46, 0xffffff, 0xe4eaff, 0);
            t.shadow = false;
            // long goals break after "or"
            const auto cut = words.find(" or ");
            // The search includes both spaces, so letters inside a word such as "Colour" do not
            // match. Goals without the word stay on a single centred line.
            if (cut == std::string::npos) {
                text(cr, words, w / 2, h / 2, t, w - 4);
            } else {
                t.size = h * 0.4;
                // cut is the index of the space before "or". In "Buy a Paint Brush or level up a
                // cat" it is 17: the first 20 characters end with "or", and the second line starts
                // at 21 with "level", skipping the space.
                text(cr, words.substr(0, cut + 3), w / 2, h * 0.27, t, w - 4);
                text(cr, words.substr(cut + 4), w / 2, h * 0.73, t, w - 4);
            }
        });
    }
    reg.add("daily_amount.png", c2, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
        fillStroke(cr, Rgb::hex(0x7a4320), ink::outline, 1.5);
        text(cr, "Prize", w / 2, h / 2, style(Face::Round, h * 0.56, 0xffffff, 0xfff2c0, 1.2), w - 10);
    });
    reg.add("btn_buy.png", btn, [](cairo_t* cr, double w, double h) {
        // a deep green plate: white and yellow labels both read on it
        roundButton(cr, w, h, 0x2f9a2a, 0x17601a);
    });
    word("daily_ok.png", "Go!", 0.8);
    reg.add("daily_complete.png", c2, [](cairo_t* cr, double w, double h) {
        roundButton(cr, w, h, 0xffe27a, 0xf08a12);
        text(cr, "Collect", w / 2, h * 0.42, style(Face::Display, h * 0.4, 0xffffff, 0xfff2c0, 2.6), w - 16);
        // The tick stands in the upper right corner, beside the word rather than over its middle.
        cairo_move_to(cr, w * 0.82, h * 0.12);
        cairo_line_to(cr, w * 0.88, h * 0.2);
        cairo_line_to(cr, w * 0.98, h * 0.02);
        inkedLine(cr, ink::green, 6, 3);
    });
    reg.add("money_1.png", c2, [](cairo_t* cr, double w, double h) { coinPile(cr, w, h, 6); });
    reg.add("money_4.png", c2, [](cairo_t* cr, double w, double h) { coinPile(cr, w, h, 9); });

    // ---- spin machine ----
    title("title_spin.png", "Lucky Wheel");
    reg.add("background/bg_spin.png", "", [](cairo_t* cr, double w, double h) {
        // the wheel's stand: a golden ring with lights, round the wheel at (193, 200)
        const double cx = 193, cy = h - 200;
        // The stand is painted first and reaches up to 120 points below the wheel's centre, so the
        // ring with its radius of 188 hides its upper end.
        cairo_move_to(cr, cx - 70, h - 6);
        cairo_line_to(cr, cx - 30, cy + 120);
        cairo_line_to(cr, cx + 30, cy + 120);
        cairo_line_to(cr, cx + 70, h - 6);
        cairo_close_path(cr);
        fillVertical(cr, cy + 100, h, Rgb::hex(0xd08a4a), ink::woodDark);
        strokeKeep(cr, ink::outline, 3);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 188, 0, 2 * M_PI);
        fillVertical(cr, cy - 188, cy + 188, Rgb::hex(0xffe680), ink::goldDark);
        strokeKeep(cr, ink::outline, 4);
        cairo_new_path(cr);
        // Leaves a golden band 14 points wide, from radius 174 to 188. The lights are centred at
        // 181, the band's middle.
        cairo_arc(cr, cx, cy, 174, 0, 2 * M_PI);
        fillStroke(cr, Rgb::hex(0xa8142a), ink::outline, 3);
        // Eighteen lights stand 20 degrees apart. The number must stay even, or two lights of the
        // same colour would meet where the circle closes.
        for (int i = 0; i < 18; ++i) {
            const double a = i * 2 * M_PI / 18;
            cairo_arc(cr, cx + 181 * std::cos(a), cy + 181 * std::sin(a), 4.5, 0, 2 * M_PI);
            fillStroke(cr, i % 2 ? Rgb::hex(0xfff6c0) : ink::white, ink::outline, 1.2);
        }
        (void)w;
    });
    // reg is captured by reference because the painter draws other registered pictures into this
    // one, so the registry must still exist when the painter runs.
    reg.add("spin_pad.png", c2, [&reg](cairo_t* cr, double w, double h) {
        // nine sectors counter-clockwise from the top in the prize table's order: the wheel
        // stops turned clockwise by (r + 0.5) x 40 degrees with sector r under the pointer
        const double cx = w / 2, cy = h / 2, r = w / 2 - 3;
        const unsigned colours[3] = {0x3583ee, 0xffc928, 0xe8413c};
        for (int s = 0; s < 9; ++s) {
            // Angles grow clockwise on screen, so subtracting goes counter-clockwise. Sector 0
            // spans -130 to -90 degrees; its middle at -110 reaches the top after a turn of 20. a0
            // must be the smaller angle, since cairo_arc draws upwards from the first to the
            // second.
            const double a1 = -M_PI / 2 - s * 2 * M_PI / 9, a0 = a1 - 2 * M_PI / 9;
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, r, a0, a1);
            cairo_close_path(cr);
            setColor(cr, Rgb::hex(colours[s % 3]));
            cairo_fill_preserve(cr);
            strokeKeep(cr, ink::outline, 2.5);
            cairo_new_path(cr);
            const double am = (a0 + a1) / 2, px = cx + r * 0.66 * std::cos(am),
                         py = cy + r * 0.66 * std::sin(am);
            cairo_save(cr);
            cairo_translate(cr, px, py);
            // Turns the sector's picture so that its top faces the rim. It therefore stands
            // upright when its sector stops at the top.
            cairo_rotate(cr, am + M_PI / 2);
            // Sectors 0 and 8 hold coins and sectors 1 to 7 hold items, so 30 + s gives bubble_31
            // to bubble_37. The pictures must follow the order of the prizes.
            if (s == 0 || s == 8) {
                cairo_save(cr);
                // The 80 x 64 pile is scaled by 0.55 to 44 x 35.2 and moved so that it is centred
                // across and ends about 5 points below the origin, clear of the amount written at
                // 26.
                cairo_translate(cr, -22, -30);
                cairo_scale(cr, 44.0 / 80, 44.0 / 80);
                coinPile(cr, 80, 64, s == 0 ? 6 : 9);
                cairo_restore(cr);
                text(cr, s == 0 ? "99" : "199", 0, 26, style(Face::Round, 22, 0xffffff, 0xfff2c0, 2.2));
            } else {
                cairo_save(cr);
                // Fits a 45-point ball picture to 48 points; moving by half of 48 first puts its
                // middle on the origin.
                cairo_translate(cr, -24, -24);
                cairo_scale(cr, 48.0 / 45, 48.0 / 45);
                drawInto(cr, reg, "bubble_" + std::to_string(30 + s) + ".png");
                cairo_restore(cr);
            }
            cairo_restore(cr);
        }
        // Strokes the rim again in one piece over the separate sector outlines. The hub that
        // follows covers the point where the sectors meet.
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        strokeKeep(cr, ink::outline, 4);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 26, 0, 2 * M_PI);
        fillVertical(cr, cy - 26, cy + 26, Rgb::hex(0xffe680), ink::goldDark);
        strokeKeep(cr, ink::outline, 3);
        cairo_new_path(cr);
    });
    reg.add("spin_point.png", c2, [](cairo_t* cr, double w, double h) {
        // a needle pointing up from a hub 37 points below the picture's centre
        const double cx = w / 2, hub = h / 2 + 37;
        cairo_move_to(cr, cx, 4);
        // The needle's base corners lie 16 across and 10 up from the hub's centre, about 18.9
        // away, so the hub of radius 22 covers them when painted afterwards.
        cairo_line_to(cr, cx + 16, hub - 10);
        cairo_line_to(cr, cx - 16, hub - 10);
        cairo_close_path(cr);
        fillVertical(cr, 4, hub, Rgb::hex(0xff6a5a), Rgb::hex(0xa8142a));
        strokeKeep(cr, ink::outline, 3);
        cairo_new_path(cr);
        cairo_arc(cr, cx, hub, 22, 0, 2 * M_PI);
        fillVertical(cr, hub - 22, hub + 22, Rgb::hex(0xfff6c0), ink::goldDark);
        strokeKeep(cr, ink::outline, 3);
        cairo_new_path(cr);
        glossHighlight(cr, cx, hub, 22, 0.5);
    });
    reg.add("btn_dlg_ok.png", btn,
            [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, 0x8be86a, 0x2f9a2a); });
    word("spin_get_btn_txt.png", "Spin", 0.7);
    word("txt_btn_free.png", "Free Spin!", 0.7);
    word("txt_btn_ok.png", "OK", 0.8);

    // ---- shop ----
    reg.add("background/dlg_bg_mask.png", "", windowMask(10, 14));
    // The same shape in two colours. The prefixes btn and bts are the ones the map's level buttons
    // use for their normal and pressed pictures.
    reg.add("btn_tab.png", btn, [](cairo_t* cr, double w, double h) { tab(cr, w, h, 0x8fb0ff, 0x4a4fb8); });
    reg.add("bts_tab.png", btn, [](cairo_t* cr, double w, double h) { tab(cr, w, h, 0xff8a7a, 0xc81e32); });
    const char* tabs[3] = {"Cats", "Items", "Free"};
    for (int t = 0; t < 3; ++t) {
        // The copy in s is captured by value, so the painter does not depend on the local array
        // after this function returns.
        const std::string s = tabs[t];
        reg.add("pTitle" + std::to_string(t + 1) + ".png", btn, [s](cairo_t* cr, double w, double h) {
            text(cr, s, w / 2, h / 2, style(Face::Display, h * 0.72, 0xffffff, 0xfff2c0, 2.4), w - 4);
        });
    }
    for (int lv = 0; lv <= 3; ++lv)
        reg.add(lv == 0 ? std::string("bar.png") : "bar" + std::to_string(lv) + ".png", c2,
                [lv](cairo_t* cr, double w, double h) {
                    // the cat's level: three gems in a bar
                    roundedRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
                    fillStroke(cr, ink::night, ink::outline, 2.5);
                    // Each gem gets a third of the bar less its 10-point ends, with 2 points free
                    // on either side. At w = 140 a share is 40, and gems 36 wide start at 12, 52
                    // and 92.
                    const double seg = (w - 20) / 3;
                    for (int i = 0; i < 3; ++i) {
                        roundedRect(cr, 10 + i * seg + 2, 8, seg - 4, h - 16, (h - 16) / 2);
                        // The first lv gems are golden and the rest dark, so bar.png shows none
                        // lit and bar3.png all three. The fill after this choice also uses up the
                        // path before the next gem is added.
                        if (i < lv) fillVertical(cr, 8, h - 8, Rgb::hex(0xfff27a), ink::goldDark);
                        else setColor(cr, Rgb::hex(0x3c4a8f));
                        cairo_fill(cr);
                    }
                });
    reg.add("raise_text.png", c2, [](cairo_t* cr, double w, double h) {
        text(cr, "Level up: the gauge fills faster", w / 2, h / 2,
             style(Face::Round, h * 0.55, 0xffffff, 0xe8eeff, 2), w - 6);
    });
    for (int k = 1; k <= 7; ++k) {
        // Uses per pack, in the order of kItemNames: the sixth item shows +2 and the seventh +1,
        // the others +3. The array is copied into each painter.
        const int uses[7] = {3, 3, 3, 3, 3, 2, 1};
        reg.add("machine" + std::to_string(k) + ".png", c2, [&reg, k, uses](cairo_t* cr, double w, double h) {
            // the pack that rises after a purchase: the item's ball and "+3"
            cairo_save(cr);
            // The offset of 36 is half the ball's scaled size of 72, so the ball is centred at 0.3
            // w and half the height, with the text at 0.72 w beside it.
            cairo_translate(cr, w * 0.3 - 36, h / 2 - 36);
            cairo_scale(cr, 72.0 / 45, 72.0 / 45);
            drawInto(cr, reg, "bubble_" + std::to_string(30 + k) + ".png");
            cairo_restore(cr);
            text(cr, "+" + std::to_string(uses[k - 1]), w * 0.72, h * 0.42,
                 style(Face::Display, h * 0.42, 0xfff27a, 0xffa21f, 3), w * 0.5);
            text(cr, kItemNames[k - 1], w * 0.72, h * 0.78,
                 style(Face::Round, h * 0.17, 0xffffff, 0xe8eeff, 1.6), w * 0.52);
        });
    }
    title("purchase_character.png", "New Cat");
    reg.add("purchase_character_text.png", c2, [](cairo_t* cr, double w, double h) {
        TextStyle t = style(Face::Round, h * 0.3, 0x5a2a00, 0x5a2a00, 0);
        // These are dark letters without an outline, so the shadow that the light captions keep is
        // switched off, as in the challenge notice below.
        t.shadow = false;
        text(cr, "This cat is not yours yet.", w / 2, h * 0.28, t, w - 8);
        text(cr, "Buy it on its card for:", w / 2, h * 0.72, t, w - 8);
    });

    // ---- challenge offer ----
    reg.add("unlimit_text.png", c2, [](cairo_t* cr, double w, double h) {
        TextStyle t = style(Face::Round, h * 0.19, 0x5a2a00, 0x5a2a00, 0);
        t.shadow = false;
        text(cr, "Today's free challenge is played.", w / 2, h * 0.2, t, w - 8);
        text(cr, "Another run costs", w / 2, h * 0.5, t, w - 8);
        // The coin and the price share the line at 0.8 h, with the coin to the left of the number.
        coinIcon(cr, w * 0.36, h * 0.8, h * 0.12);
        text(cr, "300", w * 0.52, h * 0.8, style(Face::Round, h * 0.24, 0xfff27a, 0xd98a10, 2.4), w * 0.3);
    });
}

} // namespace baker
