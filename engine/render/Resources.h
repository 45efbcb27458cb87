#pragma once
// Everything a scene loads art from, for one run: the resource root, its content
// scale (the file "content-scale" at the root; 1 when missing), the texture,
// sprite-frame and animation caches and the bitmap-font cache. There are no engine
// globals: factories take a Resources& explicitly.
#include <map>
#include <memory>
#include <string>

#include "engine/render/AnimationCache.h"
#include "engine/render/BMFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

class GraphicsDevice;

class Resources {
public:
    // device may be null (tests without drawing): sizes are still known.
    explicit Resources(std::string root, GraphicsDevice* device = nullptr);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const std::string& root() const { return root_; }
    std::string fullPath(const std::string& name) const { return textures_.fullPath(name); }
    float contentScale() const { return textures_.contentScale(); }
    GraphicsDevice* device() const { return device_; }

    // Pixels per point of the window; TrueType labels render at size × this.
    float pixelRatio() const { return pixelRatio_; }
    // Also sets how textures measure in points: pixels / (content scale x pixel ratio),
    // as on the phone, where the game scales its sprites back up by the window's pixels
    // per point. So a high-density window shows the same layout, with sharper art.
    // Set it before loading anything.
    void setPixelRatio(float r)
    {
        pixelRatio_ = r > 0 ? r : 1.0f;
        textures_.setWindowPixelRatio(pixelRatio_);
    }

    TextureCache& textures() { return textures_; }
    SpriteFrameCache& spriteFrames() { return frames_; }
    AnimationCache& animations() { return animations_; }

    // A bitmap font by its ".fnt" name; an invalid font (logged once) when unreadable.
    BMFontPtr bitmapFont(const std::string& fntFile);
    // Where a TrueType font name is found: the name under the root, then under
    // "fonts/", then a system font (logged once per name).
    std::string trueTypePath(const std::string& fontName);

    // Reads the number in "<root>/content-scale": 1 when missing or unreadable, and 1 with a
    // log line when it is out of range (kMinContentScale..kMaxContentScale).
    static float readContentScale(const std::string& root);

private:
    std::string root_;
    GraphicsDevice* device_;
    float pixelRatio_ = 1.0f;
    TextureCache textures_;
    SpriteFrameCache frames_;
    AnimationCache animations_;
    std::map<std::string, BMFontPtr> fonts_;
    std::map<std::string, std::string> ttfPaths_;
};

} // namespace engine
