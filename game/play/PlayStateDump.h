#pragma once
// --dump-state: one JSON object describing the play scene that is running when the
// program ends (its class, level, score, shots, both boards, ...), for scripted games.
#include <string>

namespace engine {
class Director;
}

namespace game {

class GameScene;

// The level-play layer of the running scene, or nullptr.
GameScene* runningGameScene(engine::Director& director);
// The JSON text of the running scene's state: a GameScene's full state, otherwise
// {"scene": null}.
std::string playStateJson(engine::Director& director);
// Writes playStateJson to `path`; false (and a line on standard error) when it cannot.
bool writePlayStateDump(engine::Director& director, const std::string& path);

} // namespace game
