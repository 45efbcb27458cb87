#include "Sounds.h"
namespace baker { void bakeSounds(const std::filesystem::path&) {} }
