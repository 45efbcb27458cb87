// fizzpaw-land: the desktop program. The platform runner owns the window, the loop and
// the engine's services; this file adds the game's own options and its application.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>

#include "game/app/AppDelegate.h"
#include "game/app/SceneSeed.h"
#include "game/data/LevelDump.h"
#include "game/menus/PlaceholderScene.h"
#include "platform/sdl/DesktopRunner.h"

int main(int argc, char** argv) {
  std::optional<int> dumpLevel;

  platform::GameOptionsHook hook;
  hook.addOptions = [&](CLI::App& cli) {
    cli.add_option("--dump-level", dumpLevel, "Print level N (1-130) as the level tables hold it, and exit");
  };
  hook.beforeLaunch = [&](const platform::DesktopOptions& options, engine::Services&) -> std::optional<int> {
    if (dumpLevel) return game::dumpLevel(*dumpLevel, std::cout, std::cerr);
    game::setSeedOverride(options.seed);
    return std::nullopt;
  };

  auto makeApp = [] { return std::make_unique<game::AppDelegate>([] { return fizz::PlaceholderScene::scene(); }); };
  return platform::runDesktop(argc, argv, makeApp, hook);
}
