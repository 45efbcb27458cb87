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
        millisCarry_ += dt * 1000.0;
        auto whole = static_cast<int64_t>(std::floor(millisCarry_));
        millisCarry_ -= static_cast<double>(whole);
        clock_.advanceMillis(whole);
        director_->stepFrame();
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
