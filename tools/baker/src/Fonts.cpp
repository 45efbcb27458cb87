#include "Fonts.h"
namespace baker { void bakeFonts(const std::filesystem::path&) {} }
