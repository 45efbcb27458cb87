// The harness's resources, recording audio and offscreen drawing (render's part).
#include "tests/support/HarnessGraphics.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/FrameRenderer.h"
#include "platform/sdl/SdlGraphicsDevice.h"

namespace fizztest {

// Only the first call builds anything: later calls return the same resources, even when given
// another root.
engine::Resources& Harness::withResources(const std::string& root)
{
    if (graphics_) return *graphics_->resources;
    graphics_ = std::make_unique<Graphics>();
    const std::string dir = root.empty() ? std::string(FIZZ_TEST_RESOURCE_DIR) : root;
    graphics_->resources = std::make_unique<engine::Resources>(dir);
    graphics_->resources->setPixelRatio(options_.pixelRatio);
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // The plain pointer is taken before the move hands the backend to the audio engine; audio()
    // reads the recording through it.
    graphics_->audioBackend = backend.get();
    graphics_->audio = std::make_unique<engine::AudioEngine>(std::move(backend), dir);
    services().resources = graphics_->resources.get();
    services().audio = graphics_->audio.get();
    return *graphics_->resources;
}

engine::GraphicsDevice& Harness::withGraphics(const std::string& root)
{
    // Graphics made by withResources alone have no device, so that case goes on to gain one below.
    if (graphics_ && graphics_->device) return *graphics_->device;
    if (graphics_) {
        // Resources made without a device cannot draw: start them again with one.
        services().resources = nullptr;
        // A reference that withResources returned earlier ends here; use services().resources
        // after this call.
        graphics_->resources.reset();
    } else {
        graphics_ = std::make_unique<Graphics>();
    }
    const std::string dir = root.empty() ? std::string(FIZZ_TEST_RESOURCE_DIR) : root;
    graphics_->device =
        options_.screenFormat
            ? platform::createOffscreenGraphicsDevice(options_.window.width, options_.window.height,
                                                      options_.pixelRatio, options_.screenFormat)
            : platform::createOffscreenGraphicsDevice(options_.window.width, options_.window.height,
                                                      options_.pixelRatio);
    // The resources hold textures of this device, so the device has to exist first and to outlive
    // them.
    graphics_->resources = std::make_unique<engine::Resources>(dir, graphics_->device.get());
    graphics_->resources->setPixelRatio(options_.pixelRatio);
    // Audio from an earlier withResources is kept, with its root and what it has recorded, so a
    // pointer already taken from audio() stays good.
    if (!graphics_->audio) {
        auto backend = std::make_unique<engine::NullAudioBackend>();
        graphics_->audioBackend = backend.get();
        graphics_->audio = std::make_unique<engine::AudioEngine>(std::move(backend), dir);
    }
    services().resources = graphics_->resources.get();
    services().audio = graphics_->audio.get();
    // Built last, since it needs the finished device; the destructor drops it before the platform
    // whose director it draws.
    renderer_ = std::make_unique<engine::FrameRenderer>(director(), graphics_->device.get());
    return *graphics_->device;
}

engine::NullAudioBackend* Harness::audio() const { return graphics_ ? graphics_->audioBackend : nullptr; }

} // namespace fizztest
