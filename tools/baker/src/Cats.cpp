#include "Registry.h"
#include "Review.h"
namespace baker { void registerCats(Registry&) {} void writeCatSheet(const Rendered&, const std::filesystem::path&) {} }
