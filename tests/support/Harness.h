// The test harness: a headless director of any window size, a fixed calendar and
// seed, a temporary settings store, touches and keys, and node look-up by tag.
//
//   fizztest::Harness h;                       // 480 x 800, pixel ratio 1
//   fizztest::Harness big({.window = {1200, 1920}, .pixelRatio = 2});
//   h.run(MyScene::scene());
//   h.runSeconds(0.5);
//   h.tap(240, 400);                           // down, up, one step
//   auto* ball = h.find({15, 3, 2});           // tag path from the running scene
//
// The running scene leaves the stage when the harness is destroyed: declare whatever
// its call-backs touch (logs, counters) before the harness.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Random48.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Services.h"
#include "platform/headless/HeadlessPlatform.h"

namespace engine {
class Application;
class SettingsStore;
class NotificationCenter;
class Resources;
class GraphicsDevice;
class FrameRenderer;
class NullAudioBackend;
} // namespace engine

namespace fizztest {

struct HarnessOptions {
    engine::Size window{480, 800};
    float pixelRatio = 1.0f;
    int64_t epochSeconds = 1767268800; // 2026-01-01 12:00:00 UTC
    int dayOfMonth = 1;
    long seed = 20260101;
    bool settings = true; // open a settings store in a temporary folder
    // The offscreen screen's pixel layout (an SDL_PIXELFORMAT_*; 0: the headless one, RGBA).
    // SDL_PIXELFORMAT_RGB888 stands in for a window's surface under X.
    std::uint32_t screenFormat = 0;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    Harness(float width, float height, float pixelRatio = 1.0f);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::HeadlessPlatform& platform() { return *platform_; }
    engine::Director& director() { return platform_->director(); }
    engine::FixedClock& clock() { return platform_->clock(); }
    engine::Services& services() { return platform_->services(); }
    engine::Size winSize() const { return options_.window; }

    // A generator seeded with the fixed seed (reseed() starts it again).
    engine::Random48& random() { return random_; }
    long seed() const { return options_.seed; }
    void reseed() { random_.seed(options_.seed); }

    // The temporary data folder (removed with the harness) and the store in it; the
    // store is null when the option is off or the build has no engine_store.
    const std::filesystem::path& dataDir() const { return dataDir_; }
    engine::SettingsStore* settings() const;
    // Closes the store (committing what is pending) and opens the same file again.
    void reopenSettings();
    engine::NotificationCenter* notifications() const;

    // Runs the scene now (Director::runWithScene); returns it for chaining.
    template <class S> std::shared_ptr<S> run(std::shared_ptr<S> scene)
    {
        director().runWithScene(scene);
        return scene;
    }
    bool launch(engine::Application& app) { return platform_->launch(app); }
    engine::Scene* scene() const;

    void runFrames(int n = 1) { platform_->runFrames(n); }
    void runSeconds(double seconds) { platform_->runSeconds(seconds); }

    // Touches in window points, origin bottom-left. Nothing steps in between.
    void touchDown(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchUp(float x, float y, int id = 0);
    void touchCancel(float x, float y, int id = 0);
    // Down and up at one point, then one step (so a scene change it asks for is applied).
    void tap(float x, float y);
    void tap(engine::Vec2 p) { tap(p.x, p.y); }
    // Down at `from`, `steps` moves with a frame after each, up at `to`, one step.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 5);

    void back() { director().backKey(); }
    void background() { director().enterBackground(); }
    void foreground() { director().enterForeground(); }

    // First node with the tag anywhere in the running scene (depth first), or nullptr.
    engine::Node* find(int tag) const;
    // Follows child tags from the running scene: {15, 3, 2} is the child tagged 2 of the
    // child tagged 3 of the scene's child tagged 15.
    engine::Node* find(std::initializer_list<int> path) const;
    template <class T> T* findAs(int tag) const { return dynamic_cast<T*>(find(tag)); }
    template <class T> T* findAs(std::initializer_list<int> path) const
    {
        return dynamic_cast<T*>(find(path));
    }

    // Art, fonts and sounds from `root` (default: the build's baked resources) in
    // services().resources, and an audio engine over a recording null backend in
    // services().audio. No drawing: sizes are known, nothing is rasterised.
    engine::Resources& withResources(const std::string& root = {});
    // The same, drawing every step into the offscreen software device (what --headless
    // uses), so tests can read pixels back and see the DrawList of the last frame.
    engine::GraphicsDevice& withGraphics(const std::string& root = {});
    engine::FrameRenderer* renderer() const { return renderer_.get(); }
    // The recording audio backend (null before withResources / withGraphics).
    engine::NullAudioBackend* audio() const;

    // The world position of a node's centre (where to tap it).
    static engine::Vec2 centreOf(const engine::Node& node);

private:
    struct Store;
    HarnessOptions options_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Store> store_; // declared before the platform: scenes leave first
    struct Graphics;               // resources, audio, device (HarnessGraphics.cpp)
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<engine::HeadlessPlatform> platform_;
    std::unique_ptr<engine::FrameRenderer> renderer_; // after the platform: goes first
    engine::Random48 random_;
};

} // namespace fizztest
