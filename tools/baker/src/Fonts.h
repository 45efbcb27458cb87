// Fonts: the five bitmap fonts (BMFont text format with one page each) and the two
// TrueType files the game opens, copied from Debian's free font packages.
#pragma once

#include <filesystem>

namespace baker {
void bakeFonts(const std::filesystem::path& out);
}
