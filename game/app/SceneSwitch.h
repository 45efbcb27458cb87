#pragma once
// Every change of screen replaces the running scene through a fade to black; there is
// no scene stack. Two switches, those into the loading screen, are quicker.

#include <memory>

namespace engine {
class Director;
class Scene;
}  // namespace engine

namespace game {

inline constexpr float kSceneFade = 0.5f;
inline constexpr float kLoadingFade = 0.15f;

// Replaces the running scene with `next` in a fade of `fadeSeconds`. Does nothing when
// there is no scene to show (a factory refused to build it).
void switchScene(engine::Director& director, std::shared_ptr<engine::Scene> next, float fadeSeconds = kSceneFade);

}  // namespace game
