/*
 * Moves pixels between engine images and PNG files by way of SDL surfaces. Saving turns a copy
 * back to straight alpha, encodes it into a string and hands the finished bytes to the engine's
 * file writer. Loading decodes with SDL_image and passes the surface to takeSurface, which brings
 * it to one pixel format.
 */
#include "platform/sdl/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "engine/base/FileBytes.h"

namespace platform {

namespace {

// An SDL_RWops that appends what is written to a string, so the PNG is encoded in memory
// and its file written with every error checked.
SDL_RWops* stringWriter(std::string& out)
{
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = &out;
    rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t num) -> size_t {
        static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(p), size * num);
        return num;
    };
    // Bytes can only be appended, so a seek moves nothing and answers the end of the string.
    rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 {
        return Sint64(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    };
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // Frees the SDL_RWops alone; the string stays with the caller.
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

} // namespace

bool savePng(const engine::Image& image, const std::string& path)
{
    if (image.empty()) return false;
    engine::Image copy = image;
    engine::unpremultiply(copy);
    // The surface borrows the pixels of copy, so copy has to outlive it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(copy.pixels.data(), copy.width, copy.height, 32,
                                                        copy.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    std::string png;
    SDL_RWops* rw = stringWriter(png);
    // The 1 makes SDL_image close rw, which frees it through the close above.
    const bool encoded = rw && IMG_SavePNG_RW(s, rw, 1) == 0;
    SDL_FreeSurface(s);
    std::string error;
    return encoded && !png.empty() && engine::writeFileBytes(path, png, error);
}

bool takeSurface(SDL_Surface* surface, engine::Image& out, std::string& error)
{
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    // Freed before the result is checked, so a failed conversion does not leak the caller's
    // surface.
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
    // Row by row, because SDL may pad a row: the pitch can exceed width * 4.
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
