// Registry: every picture the baker makes is a named drawing (its size comes from the
// size table in Sizes.cpp) placed either in a sprite atlas or in a file of its own.
// Families of drawings (balls, play screen, cats, effects, dialogs) only register here;
// the machinery (render, pack, write, review) never changes when drawings are added.
#pragma once

#include <cairo.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace baker {

// Draws in design points, origin top-left, y down; (w, h) is the frame size in points.
using DrawFn = std::function<void(cairo_t* cr, double w, double h)>;

struct Drawing {
    std::string name;  // atlas frame name ("bubble_1.png") or file path ("background/bg_game.png")
    std::string atlas; // "" for a standalone file
    double w = 0, h = 0;
    DrawFn draw;
};

// The seven atlases; the ones the game batches from a ".pvr.ccz" also get that file.
struct AtlasDef {
    const char* name;
    bool alsoPvr;
};
const std::vector<AtlasDef>& atlases();

class Registry {
public:
    // Registers a drawing; the size is looked up in the size table (throws when missing).
    void add(const std::string& name, const std::string& atlas, DrawFn fn);
    // The same, for an atlas frame made from another one (e.g. a silhouette of a part).
    const std::vector<Drawing>& drawings() const { return drawings_; }
    const Drawing* find(const std::string& name) const;

private:
    std::vector<Drawing> drawings_;
    std::map<std::string, size_t> index_;
};

// Pixels per design point of every baked image (written to "content-scale").
constexpr int kContentScale = 2;

// Renders a drawing at kContentScale; the caller owns the surface.
cairo_surface_t* render(const Drawing& d);
// Draws a drawing into an existing context at its design size (for derived pictures).
void drawInto(cairo_t* cr, const Registry& reg, const std::string& name);

// The families.
void registerBalls(Registry& reg);
void registerPlayScreen(Registry& reg);
void registerCats(Registry& reg);
void registerCatPictures(Registry& reg); // pictures of whole cats, after registerCats
void registerEndPictures(Registry& reg); // the end dialogs' cats, after registerCats
void registerEffects(Registry& reg);
void registerDialogs(Registry& reg);
void registerMenus(Registry& reg);
void registerMap(Registry& reg);
void registerMapDialogs(Registry& reg);
void registerMoreMapDialogs(Registry& reg);

} // namespace baker
