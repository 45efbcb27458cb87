#pragma once
// Where the play dialogs lead: the level map (the first screen while the program has no
// map), or a new level-play scene of the stored level, each with the dialogs' half-second
// fade. `from` is any node on the running scene.

namespace engine {
class Node;
}

namespace game {

void leavePlayForMap(engine::Node& from);
void restartLevelPlay(engine::Node& from);

} // namespace game
