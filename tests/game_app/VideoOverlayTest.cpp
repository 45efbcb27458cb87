// The desktop's rewarded video on screen: an overlay over the running scene from the request
// until the coins are paid, counting down, taking the touches the scene's buttons would get.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"
#include "game/app/DesktopHost.h"
#include "game/app/Globals.h"
#include "game/app/VideoOverlay.h"
#include "tests/support/Harness.h"

namespace {

// Stands for a scene's buttons: claims touches at the menus' priority.
class Buttons : public engine::Layer {
public:
    bool init() override
    {
        setTouchPriority(engine::Menu::kHandlerPriority);
        setTouchEnabled(true);
        return true;
    }
    bool touchBegan(engine::Touch&) override
    {
        // Counting at the start of a touch makes one tap one press, and returning true claims the
        // touch.
        ++presses;
        return true;
    }
    int presses = 0;
};

// Every text label of the overlay, joined.
std::string labels(const engine::Node& overlay)
{
    // Only direct children are looked at, and the bar after each text keeps two labels from
    // joining into a match that neither holds.
    std::string text;
    for (const auto& child : overlay.children())
        if (auto* label = dynamic_cast<engine::LabelTTF*>(child.get())) text += label->getString() + "|";
    return text;
}

TEST(VideoOverlay, CoversTheSceneWhileTheVideoPlaysThenGoesWithThePayment)
{
    game::resetGlobals();
    fizztest::Harness h;
    game::setScreenMetrics({480, 800}, 480);
    engine::Resources& resources = h.withResources();
    auto scene = h.run(engine::Node::create<engine::Scene>());
    auto buttons = engine::Node::create<Buttons>();
    scene->addChild(buttons);

    game::DesktopHost host(*h.settings(), *h.notifications(), [](const std::string&) { return true; });
    // The host's clock runs on the director's steps, so the video moves on with the harness's
    // frames and not with real time.
    h.director().setStepObserver([&](double dt) { host.tick(dt); });
    game::VideoOverlay::follow(host, h.director(), &resources);

    // A first tap with no video running shows that the button can be reached, so the unchanged
    // count later means the overlay took the touch.
    h.tap(240, 400);
    EXPECT_EQ(buttons->presses, 1);
    EXPECT_EQ(h.find(game::VideoOverlay::kTag), nullptr);

    host.call(game::HostBridge::Target::App, "showUnityAdGameOver");
    // No frame has run since the call, so the overlay has to be in place at once, before another
    // touch could reach the scene.
    engine::Node* overlay = h.find(game::VideoOverlay::kTag);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->zOrder(), game::VideoOverlay::kZOrder);
    h.runFrames(1);
    EXPECT_NE(labels(*overlay).find("coins in 3 s"), std::string::npos) << labels(*overlay);
    // One frame leaves just under 3 s, shown as 3; after 1.5 s more, just under 1.5 s is left,
    // shown as 2. The label rounds up.
    h.runSeconds(1.5);
    EXPECT_NE(labels(*overlay).find("coins in 2 s"), std::string::npos) << labels(*overlay);

    h.tap(240, 400);
    EXPECT_EQ(buttons->presses, 1) << "the video takes the touch";
    EXPECT_EQ(h.settings()->getIntegerForKey("coin", 200), 200) << "not paid before the end";

    h.runSeconds(1.5);
    EXPECT_EQ(h.find(game::VideoOverlay::kTag), nullptr);
    // The 200 passed here is the fallback for a missing key, so 250 can only come from a stored
    // value: the starting 200 and a payment of 50.
    EXPECT_EQ(h.settings()->getIntegerForKey("coin", 200), 250);
    h.tap(240, 400);
    EXPECT_EQ(buttons->presses, 2);
    // The observer holds a reference to host, which is declared after the harness and so destroyed
    // before it; clearing it here leaves no step that could call into a dead host.
    h.director().setStepObserver({});
}

} // namespace
