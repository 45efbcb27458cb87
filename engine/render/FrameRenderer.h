#pragma once
// The draw pass: each frame it visits the scene the director shows into a DrawList,
// adds the keyboard focus ring (while it shows), the fade overlay (black, at the director's fade alpha) and, when switched on,
// the statistics overlay (frames per second and ms per frame, as segment digits at
// the bottom left), then submits the list to the graphics device and presents it.
// When the list is the same as the last one submitted nothing is submitted or
// presented. With no device the list is still built, for tests.
#include <chrono>
#include <cstdint>

#include "engine/render/DrawList.h"
#include "engine/render/FocusRing.h"

namespace engine {

class Director;
class GraphicsDevice;

class FrameRenderer {
public:
    // Installs itself as the director's frame drawer (and removes itself when destroyed).
    FrameRenderer(Director& director, GraphicsDevice* device);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Builds the frame; submits and presents it unless nothing changed.
    void drawFrame();
    // The next frame is submitted even if it equals the last one (e.g. after an expose).
    void invalidate();

    const DrawList& lastFrame() const { return list_; }
    bool lastFrameSubmitted() const { return lastSubmitted_; }
    std::uint64_t framesSubmitted() const { return submitted_; }
    std::uint64_t framesSkipped() const { return skipped_; }
    GraphicsDevice* device() const { return device_; }

    // Appends the statistics digits for the given values (exposed for tests).
    static void addStatsOverlay(DrawList& list, float fps, float msPerFrame);

private:
    Director& director_;
    GraphicsDevice* device_;
    DrawList list_;
    FocusRing focusRing_;
    std::uint64_t lastSignature_ = 0;
    bool haveLast_ = false;
    bool lastSubmitted_ = false;
    std::uint64_t submitted_ = 0, skipped_ = 0;
    // Statistics, refreshed twice a second so the overlay does not force every frame.
    std::chrono::steady_clock::time_point statsStart_;
    unsigned statsFrames_ = 0;
    double statsWorkMs_ = 0;
    float shownFps_ = 0, shownMs_ = 0;
};

} // namespace engine
