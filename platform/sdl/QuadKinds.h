#pragma once

// How the software screen device sorts the quads it is given: shared by its planning,
// its screen redraw and its drawing, which live in separate files.

#include <SDL.h>

#include "engine/render/DrawList.h"

namespace platform {

enum class Mode { Normal, Add, Multiply, Opaque, Erase };

Mode classify(engine::BlendFunc b);

// An unturned, unflipped copy of an upright texture rectangle, placed where the software
// renderer places it: in whole pixels, the float destination truncated. Its pixels are
// decided by these rectangles alone, so a quad that moved less than a pixel draws the same.
// False for any other quad (turned, flipped, skewed texture corners, or beyond the reach
// of SDL's blit).
bool plainCopy(const engine::DrawCommand& q, float scaleX, float scaleY, float heightPoints, SDL_Rect& src,
               SDL_Rect& dst);

// A quad at zero opacity whose blend keeps what lies under it draws nothing (an invisible
// panel laid over the screen to catch touches, a sprite faded out).
bool drawsNothing(const engine::DrawCommand& q);

// A clear as the opaque fill of the whole w x h (points) it clears, so planning and
// drawing treat it as any other quad.
engine::DrawCommand clearAsFill(const engine::DrawCommand& clear, float w, float h);

} // namespace platform
