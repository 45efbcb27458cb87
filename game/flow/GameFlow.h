#pragma once
// The composition of the game's screens: which scene each screen name makes, so the
// menus, the map and level play lead into one another without knowing each other's
// classes. The program installs it once before launch; tests install it to follow the
// whole flow.

#include <string>

namespace engine {
class Director;
}

namespace game {

// Installs the makers of every screen (Screens.h) and level play's way back to the map.
void installGameFlow();
// Removes them again.
void uninstallGameFlow();

// --dump-state: the running screen as one JSON object ("scene" names its class; level play
// writes its full state, the map its scroll position and frontier). {"scene": null} when
// nothing runs.
std::string sceneStateJson(engine::Director& director);
// Writes sceneStateJson to `path`; false (and a line on standard error) when it cannot.
bool writeSceneStateDump(engine::Director& director, const std::string& path);

} // namespace game
