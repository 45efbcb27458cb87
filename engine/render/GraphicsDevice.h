#pragma once
// The contract between the engine's drawing and a backend: textures, render targets,
// text rasterisation, submitting a DrawList, reading pixels back. platform/sdl provides
// it over SDL_Renderer (a window, or a software renderer on a surface for headless runs).
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace engine {

enum class TextAlign : std::uint8_t { Left, Center, Right };

struct TextRequest {
    std::string fontPath; // a TrueType file
    int pixelSize = 12;   // font size in device pixels
    std::string text;     // UTF-8; '\n' breaks lines
    int wrapWidth = 0;    // in pixels, 0 = break only at '\n'
    TextAlign align = TextAlign::Left;
};

class GraphicsDevice {
public:
    GraphicsDevice()
        : self_(std::make_shared<GraphicsDevice*>(this))
    {}
    virtual ~GraphicsDevice() { *self_ = nullptr; }

    // Textures hold this to find out whether their device still exists (they may
    // outlive it, e.g. in a scene kept by a test); it points to null once the device's
    // destructor has begun. Implementations call deviceGone() first in their destructor.
    const std::shared_ptr<GraphicsDevice*>& lifetime() const { return self_; }

    // Decodes an encoded image (PNG, ...). Returns 0 with `error` set on failure.
    virtual TextureId createTextureFromFile(std::span<const std::uint8_t> bytes, int& width, int& height,
                                            std::string& error) = 0;
    // Decodes an encoded image into pixels without uploading it.
    virtual bool decodeImage(std::span<const std::uint8_t> bytes, Image& out, std::string& error) = 0;
    // True when drawing a texture scaled down costs much more than drawing it 1:1 (the
    // software renderer): the cache then stores double-density art at the screen's density.
    virtual bool prefersPrescaledTextures() const { return false; }
    // Uploads RGBA pixels (straight or premultiplied, as the image says).
    virtual TextureId createTexture(const Image& image) = 0;
    virtual void updateTexture(TextureId texture, const Image& image) = 0;
    // A render target of the given pixel size, cleared to transparent black.
    virtual TextureId createRenderTarget(int widthPixels, int heightPixels) = 0;
    virtual void destroyTexture(TextureId texture) = 0;

    // White text with straight alpha; an empty image when the font cannot be opened.
    virtual Image rasterizeText(const TextRequest& request, std::string& error) = 0;

    // The screen: its size in points (the window) and in pixels.
    virtual void setScreenSize(float widthPoints, float heightPoints, int widthPixels, int heightPixels) = 0;
    virtual int screenPixelWidth() const = 0;
    virtual int screenPixelHeight() const = 0;
    float pixelRatio() const;

    // Draws a list onto the screen (render-target blocks into their targets). The screen
    // starts each submission cleared to black.
    virtual void submit(const DrawList& list) = 0;
    virtual void present() = 0;
    // The next submission redraws everything (e.g. the window was exposed).
    virtual void invalidate() {}
    // Pixels of the screen (target 0) or of a render target, top row first, straight alpha.
    virtual bool readPixels(TextureId target, Image& out) = 0;

    // Whether the accelerated custom blend path is available (else the CPU path runs).
    virtual bool supportsCustomBlend() const = 0;
    virtual std::string name() const = 0;

protected:
    void deviceGone() { *self_ = nullptr; }
    float screenPointWidth_ = 0;

private:
    std::shared_ptr<GraphicsDevice*> self_;
};

inline float GraphicsDevice::pixelRatio() const
{
    return screenPointWidth_ > 0 ? float(screenPixelWidth()) / screenPointWidth_ : 1.0f;
}

} // namespace engine
