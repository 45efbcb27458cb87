#include "platform/headless/HeadlessPlatform.h"

#include <cmath>

#include "engine/scene/Application.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(Size windowPoints, float pixelRatio)
    : director_(std::make_unique<Director>(windowPoints, pixelRatio))
{
    services_.director = director_.get();
    services_.clock = &clock_;
}

HeadlessPlatform::~HeadlessPlatform()
{
    // Scenes leave the stage while the clock and services still exist.
    director_.reset();
}

bool HeadlessPlatform::launch(Application& app)
{
    director_->setApplication(&app);
    return app.applicationDidFinishLaunching(services_);
}

void HeadlessPlatform::runFrames(int n)
{
    for (int i = 0; i < n; ++i) {
        const double dt = director_->animationInterval();
        if (drawing_) director_->stepFrame();
        else director_->stepWithoutDrawing();
        // Step n ends at round(n * interval) ms after the start: the clock never drifts
        // from the steps, and a step reads the time its step began at.
        const auto msAt = [dt](uint64_t steps) {
            return std::llround(static_cast<double>(steps) * dt * 1000.0);
        };
        clock_.advanceMillis(msAt(frames_ + 1) - msAt(frames_));
        if (stepHook_) stepHook_(dt);
        ++frames_;
    }
}

void HeadlessPlatform::runSeconds(double seconds)
{
    runFrames(static_cast<int>(std::lround(seconds / director_->animationInterval())));
}

int HeadlessPlatform::runUntilQuit(int maxFrames)
{
    int ran = 0;
    while (ran < maxFrames && !director_->quitRequested()) {
        runFrames(1);
        ++ran;
    }
    return ran;
}

} // namespace engine
