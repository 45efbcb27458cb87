#pragma once
// The desktop's picture of a rewarded video: while the simulated video plays, a darkened
// screen with a countdown covers the running scene and takes every touch, as the phone's
// full-screen video would. It follows DesktopHost's video listener (see program/main.cpp).

#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class Director;
class LabelTTF;
class Resources;
} // namespace engine

namespace game {

class DesktopHost;

class VideoOverlay : public engine::Layer {
public:
    static constexpr int kTag = 9100;
    static constexpr int kZOrder = 10000; // above every dialog of every scene

    // Seconds the video still plays, read each frame for the countdown.
    using Remaining = std::function<double()>;

    // Puts the overlay on the running scene (once; a second call keeps the first). Without
    // resources it still darkens nothing but takes the touches.
    static void show(engine::Director& director, engine::Resources* resources, Remaining remaining);
    // Takes it off the running scene, if it is there.
    static void hide(engine::Director& director);
    // Shows the overlay on the running scene for each of the host's videos, with its
    // countdown, and takes it off when the video has paid.
    static void follow(DesktopHost& host, engine::Director& director, engine::Resources* resources);

    VideoOverlay(engine::Resources* resources, Remaining remaining);
    bool init() override;
    bool touchBegan(engine::Touch&) override { return true; }

private:
    void refresh();

    engine::Resources* resources_;
    Remaining remaining_;
    std::shared_ptr<engine::LabelTTF> countdown_;
    int shownSeconds_ = -1;
};

} // namespace game
