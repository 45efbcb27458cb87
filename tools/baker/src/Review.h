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

void writeContactSheet(const Registry& reg, const Rendered& images, const std::filesystem::path& file);
// Implemented with the cats (it needs their layout table).
void writeCatSheet(const Rendered& images, const std::filesystem::path& file);

}  // namespace baker
