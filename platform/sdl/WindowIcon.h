#pragma once
// The window's icon, cut from one frame of a baked atlas (the game names which), so the
// icon is the game's own art and needs no file of its own.
#include <string>

#include "engine/render/Image.h"

struct SDL_Window;

namespace platform {

struct IconFrame {
    std::string atlas; // property list, relative to the resource root
    std::string frame; // frame name in it
};

// The frame's pixels (straight alpha); empty when the atlas, its texture or the frame is
// missing. A frame stored turned in the atlas is turned back.
engine::Image loadIconFrame(const std::string& resourceRoot, const IconFrame& icon);
// Sets the window's icon; false (nothing changed) for an empty image.
bool setWindowIcon(SDL_Window* window, const engine::Image& image);

} // namespace platform
