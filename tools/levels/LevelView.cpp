// Review tool: shows a compiled level's layout so a person can judge the design.
//
//   fizz_level_view 12              text, odd rows indented, cats in [brackets]
//   fizz_level_view 12 --ansi       the same with terminal colours
//   fizz_level_view 12 --png a.png  a picture of the board (cairo)
//   fizz_level_view 1 --to 10 --png a.png  levels 1-10 side by side
//   fizz_level_view --all --png-dir out/   every level as out/level012.png
#include "game/data/LevelRules.h"
#include "game/data/LevelTables.h"

#include <CLI/CLI.hpp>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

struct Rgb {
    double r, g, b;
};

// The ball colours of the baked art: red, yellow, green, blue, purple, orange, cyan.
const Rgb kColours[8] = {{0, 0, 0},          {0.92, 0.23, 0.23}, {1.0, 0.79, 0.16}, {0.27, 0.75, 0.26},
                         {0.21, 0.51, 0.93}, {0.64, 0.34, 0.88}, {1.0, 0.54, 0.12}, {0.15, 0.78, 0.84}};
// Background colour codes in the order of kColours, so the two tables must change together. Index
// 0 only fills the slot for "no colour"; printText emits no escape for it.
const int kAnsi[8] = {0, 41, 43, 42, 44, 45, 101, 46};

// Gives one character per code so that columns stay aligned. Water codes 8-14 map to 'a'-'g', so
// 10 becomes 'c', the water form of colour 3. The key line in printText spells these characters
// out and has to follow any change here.
char symbol(int code)
{
    if (code == 0) return '.';
    if (code <= 7) return static_cast<char>('0' + code);
    if (code <= 14) return static_cast<char>('a' + code - 8); // water of colour code - 7
    switch (code) {
    case 15: return 'H';
    case 16: return '$';
    case 17: return 'X';
    case 18: return 'Z';
    case 19: return 'C';
    case 20: return '*';
    case 21: return '#';
    case 22: return '=';
    case 23: return '+';
    default: return '?';
    }
}

// Takes the 1-based level number and 0-based cell, hence the level - 1 in the table lookup. It
// scans every slot without needing a cat count: a slot holding -1, -1, the unused mark in
// LevelData, can't equal a real cell.
bool isCat(int level, int r, int c)
{
    for (int k = 0; k < kLevelMaxCats; ++k)
        if (gLevelTargetCatPos[level - 1][k][0] == r && gLevelTargetCatPos[level - 1][k][1] == c) return true;
    return false;
}

// Searches from the bottom up, so the first nonzero code found gives the last row worth showing.
// Returns -1 for a grid with no codes; callers then loop over zero rows.
int lowestRow(int level)
{
    for (int r = kLevelRows - 1; r >= 0; --r)
        for (int c = 0; c < kLevelColumns; ++c)
            if (gLevelBallType[level - 1][r][c]) return r;
    return -1;
}

void printText(int level, bool ansi, std::ostream& out)
{
    out << "level " << level << "  shots " << gLevelMaxBallCount[level - 1]
        << (game::isBossLevel(level) ? "  boss" : "") << "  map " << g_faLevelPos[level - 1][0] << ' '
        << g_faLevelPos[level - 1][1] << '\n';
    const int last = lowestRow(level);
    for (int r = 0; r <= last; ++r) {
        // A cell takes four characters, so two spaces shift odd rows by half a cell, as on the
        // staggered board.
        std::string line = (r % 2) ? "  " : "";
        for (int c = 0; c < kLevelColumns; ++c) {
            const int code = gLevelBallType[level - 1][r][c];
            const bool cat = isCat(level, r, c);
            std::string cell = std::string(cat ? "[" : " ") + symbol(code) + (cat ? "]" : " ");
            // Folds water onto its base colour, so code 10 gives 3; 0 leaves the cell uncoloured.
            const int colour = code >= 1 && code <= 7 ? code : code >= 8 && code <= 14 ? code - 7 : 0;
            if (ansi && colour) cell = "\x1b[" + std::to_string(kAnsi[colour]) + ";30m" + cell + "\x1b[0m";
            line += cell + " ";
        }
        char tag[16];
        // Even rows get the two spaces here that odd rows had in front, which lines the row
        // numbers up on the right.
        std::snprintf(tag, sizeof tag, "%s %2d", (r % 2) ? "" : "  ", r);
        out << line << tag << '\n';
    }
    out << "key: 1-7 colours, a-g water (of colour 1-7), H hex, $ coin, X broken, Z lightning,\n"
           "     C clear water, * bomb, # = + obstacles, [ ] a cat\n";
}

constexpr double kBall = 28, kMargin = 10;

// Ten balls plus the half-ball shift of odd rows: 10.5 * 28 + 20 = 314 pixels.
int panelWidth() { return static_cast<int>(10.5 * kBall + 2 * kMargin); }
// Rows are cos 30° of a ball apart, about 24.25 pixels, because staggered balls nest. The final 20
// is the title strip, which drawLevel also adds to y.
int panelHeight(int rows)
{
    return static_cast<int>(rows * kBall * std::cos(30.0 * M_PI / 180.0) + kBall + 2 * kMargin + 20);
}

// Draws one level with its top-left corner at (ox, oy).
void drawLevel(cairo_t* cr, int level, double ox, double oy)
{
    const double d = kBall, h = d * std::cos(30.0 * M_PI / 180.0), margin = kMargin;
    const int rows = lowestRow(level) + 1;
    // The matching restore undoes the translation. Without it offsets would add up, and a third
    // panel would start at 942 instead of 628.
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_font_size(cr, 13);
    cairo_move_to(cr, margin, margin + 10);
    std::string title = "Level " + std::to_string(level) + "  shots " +
                        std::to_string(gLevelMaxBallCount[level - 1]) +
                        (game::isBossLevel(level) ? "  boss" : "");
    cairo_show_text(cr, title.c_str());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kLevelColumns; ++c) {
            const int code = gLevelBallType[level - 1][r][c];
            if (!code) continue;
            // Row 0, column 0 is centred at x 24 and row 1, column 0 at x 38, so neighbouring rows
            // touch without overlapping.
            const double x = margin + d / 2 + c * d + ((r % 2) ? d / 2 : 0);
            const double y = margin + 20 + d / 2 + r * h;
            Rgb fill{0.55, 0.55, 0.55};
            if (code <= 7) fill = kColours[code];
            else if (code <= 14) fill = kColours[code - 7];
            else if (code == 16) fill = {1.0, 0.80, 0.0};
            else if (code >= 21) fill = {0.30, 0.28, 0.26};
            // Showing text leaves a current point behind, and cairo_arc would join it to the ball
            // with a stray line.
            cairo_new_path(cr);
            cairo_arc(cr, x, y, d / 2 - 1, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
            // Keeps the circle as the path so the stroke below can outline it.
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, (code >= 8 && code <= 14) || code == 19 ? 3 : 1);
            if (code >= 8 && code <= 14) cairo_set_source_rgb(cr, 0.6, 0.9, 1.0);
            cairo_stroke(cr);
            if (code > 14) {
                const char s[2] = {symbol(code), 0};
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_set_font_size(cr, 12);
                cairo_move_to(cr, x - 4, y + 4);
                cairo_show_text(cr, s);
            }
            if (isCat(level, r, c)) {
                cairo_arc(cr, x, y, d / 5, 0, 2 * M_PI);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_fill_preserve(cr);
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_stroke(cr);
            }
        }
    cairo_restore(cr);
}

// Writes levels first..last side by side (one level when first == last).
bool writePng(int first, int last, const std::string& path)
{
    // All panels share one image, so its height comes from the level with the most rows.
    int rows = 0;
    for (int n = first; n <= last; ++n) rows = std::max(rows, lowestRow(n) + 1);
    const int count = last - first + 1;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, panelWidth() * count, panelHeight(rows));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.16, 0.18, 0.24);
    cairo_paint(cr);
    for (int n = first; n <= last; ++n) drawLevel(cr, n, panelWidth() * (n - first), 0);
    // A surface that could not be created also reports its error status here, so this one check
    // covers both creating and writing.
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Shows a level of Fizzpaw Land for review"};
    int level = 0, to = 0;
    bool all = false, ansi = false;
    std::string png, pngDir;
    app.add_option("level", level, "level number 1-130");
    app.add_option("--to", to, "with --png: draw levels level..to side by side");
    app.add_flag("--all", all, "every level");
    app.add_flag("--ansi", ansi, "colour the text output");
    app.add_option("--png", png, "write a PNG picture instead of text");
    app.add_option("--png-dir", pngDir, "with --all: directory for levelNNN.png");
    CLI11_PARSE(app, argc, argv);

    // A --to that is absent or below level leaves just the one level. With no level given, first
    // is 0 and the check below rejects it.
    const int first = all ? 1 : level, last = all ? kLevelCount : std::max(level, to);
    if (first < 1 || last > kLevelCount || (to && (png.empty() || to - level > 12))) {
        if (to) {
            std::cerr << "fizz_level_view: --to needs --png and at most 13 levels\n";
            return 2;
        }
        std::cerr << "fizz_level_view: level " << level << " does not exist (1-130)\n";
        return 2;
    }
    for (int n = first; n <= last; ++n) {
        // writePng covers the whole range in one picture, so this returns on the first pass.
        if (!png.empty() && !all) {
            return writePng(first, last, png) ? 0 : 1;
        } else if (!pngDir.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "/level%03d.png", n);
            // Stops at the first file that can't be written. Nothing here creates the directory,
            // so it must already exist.
            if (!writePng(n, n, pngDir + name)) return 1;
        } else {
            printText(n, ansi, std::cout);
            std::cout << '\n';
        }
    }
    return 0;
}
