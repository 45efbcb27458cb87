#pragma once
// Where a script taps: buttons described for --dump-state by the centre they show on the
// screen, in window points with the origin at the bottom left (the coordinates of --replay).

#include <initializer_list>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Node;
}

namespace game {

// [x, y] of the centre of `node`'s content on the screen.
nlohmann::json centreOnScreen(const engine::Node& node);

// {"name": [x, y], ...} for the menu buttons under `root` whose tag the table names; a
// button that is missing, hidden or disabled is left out, so every entry can be pressed.
nlohmann::json namedButtonsOnScreen(const engine::Node& root,
                                    std::initializer_list<std::pair<int, const char*>> names);

} // namespace game
