#include "platform/sdl/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace platform {

bool savePng(const engine::Image& image, const std::string& path)
{
    if (image.empty()) return false;
    engine::Image copy = image;
    engine::unpremultiply(copy);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(copy.pixels.data(), copy.width, copy.height, 32,
                                                        copy.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool takeSurface(SDL_Surface* surface, engine::Image& out, std::string& error)
{
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.premultiplied = false;
    out.pixels.resize(std::size_t(out.width) * out.height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + std::size_t(y) * out.width * 4,
                    static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch, std::size_t(out.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool loadPng(const std::string& path, engine::Image& out)
{
    std::string error;
    return takeSurface(IMG_Load(path.c_str()), out, error);
}

} // namespace platform
