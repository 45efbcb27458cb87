// The review sheet of play's special effects: one strip per cached frame animation (the
// bomb blast, the ball animation of recolouring and new balls, the lightning line, the
// colour-removal beam) frame by frame, and the single effect pictures, each on a checker
// so their transparency shows.
#include "Atlas.h"
#include "Paint.h"
#include "Review.h"

#include <algorithm>
#include <string>
#include <vector>

namespace baker {

namespace {

// One row of the sheet. The entries in frames are the keys looked up in the rendered images, so
// they must match the names given to reg.add in registerEffects letter for letter.
struct Strip {
    std::string title;
    std::vector<std::string> frames;
};

std::vector<Strip> strips()
{
    // Takes a first number and a count, not a last number: ("bomb_effect", 2, 10) gives
    // bomb_effect2.png to bomb_effect11.png, the same range registerEffects uses.
    auto numbered = [](const std::string& prefix, int first, int count) {
        std::vector<std::string> names;
        for (int i = first; i < first + count; ++i) names.push_back(prefix + std::to_string(i) + ".png");
        return names;
    };
    std::vector<std::string> singles;
    for (int i = 1; i <= 8; ++i) singles.push_back("effect_" + std::to_string(i) + ".png");
    return {
        {"bomb_effect_animation", numbered("bomb_effect", 2, 10)},
        {"ball_effect_animation", numbered("water_ball_effect", 2, 10)},
        {"lightning_line_animation", numbered("lightning_effect", 1, 7)},
        {"light_removecolor_animation", numbered("light_removecolor", 1, 6)},
        {"effects", singles},
    };
}

} // namespace

void writeEffectSheet(const Rendered& images, const std::filesystem::path& file)
{
    const int cell = 160, title = 30, label = 22, cols = 10;
    const std::vector<Strip> all = strips();
    // Each strip takes 30 + 160 + 22 = 212 pixels, so the five strips make a sheet 1060 high and
    // 1600 wide.
    const int height = int(all.size()) * (title + cell + label);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cell, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.18, 0.2, 0.3);
    cairo_paint(cr);
    int y = 0;
    for (const Strip& strip : all) {
        cairo_save(cr);
        useFace(cr, Face::Sans, 16);
        cairo_set_source_rgb(cr, 1, 1, 0.7);
        cairo_move_to(cr, 6, y + 22);
        cairo_show_text(cr, strip.title.c_str());
        cairo_restore(cr);
        y += title;
        // Frames past the tenth are left out because the sheet is only ten cells wide; a longer
        // animation needs a larger cols.
        for (size_t i = 0; i < strip.frames.size() && int(i) < cols; ++i) {
            const int x = int(i) * cell;
            for (int yy = 0; yy < cell; yy += 16)
                for (int xx = 0; xx < cell; xx += 16) {
                    // Neighbouring squares differ by one step in xx + yy: (16, 0) gives 1 and is
                    // dark, (16, 16) gives 2 and is light.
                    const bool dark = ((xx + yy) / 16) % 2;
                    cairo_set_source_rgb(cr, dark ? 0.3 : 0.38, dark ? 0.33 : 0.41, dark ? 0.45 : 0.53);
                    cairo_rectangle(cr, x + xx, y + yy, 16, 16);
                    cairo_fill(cr);
                }
            // A name that was not rendered is no error: its cell keeps the bare checker and the
            // label gets the prefix "missing ".
            const auto it = images.find(strip.frames[i]);
            if (it != images.end()) {
                paintFitted(cr, it->second, x, y, cell);
            }
            cairo_save(cr);
            useFace(cr, Face::Sans, 11);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_move_to(cr, x + 4, y + cell + 15);
            const std::string name = (it == images.end() ? "missing " : "") + strip.frames[i];
            cairo_show_text(cr, name.c_str());
            cairo_restore(cr);
        }
        y += cell + label;
    }
    // The surface holds its own reference count, so it outlives the context and can still be
    // written.
    cairo_destroy(cr);
    writePng(sheet, file);
    cairo_surface_destroy(sheet);
}

} // namespace baker
