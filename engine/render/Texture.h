#pragma once
// An image on the graphics device (or, with no device, just its size), shared by name
// through the TextureCache. Its size in points is its size in pixels divided by its
// content scale (2 for art drawn at double resolution).
#include <memory>
#include <string>

#include "engine/base/Size.h"
#include "engine/render/DrawList.h"

namespace engine {

class GraphicsDevice;

class Texture {
public:
    Texture(std::string name, GraphicsDevice* device, TextureId id, int widthPixels, int heightPixels,
            float scale, bool renderTarget = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    TextureId id() const { return id_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    float contentScale() const { return scale_; }
    void setContentScale(float s) { scale_ = s > 0 ? s : 1.0f; }
    Size contentSize() const { return {width_ / scale_, height_ / scale_}; }
    Size contentSizeInPixels() const { return {float(width_), float(height_)}; }
    // Texture pixels per pixel of the file it came from: 0.5 when the cache stored the
    // image at half size for a device that draws it no larger (frame rects and glyph
    // boxes are in file pixels and are multiplied by this).
    float uvScale() const { return uvScale_; }
    void setUvScale(float s) { uvScale_ = s > 0 ? s : 1.0f; }
    // File pixels per point (what atlas and font coordinates divide by).
    float fileScale() const { return scale_ / uvScale_; }
    bool valid() const { return width_ > 0 && height_ > 0; }
    bool isRenderTarget() const { return renderTarget_; }
    GraphicsDevice* device() const { return device_ ? *device_ : nullptr; }

private:
    std::string name_;
    std::shared_ptr<GraphicsDevice*> device_; // null inside once the device is gone
    TextureId id_;
    int width_, height_;
    float scale_;
    bool renderTarget_;
    float uvScale_ = 1.0f;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace engine
