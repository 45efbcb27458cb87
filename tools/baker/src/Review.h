// Review aids written next to the build: a contact sheet of every frame with its name
// and a sheet of the five assembled cats, so art can be judged without running the game.
#pragma once

#include "Registry.h"

#include <cairo.h>

#include <filesystem>
#include <map>
#include <string>

namespace baker {

using Rendered = std::map<std::string, cairo_surface_t*>;

// Paints `img` centred in the square cell at (x, y), shrunk (never grown) to leave 4 points
// on each side.
void paintFitted(cairo_t* cr, cairo_surface_t* img, double x, double y, double cell);

void writeContactSheet(const Registry& reg, const Rendered& images, const std::filesystem::path& file);
// Implemented with the cats (they need the puppet's layout table).
void writeCatSheet(const Rendered& images, const std::filesystem::path& file);
// Every pose of every cat at 4x, drawn from the vector parts.
void writePoseSheet(const Registry& reg, const std::filesystem::path& file);
// Draws cat n assembled, its feet (anchor (0.5, 0)) at (x, y) of a y-up context.
void drawCatFigure(cairo_t* cr, const Rendered& images, int n, double x, double y, double scale);
// The level-play screen of level 1 laid out from the frames at 480 x 800 points, the way
// the game places them, to judge sizes and fit.
void writePlayMock(const Rendered& images, const std::filesystem::path& file);
// The dialogs of level play (buy item, save me, free coins, new cat) laid out the same way.
void writeDialogMock(const Rendered& images, const std::filesystem::path& file);
// Play's special effects: the four cached animations frame by frame and the effect pictures.
void writeEffectSheet(const Rendered& images, const std::filesystem::path& file);
// The nine map screens with buttons, stars, avatar and fog, in three strips.
void writeMapMock(const Rendered& images, const std::filesystem::path& file);
// Pause, success (three stars) and fail dialogs over level play.
void writeEndDialogMock(const Rendered& images, const std::filesystem::path& file);
// The map's dialogs: start, daily missions, spin, the shop's three tabs, the cat notice,
// the challenge offer.
void writeMapDialogMock(const Rendered& images, const std::filesystem::path& file);
// Splash, loading, start menu, exit and rate dialogs.
void writeMenuMock(const Rendered& images, const std::filesystem::path& file);

} // namespace baker
