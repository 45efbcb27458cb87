#pragma once
// Writing and reading PNG files for screenshots and tests (SDL_image), and the one
// place that turns an SDL surface into our RGBA pixels.
#include <string>

#include "engine/render/Image.h"

struct SDL_Surface;

namespace platform {

bool savePng(const engine::Image& image, const std::string& path);
// Straight-alpha RGBA; false when the file is unreadable.
bool loadPng(const std::string& path, engine::Image& out);

// Copies any SDL surface into straight-alpha RGBA pixels and frees the surface (a null
// one is an error). False, with SDL's message, when it cannot be converted.
bool takeSurface(SDL_Surface* surface, engine::Image& out, std::string& error);

} // namespace platform
