// The game as the program runs it, for tests: the harness with the baked resources and a
// recording audio backend, every screen installed (GameFlow), and the application launched
// on a chosen first screen. Buttons are pressed through their menu items, so the tests
// hold whatever size the art gives them; settings can be written before launch.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/NullAudioBackend.h"
#include "engine/render/Resources.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/app/LaunchSetup.h"
#include "game/app/Screens.h"
#include "game/app/SettingsRules.h"
#include "game/flow/GameFlow.h"
#include "tests/support/Harness.h"

namespace flowtest {

class FlowScreen {
public:
    using Prepare = std::function<void(game::GameSettings&)>;

    // With `loadArt` the atlases are loaded before the first screen is built, as the start
    // menu loads them for every later screen.
    explicit FlowScreen(game::Screen first, const Prepare& prepare = {},
                        fizztest::HarnessOptions options = {}, bool loadArt = false)
        : h(options)
    {
        h.withResources(FIZZ_FLOW_TEST_RESOURCES);
        game::GameSettings settings(*h.settings());
        if (prepare) prepare(settings);
        settings.flush();
        game::installGameFlow();
        app = std::make_unique<game::AppDelegate>([first, loadArt] {
            if (loadArt) game::loadGameArt(game::gameContext());
            return game::makeScreen(first);
        });
        h.launch(*app);
    }
    ~FlowScreen()
    {
        app.reset();
        game::uninstallGameFlow();
        game::resetGlobals();
    }

    game::GameSettings settings() { return game::GameSettings(*h.settings()); }

    // A day already begun on the harness's calendar (day 1): its reset done and its free
    // spin taken, so the map opens without the prize wheel.
    static void spinTakenToday(game::GameSettings& s)
    {
        game::runDailyReset(s, 1);
        s.setSpinCount(0);
        s.setSpinbuyCount(1);
    }
    // `prepare` on such a day.
    static Prepare onSpunDay(const Prepare& prepare = {})
    {
        return [prepare](game::GameSettings& s) {
            spinTakenToday(s);
            if (prepare) prepare(s);
        };
    }

    // The running screen's layer, as T (nullptr when another screen runs).
    template <class T> T* layer()
    {
        engine::Scene* scene = h.director().runningScene();
        if (!scene) return nullptr;
        for (const auto& child : scene->children())
            if (auto* l = dynamic_cast<T*>(child.get())) return l;
        return nullptr;
    }
    nlohmann::json state() { return nlohmann::json::parse(game::sceneStateJson(h.director())); }
    std::string sceneName() { return state()["scene"].is_null() ? "" : state()["scene"].get<std::string>(); }

    // Runs until the running screen is `name` and no fade is under way; false if it never is.
    bool runUntil(const std::string& name, double seconds = 10)
    {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (sceneName() == name && !h.director().outgoingScene()) return true;
            h.runFrames(1);
        }
        return false;
    }
    // A press of a button, as the menu gives it on release.
    static void press(engine::Node* item)
    {
        ASSERT_NE(item, nullptr);
        auto* button = dynamic_cast<engine::MenuItem*>(item);
        ASSERT_NE(button, nullptr);
        button->activate();
    }

    fizztest::Harness h;
    std::unique_ptr<game::AppDelegate> app;
};

} // namespace flowtest
