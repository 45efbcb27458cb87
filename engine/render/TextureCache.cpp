/*
 * Loads each image once by name and shares the result. With a device, pixels are decoded, halved
 * where the screen cannot show the detail, and uploaded; without one, just the size is kept. Every
 * halving is matched in the texture's scale and uvScale, so its size in points and the file
 * coordinates of atlases and fonts still fit. A failed load gives an empty texture, not null.
 */
#include "engine/render/TextureCache.h"

#include <filesystem>

#include "engine/base/FileBytes.h"
#include "engine/base/Log.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

TextureCache::TextureCache(std::string root, GraphicsDevice* device, float contentScale)
    : root_(std::move(root))
    , device_(device)
    , contentScale_(contentScale > 0 ? contentScale : 1.0f)
{}

std::string TextureCache::fullPath(const std::string& name) const
{
    std::filesystem::path p(name);
    if (p.is_absolute() || root_.empty()) return name;
    return (std::filesystem::path(root_) / p).string();
}

// Keeps the whole name, so files that differ only in extension stay apart: "a/hero.png" becomes
// "1x/a/hero.png" and "hero.pvr" becomes "1x/hero.pvr.png". The length test stops size() - 4 from
// wrapping on short names.
std::string halfArtName(const std::string& name)
{
    const bool png = name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    return "1x/" + name + (png ? "" : ".png");
}

TexturePtr TextureCache::addImage(const std::string& name)
{
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    TexturePtr t = load(name);
    // Failures are stored too, so a bad file is not read again until its entry is removed.
    textures_[name] = t;
    return t;
}

TexturePtr TextureCache::load(const std::string& name)
{
    auto empty = [&](const std::string& why) {
        log("TextureCache: cannot load %s: %s", name.c_str(), why.c_str());
        return std::make_shared<Texture>(name, nullptr, 0, 0, 0, contentScale_ * windowRatio_);
    };
    if (name.empty()) return empty("empty name");
    std::vector<std::uint8_t> bytes;
    std::string error;
    const bool pvr = isPvrCczName(name) || isPvrName(name);
    if (!device_) {
        if (!readFileBytes(fullPath(name), bytes, error)) return empty(error);
        // No drawing: only the size matters, and PNG headers carry it.
        if (pvr) {
            // A PVR is decoded in full just to learn its size.
            Image img;
            if (!(isPvrCczName(name) ? decodePvrCcz(bytes, img, error) : decodePvr(bytes, img, error)))
                return empty(error);
            return std::make_shared<Texture>(name, nullptr, 0, img.width, img.height,
                                             contentScale_ * windowRatio_);
        }
        int w = 0, h = 0;
        if (!probePngSize(bytes, w, h, error)) return empty(error);
        return std::make_shared<Texture>(name, nullptr, 0, w, h, contentScale_ * windowRatio_);
    }
    Image img;
    int w = 0, h = 0;
    float scale = contentScale_, uv = 1.0f;
    auto halves = [&] {
        // True when the art has at least two pixels for each device pixel; the small margin
        // absorbs float rounding.
        return device_->prefersPrescaledTextures() && scale / device_->pixelRatio() >= 2.0f - 1e-3f;
    };
    // The build leaves each picture halved beside the art (halfArtName): a 1x screen
    // decodes that quarter of the pixels instead of halving the full picture here.
    bool decoded = false;
    if (halves()) {
        const std::string half = fullPath(halfArtName(name));
        std::error_code ec;
        const auto halfTime = std::filesystem::last_write_time(half, ec);
        std::vector<std::uint8_t> halfBytes;
        std::string halfError;
        // The halved picture counts only if it is at least as new as the full one, which must
        // itself exist, so edited art is not hidden by a stale copy. If any step fails, the full
        // picture is loaded instead.
        if (!ec && halfTime >= std::filesystem::last_write_time(fullPath(name), ec) && !ec &&
            std::filesystem::is_regular_file(fullPath(name), ec) &&
            readFileBytes(half, halfBytes, halfError) && probePngSize(halfBytes, w, h, halfError) &&
            device_->decodeImage(halfBytes, img, halfError)) {
            decoded = true;
            scale *= 0.5f;
            uv *= 0.5f;
        }
    }
    // The size check comes before decoding: a header may claim any size.
    const bool ok =
        decoded ||
        (readFileBytes(fullPath(name), bytes, error) &&
         (pvr ? (isPvrCczName(name) ? decodePvrCcz(bytes, img, error) : decodePvr(bytes, img, error))
              : probePngSize(bytes, w, h, error) && device_->decodeImage(bytes, img, error)));
    if (!ok) return empty(error);
    if (device_->prefersPrescaledTextures()) {
        // Art drawn at 2x shown on a 1x screen: halve it once here instead of every frame.
        while (scale / device_->pixelRatio() >= 2.0f - 1e-3f && img.width > 1 && img.height > 1) {
            // Scale 4 on a ratio of 1 halves twice, to scale 1 and uv 0.25. A side of one pixel
            // ends the loop.
            img = downsample2x(img);
            scale *= 0.5f;
            uv *= 0.5f;
        }
    }
    const TextureId id = device_->createTexture(img);
    if (!id) return empty("the device refused the texture");
    auto t = std::make_shared<Texture>(name, device_, id, img.width, img.height, scale * windowRatio_);
    // A 200-pixel file at content scale 2, stored as 100 pixels, has scale 1 and uv 0.5 at window
    // ratio 1: still 100 points, with fileScale() still 2.
    t->setUvScale(uv);
    return t;
}

// Takes the caller's scale as it is, without the window ratio, and replaces any entry under the
// key. Holders of the earlier texture keep it.
TexturePtr TextureCache::addImage(const std::string& key, const Image& image, float scale)
{
    TextureId id = device_ && !image.empty() ? device_->createTexture(image) : 0;
    auto t = std::make_shared<Texture>(key, id ? device_ : nullptr, id, image.width, image.height, scale);
    textures_[key] = t;
    return t;
}

TexturePtr TextureCache::textureForKey(const std::string& name) const
{
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

// Only the cache's share is dropped; the device texture lives until its last holder lets go.
void TextureCache::removeTextureForKey(const std::string& name) { textures_.erase(name); }
void TextureCache::removeAll() { textures_.clear(); }

} // namespace engine
