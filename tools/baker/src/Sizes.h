// Sizes: the design size (in points) of every picture, with the reason for it.
#pragma once

#include <string>

namespace baker {

struct Size {
    double w, h;
};

// Looks the name up in the size table (exact names first, then shell patterns such as
// "bubble_*.png"); throws when the table has no entry, so a new drawing cannot forget it.
Size sizeOf(const std::string& name);

} // namespace baker
