// Runs the scenes: one fixed step at a time, with touches, the back key and the
// app's background/foreground events coming in between steps.
//
// stepFrame(): (nothing while the animation is stopped)
//   1. the scheduler ticks one animation interval (1/60 s): updates, timers, actions;
//   2. a running fade advances; when it ends the old scene leaves the stage;
//   3. a pending scene change is applied (a change requested at any time, also from
//      inside a timer or a touch handler, takes effect here, never mid-step); a fade
//      it starts advances from the next step, so a 0.5 s fade lasts 30 steps;
//   4. the frame drawer, if one is set, is called (it builds a DrawList, calls
//      drawScene and adds the fade overlay from fadeState()).
//
// replaceScene(next, t > 0): the new scene enters the stage when the change is applied
// and both scenes run during the fade; the first half shows the old scene darkening to
// black, the second half the new one coming out of black; the old scene's onExit runs
// when the fade ends. New touches are ignored during a fade. There is no scene stack.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/scene/MenuFocus.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

class Application;
class DrawList;
class Scene;

class Director {
public:
    struct FadeState {
        bool active = false;
        float alpha = 0.0f; // black overlay, 0..1
    };
    using FrameDrawer = std::function<void(Director&)>;

    Director(Size windowPoints, float pixelRatio);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    Size winSize() const { return winSize_; }
    Size winSizeInPixels() const { return winSize_ * pixelRatio_; }
    float contentScaleFactor() const { return pixelRatio_; }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double animationInterval() const { return interval_; }

    // Puts the first scene on stage now. With a scene already running it replaces it
    // at once (no fade).
    void runWithScene(std::shared_ptr<Scene> scene);
    // Requests a change of scene, applied at the end of the current (or next) step.
    void replaceScene(std::shared_ptr<Scene> scene, float fadeSeconds = 0.0f);
    // The scene that owns the stage: during a fade, the incoming one.
    Scene* runningScene() const;
    std::shared_ptr<Scene> runningScenePtr() const;
    // The outgoing scene during a fade, else nullptr.
    Scene* outgoingScene() const { return outgoing_.get(); }
    bool hasPendingScene() const { return pending_ != nullptr; }

    void stepFrame();
    // One step without calling the frame drawer (used when catching up).
    void stepWithoutDrawing();
    // The real-time loop's helper: adds wallSeconds to the time owed and runs the steps
    // now due (each exactly one interval), drawing once after the last. When more than
    // maxSteps are due it runs maxSteps and drops the rest of the backlog (a stall never
    // makes the game race to catch up). Returns the steps run.
    int advance(double wallSeconds, int maxSteps = 5);
    // Visits the scene shown now (during a fade's first half, the old one).
    void drawScene(DrawList& list);
    // Which scene drawScene shows now.
    Scene* shownScene() const;
    FadeState fadeState() const;
    void setFrameDrawer(FrameDrawer drawer) { frameDrawer_ = std::move(drawer); }
    // Called once per step, after the scheduler, for work that belongs to no scene (the
    // program's own services, e.g. a host simulating a video across scene changes).
    using StepObserver = std::function<void(double dt)>;
    void setStepObserver(StepObserver observer) { stepObserver_ = std::move(observer); }

    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // Input, in window points with the origin at the bottom left. A drag may leave the
    // window and keeps aiming past its edge; a point farther than kTouchReach beyond it (a
    // replayed 1e37) arrives at that distance and a coordinate that is not a number at 0, so
    // no handler ever sees one whose arithmetic overflows.
    static constexpr float kTouchReach = 1000000.0f;
    void touchDown(Vec2 p, int id = 0) { touches_.touchDown(id, inWindow(p)); }
    void touchMove(Vec2 p, int id = 0) { touches_.touchMove(id, inWindow(p)); }
    void touchUp(Vec2 p, int id = 0) { touches_.touchUp(id, inWindow(p)); }
    void touchCancel(Vec2 p, int id = 0) { touches_.touchCancel(id, inWindow(p)); }
    Vec2 inWindow(Vec2 p) const;
    void backKey() { keypad_.backClicked(); }

    void setApplication(Application* app) { app_ = app; }
    Application* application() const { return app_; }
    void enterBackground();
    void enterForeground();

    // The game asks to quit (e.g. the exit dialog's Yes); the platform loop ends.
    void end() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    Scheduler& scheduler() { return scheduler_; }
    TouchDispatcher& touchDispatcher() { return touches_; }
    KeypadDispatcher& keypadDispatcher() { return keypad_; }
    // The keyboard's focus over the menus on stage (the frame drawer shows it).
    MenuFocus& menuFocus() { return focus_; }
    // Steps run so far, and the game time they add up to.
    uint64_t frameCount() const { return frames_; }
    double gameTime() const { return frames_ * interval_; }

private:
    void step(bool draw);
    void applyPending();
    void finishFade();
    void enterScene(Scene& scene);
    void leaveScene(Scene& scene);

    Size winSize_;
    float pixelRatio_ = 1.0f;
    double interval_ = 1.0 / 60.0;
    Scheduler scheduler_;
    TouchDispatcher touches_;
    KeypadDispatcher keypad_;
    MenuFocus focus_{*this};

    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> outgoing_;
    std::shared_ptr<Scene> pending_;
    float pendingFade_ = 0.0f;
    double fadeDuration_ = 0.0;
    double fadeElapsed_ = 0.0;

    FrameDrawer frameDrawer_;
    StepObserver stepObserver_;
    Application* app_ = nullptr;
    bool animating_ = true;
    bool displayStats_ = false;
    bool quitRequested_ = false;
    uint64_t frames_ = 0;
    double owed_ = 0.0;
};

} // namespace engine
