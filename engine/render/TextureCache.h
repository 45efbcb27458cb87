#pragma once
// Textures shared by name. PNG goes through the graphics device's decoder (with no
// device only the PNG header is read, for the size); ".pvr.ccz" and ".pvr" are
// decoded here. A missing, truncated or corrupt file yields an empty texture (size 0)
// and one log line naming it; it is remembered, so the log says it once.
#include <map>
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

class GraphicsDevice;

// Where the build puts a picture's halved copy (a PNG, made with downsample2x) for 1x
// screens, relative to the resource root: "1x/<name>", plus ".png" unless it ends so.
// The copy is used only when it is not older than the picture.
std::string halfArtName(const std::string& name);

class TextureCache {
public:
    // `root`: the resource folder that relative names are looked up in.
    // `contentScale`: pixels per point of the art (the resource root's "content-scale").
    TextureCache(std::string root, GraphicsDevice* device, float contentScale);

    // The texture of that file, loading it on first use. Never null.
    TexturePtr addImage(const std::string& name);
    // A texture made from pixels, cached under `key` (replacing an older one).
    TexturePtr addImage(const std::string& key, const Image& image, float contentScale);
    TexturePtr textureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    void removeAll();
    std::size_t size() const { return textures_.size(); }

    // Pixels per point of the art (the resource root's "content-scale").
    float contentScale() const { return contentScale_; }
    // Textures loaded from files measure pixels / (contentScale x this) points.
    void setWindowPixelRatio(float r) { windowRatio_ = r > 0 ? r : 1.0f; }
    float windowPixelRatio() const { return windowRatio_; }
    GraphicsDevice* device() const { return device_; }
    std::string fullPath(const std::string& name) const;

private:
    TexturePtr load(const std::string& name);

    std::string root_;
    GraphicsDevice* device_;
    float contentScale_;
    float windowRatio_ = 1.0f;
    std::map<std::string, TexturePtr> textures_;
};

} // namespace engine
