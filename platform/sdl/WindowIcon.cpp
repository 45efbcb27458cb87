/*
 * Cuts one named frame out of an atlas page and hands it to SDL as the window's icon.
 * loadIconFrame reads the property list, finds the frame, loads the page that lies beside the list
 * and copies the pixels upright. A failure on the way gives an empty image, which setWindowIcon
 * turns down, so the two can be chained without a check between them.
 */
#include "platform/sdl/WindowIcon.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/AtlasPlist.h"
#include "platform/sdl/ImageFile.h"

namespace platform {

engine::Image loadIconFrame(const std::string& resourceRoot, const IconFrame& icon)
{
    namespace fs = std::filesystem;
    const fs::path plistPath = fs::path(resourceRoot) / icon.atlas;
    std::ifstream in(plistPath);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    engine::AtlasData atlas;
    std::string error;
    if (!engine::parseAtlasPlist(text.str(), atlas, error)) return {};
    const engine::AtlasFrameData* found = nullptr;
    // The loop goes on after a match, so of two frames with the same name the last one counts.
    for (const auto& f : atlas.frames)
        if (f.name == icon.frame) found = &f;
    if (!found || atlas.textureFileName.empty()) return {};
    engine::Image page;
    if (!loadPng((plistPath.parent_path() / atlas.textureFileName).string(), page)) return {};

    // In the atlas a turned frame is width x height on its side: height wide, width tall.
    const int w = found->width, h = found->height;
    const int stored_w = found->rotated ? h : w, stored_h = found->rotated ? w : h;
    if (found->x < 0 || found->y < 0 || found->x + stored_w > page.width || found->y + stored_h > page.height)
        return {};
    engine::Image out = engine::Image::filled(w, h, 0, 0, 0, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Turned 90 degrees clockwise when stored: undo it.
            const int sx = found->rotated ? found->x + (h - 1 - y) : found->x + x;
            // A 3 x 2 frame is stored 2 wide and 3 tall: its upright pixel (0, 0) comes from
            // stored column 1, row 0, and (2, 1) from column 0, row 2.
            const int sy = found->rotated ? found->y + x : found->y + y;
            const std::size_t from = (std::size_t(sy) * std::size_t(page.width) + std::size_t(sx)) * 4;
            const std::size_t to = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
            for (int c = 0; c < 4; ++c) out.pixels[to + std::size_t(c)] = page.pixels[from + std::size_t(c)];
        }
    }
    return out;
}

bool setWindowIcon(SDL_Window* window, const engine::Image& image)
{
    if (!window || image.empty()) return false;
    // The surface borrows the image's pixels instead of copying them, so image must stay alive
    // until the surface is freed, and freeing it leaves the pixels alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return true;
}

} // namespace platform
