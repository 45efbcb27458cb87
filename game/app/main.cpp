// fizzpaw-land: the desktop program. The platform runner owns the window, the loop and
// the engine's services; this file adds the game's own options and its application.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>

#include "engine/scene/Director.h"
#include "engine/scene/Services.h"
#include "game/app/AdsManager.h"
#include "game/app/AppDelegate.h"
#include "game/app/DesktopHost.h"
#include "game/app/SceneSeed.h"
#include "game/data/LevelDump.h"
#include "game/menus/PlaceholderScene.h"
#include "platform/sdl/DesktopRunner.h"
#include "platform/sdl/OpenUrl.h"

int main(int argc, char** argv) {
  std::optional<int> dumpLevel;
  // The desktop stands in for the phone's host app; it lives as long as the run.
  std::unique_ptr<game::DesktopHost> host;

  platform::GameOptionsHook hook;
  hook.addOptions = [&](CLI::App& cli) {
    cli.add_option("--dump-level", dumpLevel, "Print level N (1-130) as the level tables hold it, and exit");
  };
  hook.beforeLaunch = [&](const platform::DesktopOptions& options, engine::Services& services) -> std::optional<int> {
    if (dumpLevel) return game::dumpLevel(*dumpLevel, std::cout, std::cerr);
    game::setSeedOverride(options.seed);
    if (services.settings && services.notifications) {
      host = std::make_unique<game::DesktopHost>(*services.settings, *services.notifications, platform::openUrl);
      game::AdsManager::install(*host);
      game::DesktopHost* h = host.get();
      services.director->setStepObserver([h](double dt) { h->tick(dt); });
    }
    return std::nullopt;
  };

  auto makeApp = [] { return std::make_unique<game::AppDelegate>([] { return fizz::PlaceholderScene::scene(); }); };
  const int status = platform::runDesktop(argc, argv, makeApp, hook);
  game::AdsManager::uninstall();
  return status;
}
