// Shared by the families that draw balls or the small cat again (effects, dialogs).
#pragma once

#include "Paint.h"

namespace baker {
Rgb ballColor(int colour); // 1..7
void drawSmallCat(cairo_t* cr, double cx, double cy, double size);
} // namespace baker
