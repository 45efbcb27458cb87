/*
 * Moves the stage forward in fixed steps and swaps scenes between them. Three slots hold the
 * state: pending_ is the requested scene, running_ owns the stage, and outgoing_ is set only while
 * a fade lasts. Both stepFrame and advance go through step, whose tail is where replaceScene's
 * request takes effect; runWithScene applies its scene directly.
 */
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/VisitContext.h"

namespace engine {

namespace {
// Steps are 1/60 s sums; this keeps "the fade reached its half / its end" on the step
// where it does in exact arithmetic.
constexpr double kFadeEpsilon = 1e-6;
} // namespace

Director::Director(Size windowPoints, float pixelRatio)
    : winSize_(windowPoints)
    , pixelRatio_(pixelRatio)
{}

Director::~Director()
{
    pending_.reset();
    if (outgoing_) {
        // Emptying the slot before leaveScene means code run by onExit finds no outgoing scene,
        // while the local pointer keeps the scene alive until the call returns.
        auto old = std::move(outgoing_);
        leaveScene(*old);
    }
    if (running_) {
        auto cur = std::move(running_);
        leaveScene(*cur);
    }
}

void Director::enterScene(Scene& scene)
{
    // The director has to be set before onEnter, because layers take it from their parent there to
    // register for touches and keys.
    scene.setDirector(this);
    scene.onEnter();
}

void Director::leaveScene(Scene& scene)
{
    if (scene.isRunning()) scene.onExit();
    // Ends the scene's timers and actions, which also releases what their call-backs hold.
    scene.cleanup();
}

void Director::runWithScene(std::shared_ptr<Scene> scene)
{
    if (!scene) return;
    pending_ = std::move(scene);
    // Clears a fade time left by an earlier replaceScene, which this call overrides.
    pendingFade_ = 0.0f;
    applyPending();
}

void Director::replaceScene(std::shared_ptr<Scene> scene, float fadeSeconds)
{
    if (!scene) return;
    // The last request before the change is applied wins, together with its fade time.
    pending_ = std::move(scene);
    pendingFade_ = std::max(0.0f, fadeSeconds);
}

Scene* Director::runningScene() const { return running_.get(); }
std::shared_ptr<Scene> Director::runningScenePtr() const { return running_; }

void Director::applyPending()
{
    if (!pending_) return;
    // The request is taken out first, so one made by onEnter or onExit during the swap stays in
    // pending_ for a later step.
    std::shared_ptr<Scene> next = std::move(pending_);
    pending_.reset();
    // Asking for the scene already on stage drops the request without restarting it.
    if (next == running_) return;
    if (outgoing_) finishFade(); // a change during a fade completes that fade at once
    std::shared_ptr<Scene> old = std::move(running_);
    running_ = next;
    if (old && pendingFade_ > 0.0f) {
        outgoing_ = std::move(old);
        fadeDuration_ = pendingFade_;
        fadeElapsed_ = 0.0f;
        touches_.setEnabled(false);
        enterScene(*next);
        return;
    }
    if (old) leaveScene(*old);
    enterScene(*next);
}

void Director::finishFade()
{
    // The fade state is cleared and touches are back on before the old scene's onExit runs.
    std::shared_ptr<Scene> old = std::move(outgoing_);
    outgoing_.reset();
    fadeDuration_ = 0.0f;
    fadeElapsed_ = 0.0f;
    touches_.setEnabled(true);
    if (old) leaveScene(*old);
}

void Director::step(bool draw)
{
    if (!animating_) return;
    ++frames_;
    const float dt = static_cast<float>(interval_);
    scheduler_.tick(dt);
    if (stepObserver_) stepObserver_(interval_);
    if (outgoing_) {
        fadeElapsed_ += interval_;
        if (fadeElapsed_ + kFadeEpsilon >= fadeDuration_) finishFade();
    }
    applyPending();
    if (draw && frameDrawer_) frameDrawer_(*this);
}

void Director::stepFrame() { step(true); }

int Director::advance(double wallSeconds, int maxSteps)
{
    if (!animating_) {
        // Time that passes while stopped is not owed, so restarting causes no catch-up.
        owed_ = 0.0;
        return 0;
    }
    // With 1/60 s steps, 0.04 s runs two and keeps about 0.0067 s for the next call; 0.2 s makes
    // twelve due, runs five and drops the rest.
    owed_ += std::max(0.0, wallSeconds);
    int ran = 0;
    while (owed_ + kFadeEpsilon >= interval_ && ran < maxSteps) {
        owed_ -= interval_;
        ++ran;
        step(false);
    }
    if (owed_ + kFadeEpsilon >= interval_) owed_ = 0.0; // too far behind: drop the backlog
    // The tolerance can start a step a hair early, which leaves a tiny negative remainder.
    if (owed_ < 0.0) owed_ = 0.0;
    if (ran > 0 && frameDrawer_) frameDrawer_(*this);
    return ran;
}
void Director::stepWithoutDrawing() { step(false); }

Scene* Director::shownScene() const
{
    // The switch comes at the half, when the overlay is fully black, so the swap itself isn't
    // seen.
    if (outgoing_ && fadeElapsed_ + kFadeEpsilon < fadeDuration_ * 0.5) return outgoing_.get();
    return running_.get();
}

Director::FadeState Director::fadeState() const
{
    if (!outgoing_ || fadeDuration_ <= 0.0f) return {};
    double p = std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0);
    // Rises to 1 at the half and falls again: 0.125 s into a 0.5 s fade gives 0.5, and so does
    // 0.375 s.
    double alpha = p < 0.5 ? p * 2.0 : (1.0 - p) * 2.0;
    return {true, static_cast<float>(std::clamp(alpha, 0.0, 1.0))};
}

void Director::drawScene(DrawList& list)
{
    // (Until the window has a size, nothing is left out.)
    const Rect window{{0, 0}, winSize_};
    const bool sized = winSize_.width > 0 && winSize_.height > 0;
    if (Scene* s = shownScene())
        s->visit(VisitContext{list, AffineTransform::identity(), 1.0f, sized ? &window : nullptr});
}

void Director::enterBackground()
{
    if (app_) app_->applicationDidEnterBackground();
}

void Director::enterForeground()
{
    if (app_) app_->applicationWillEnterForeground();
}

Vec2 Director::inWindow(Vec2 p) const
{
    auto clamp = [](float v, float side) {
        // NaN is tested first because it compares false with both limits and clamp would return
        // it. With a side of 480, 1e37 becomes 1000480.
        return std::isnan(v) ? 0.0f : std::clamp(v, -kTouchReach, side + kTouchReach);
    };
    return {clamp(p.x, winSize_.width), clamp(p.y, winSize_.height)};
}

} // namespace engine
