// The part of the harness that render owns: resources, recording audio, offscreen
// drawing. Included by Harness.cpp so the harness can destroy it.
#pragma once
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Resources.h"
#include "tests/support/Harness.h"

namespace fizztest {

struct Harness::Graphics {
    // Declared first so it is destroyed last: textures go back to it.
    std::unique_ptr<engine::GraphicsDevice> device;
    std::unique_ptr<engine::Resources> resources;
    engine::NullAudioBackend* audioBackend = nullptr;
    std::unique_ptr<engine::AudioEngine> audio;
};

} // namespace fizztest
