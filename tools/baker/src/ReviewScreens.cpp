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

void writeMapMock(const Rendered& images, const std::filesystem::path& file)
{
    // The whole map in three strips of three screens, a player with 20 levels done:
    // stars on them, the frontier ring and the avatar at level 21, fog above.
    const double W = 480, H = 800, gap = 20, strip = 3 * H;
    const int done = 20;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(3 * W + 2 * gap), int(strip));
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.2, 0.22, 0.3);
    cairo_paint(cr);
    for (int col = 0; col < 3; ++col) {
        cairo_save(cr);
        cairo_rectangle(cr, col * (W + gap), 0, W, strip);
        cairo_clip(cr);
        // y-up map coordinates: map y (points from the map's bottom) of this strip's bottom
        const double base = col * strip;
        cairo_translate(cr, col * (W + gap), strip + base);
        cairo_scale(cr, 1, -1);
        Mock m{cr, images};
        const char* pages[9] = {"Map_0", "Map_1", "Map_2", "Map_3", "Map_4",
                                "Map_0", "Map_1", "Map_2", "Map_3"};
        for (int p = 0; p < 9; ++p) {
            const double bottom = p * H - (p >= 5 ? 109 : 0);
            m.sprite(std::string("background/") + pages[p] + ".png", W / 2, bottom, 1, 1, 0.5, 0);
        }
        m.sprite("comming_soon.png", W / 2, 9 * H - 109 - 0.2 * H, 1);
        for (int i = 0; i < kLevelCount; ++i) {
            const double x = g_faLevelPos[i][0] * W, y = g_faLevelPos[i][1] * H;
            const bool boss = (i & 7) == 7;
            const std::string kind = boss ? "_level_yellow.png" : "_level_small.png";
            const std::string frame = (i > done ? "btd" : "btn") + kind;
            if (i == done) {
                m.sprite("effect_5.png", x, y, boss ? 1.5 : 0.9, boss ? 1.1 : 0.7);
                m.sprite("effect_5.png", x, y, boss ? 2.0 : 1.4, boss ? 1.6 : 1.1);
            }
            m.sprite(frame, x, y, 1);
            const double bw = m.width(frame), bh = m.height(frame);
            m.label(std::to_string(i + 1), x - bw / 2 + 0.45 * bw, y - bh / 2 + 0.79 * bh, 15, 0xffffff,
                    0xffffff);
            if (i < done) {
                const double k = boss ? 0.4 : 0.2, sh = 100 * k;
                const int stars = 1 + i % 3;
                const double sx[3] = {x - 0.3 * bw, x, x + 0.3 * bw};
                const double sy[3] = {y + 0.85 * sh, y + 0.5 * bh + 0.3 * sh, y + 0.85 * sh};
                for (int st = 0; st < stars; ++st) m.sprite("star.png", sx[st], sy[st], k);
            }
            if (i == done) m.sprite("avatar.png", x, y + 6, 1, 1, 0.5, 0);
        }
        // new-ball markers to the right of their levels
        const int markerLevel[7] = {1, 3, 6, 10, 15, 21, 28};
        for (int k = 0; k < 7; ++k) {
            const int L = markerLevel[k];
            if (L <= done) continue;
            const bool boss = ((L - 1) & 7) == 7;
            const double bw = m.width(boss ? "btn_level_yellow.png" : "btn_level_small.png");
            m.sprite("bubble_" + std::to_string(31 + k) + ".png", g_faLevelPos[L - 1][0] * W + bw / 2 + 22.5,
                     g_faLevelPos[L - 1][1] * H, 1);
        }
        // fog from the first locked level up
        const double py = g_faLevelPos[done + 1][1];
        const int n = int((9 * H - 109 - py * H) / H);
        for (int j = 0; j <= n; ++j) {
            cairo_save(cr);
            cairo_push_group(cr);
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
