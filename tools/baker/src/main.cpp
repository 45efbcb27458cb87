// fizz_baker: makes every picture, atlas, font and sound of the game at build time.
//   fizz_baker --out <resources> [--review <dir>] [--icons <dir>] [--only-art]
#include "Atlas.h"
#include "Balls.h"
#include "Fonts.h"
#include "Registry.h"
#include "Review.h"
#include "Sounds.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <map>

namespace fs = std::filesystem;
using namespace baker;

// Parses the options, then fills one registry with drawings and renders each in turn. A rendered
// surface is stored by name in `images` and goes either straight to a PNG or, as a borrowed
// pointer, into the frame list of its atlas. Atlases are written once all drawings are rendered;
// the review sheets reuse the same surfaces, so these are released last. Icons, fonts with sounds,
// and review sheets are separate optional steps.
int main(int argc, char** argv)
{
    CLI::App app{"Bakes the game's art, fonts and sounds"};
    std::string out, review, icons;
    bool onlyArt = false;
    app.add_option("--out", out, "resource folder to write")->required();
    app.add_option("--review", review, "folder for the contact sheets");
    app.add_option("--icons", icons, "folder for the desktop icon in the hicolor layout (<n>x<n>/apps)");
    app.add_flag("--only-art", onlyArt, "skip fonts and sounds (quick look at drawings)");
    // On a bad option or --help this macro returns from main with CLI11's own exit code, before
    // anything is written.
    CLI11_PARSE(app, argc, argv);

    try {
        fs::path root(out);
        fs::create_directories(root);
        std::ofstream(root / "content-scale") << kContentScale << "\n";

        Registry reg;
        registerBalls(reg);
        registerPlayScreen(reg);
        registerEffects(reg);
        registerDialogs(reg);
        registerMenus(reg);
        registerMap(reg);
        registerMapDialogs(reg);
        registerMoreMapDialogs(reg);
        registerCats(reg);
        registerCatPictures(reg);
        registerEndPictures(reg);

        Rendered images;
        std::map<std::string, std::vector<Frame>> byAtlas;
        // Indexing creates an empty frame list for each declared atlas, so the lookup below can
        // tell an undeclared name from an atlas that has no drawings yet.
        for (const AtlasDef& a : atlases()) byAtlas[a.name];
        for (const Drawing& d : reg.drawings()) {
            cairo_surface_t* s = render(d);
            images[d.name] = s;
            // An empty atlas name marks a standalone picture, whose name serves as its path below
            // the root.
            if (d.atlas.empty()) {
                writePng(s, root / d.name);
            } else {
                auto it = byAtlas.find(d.atlas);
                // A misspelt atlas name stops the bake with exit code 1 instead of silently
                // dropping the picture.
                if (it == byAtlas.end())
                    throw std::runtime_error("unknown atlas " + d.atlas + " for " + d.name);
                it->second.push_back({d.name, s});
            }
        }
        for (const AtlasDef& a : atlases()) writeAtlas(root / "common", a.name, byAtlas[a.name], a.alsoPvr);

        if (!icons.empty()) {
            // The program's icon for desktops: the cat face of the play screen's counter.
            for (int n : {48, 64, 128, 256}) {
                const std::string size = std::to_string(n) + "x" + std::to_string(n);
                cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, n, n);
                cairo_t* cr = cairo_create(s);
                // Everything scales with n: at 48 the cat is centred at (24, 26.4), slightly below
                // the middle, with size 38.4.
                drawSmallCat(cr, n / 2.0, n / 2.0 + 0.05 * n, n / 1.25);
                cairo_destroy(cr);
                fs::create_directories(fs::path(icons) / size / "apps");
                writePng(s, fs::path(icons) / size / "apps" / "fizzpaw-land.png");
                cairo_surface_destroy(s);
            }
        }
        if (!onlyArt) {
            bakeFonts(root);
            bakeSounds(root);
        }
        if (!review.empty()) {
            writeContactSheet(reg, images, fs::path(review) / "contact-sheet.png");
            writeCatSheet(images, fs::path(review) / "cats.png");
            writePoseSheet(reg, fs::path(review) / "poses.png");
            writePlayMock(images, fs::path(review) / "play-screen.png");
            writeDialogMock(images, fs::path(review) / "dialogs.png");
            writeMapMock(images, fs::path(review) / "map.png");
            writeEndDialogMock(images, fs::path(review) / "end-dialogs.png");
            writeMapDialogMock(images, fs::path(review) / "map-dialogs.png");
            writeMenuMock(images, fs::path(review) / "menus.png");
            writeEffectSheet(images, fs::path(review) / "effects.png");
        }
        // Frames and review sheets share these pointers, so this has to stay after their last use.
        for (auto& [name, s] : images) cairo_surface_destroy(s);
    } catch (const std::exception& e) {
        std::cerr << "fizz_baker: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
