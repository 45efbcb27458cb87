#pragma once
// The game's screens by name, each made by a function the program installs at launch.
// Scenes lead to one another through this table rather than by including each other
// (the start menu leads to the map, which leads back to the start menu), so the menus,
// the map and play stay separate libraries; game/flow fills the table.

#include <functional>
#include <memory>

namespace engine {
class Scene;
}

namespace game {

enum class Screen { Splash, StartMenu, Loading, LevelMap, LevelPlay, Challenge, kCount };

using ScreenMaker = std::function<std::shared_ptr<engine::Scene>()>;

// Installs (or with an empty function removes) the maker of `screen`.
void setScreenMaker(Screen screen, ScreenMaker maker);
// A new scene of `screen`, or nullptr when no maker is installed.
std::shared_ptr<engine::Scene> makeScreen(Screen screen);
// Removes every maker (tests run many launches).
void clearScreenMakers();

} // namespace game
