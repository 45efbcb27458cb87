#pragma once
// The application object: sets the screen metrics at launch, runs the first scene, and
// answers the app going to the background and coming back.

#include <functional>
#include <memory>

#include "engine/scene/Application.h"
#include "engine/scene/MenuFocus.h"
#include "engine/scene/Services.h"

namespace engine {
class Scene;
}

namespace game {

class AppDelegate : public engine::Application {
public:
    using SceneMaker = std::function<std::shared_ptr<engine::Scene>()>;

    // `firstScene` builds the scene shown at launch (the program's choice: the game's
    // first screen, or a scene picked on the command line).
    explicit AppDelegate(SceneMaker firstScene = {});
    ~AppDelegate() override;

    bool applicationDidFinishLaunching(engine::Services& services) override;
    // How the keyboard focus looks on this game's screens (needs the screen metrics).
    static engine::MenuFocus::RingStyle keyboardFocusStyle();
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    const engine::Services& services() const { return services_; }

private:
    SceneMaker firstScene_;
    engine::Services services_;
};

} // namespace game
