#pragma once
// Writing and reading PNG files for screenshots and tests (SDL_image).
#include <string>

#include "engine/render/Image.h"

namespace platform {

bool savePng(const engine::Image& image, const std::string& path);
// Straight-alpha RGBA; false when the file is unreadable.
bool loadPng(const std::string& path, engine::Image& out);

}  // namespace platform
