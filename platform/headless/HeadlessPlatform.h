// The backend with no window: a Director, a virtual clock, and a loop that runs game
// steps as fast as the machine allows. Tests and the program's `--headless` runs use it.
//
// Seams for the other modules: the frame drawer (render's offscreen renderer builds a
// DrawList and draws it) and a per-step hook (e.g. a null audio backend's tick).
// Both are optional; without them nothing is drawn or heard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Clock.h"
#include "engine/base/Size.h"
#include "engine/scene/Director.h"
#include "engine/scene/Services.h"

namespace engine {

class Application;

class HeadlessPlatform {
public:
    using StepHook = std::function<void(double dt)>;

    explicit HeadlessPlatform(Size windowPoints = {480, 800}, float pixelRatio = 1.0f);
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    Director& director() { return *director_; }
    FixedClock& clock() { return clock_; }
    // director and clock are filled; the owner fills the rest before launch().
    Services& services() { return services_; }

    void setFrameDrawer(Director::FrameDrawer drawer) { director_->setFrameDrawer(std::move(drawer)); }
    void setStepHook(StepHook hook) { stepHook_ = std::move(hook); }

    // Connects the application to the director and calls applicationDidFinishLaunching.
    bool launch(Application& app);

    // Runs n steps: each steps the director (and draws, when a drawer is set and drawing
    // is on), then advances the virtual clock by one animation interval, rounded to whole
    // milliseconds from the first step on. While the animation is stopped the clock still
    // advances but the director does nothing.
    void runFrames(int n);
    // Off: the steps run without drawing (a screenshot draws the last frame itself).
    void setDrawing(bool on) { drawing_ = on; }
    // Runs round(seconds / interval) steps.
    void runSeconds(double seconds);
    // Runs until the director is asked to quit, or at most maxFrames; returns the steps run.
    int runUntilQuit(int maxFrames);
    // Steps run by this platform.
    uint64_t frames() const { return frames_; }

private:
    FixedClock clock_;
    std::unique_ptr<Director> director_;
    Services services_;
    StepHook stepHook_;
    bool drawing_ = true;
    uint64_t frames_ = 0;
};

} // namespace engine
