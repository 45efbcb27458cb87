#pragma once
// Every change of screen replaces the running scene through a fade to black; there is
// no scene stack. The switches the game makes are named below with their fades: all take
// half a second except the two into the loading screen, which are quicker so the loading
// screen itself carries the wait.

#include <memory>

namespace engine {
class Director;
class Scene;
} // namespace engine

namespace game {

inline constexpr float kSceneFade = 0.5f;
inline constexpr float kLoadingFade = 0.15f;

// The switches between screens. Launch is not one: the first scene runs directly.
enum class SceneSwitch {
    SplashToStartMenu,  // the splash's timer ends
    StartMenuToLoading, // Play (next_screen = 1 first)
    LoadingToNext,      // the loading screen's timer ends: where next_screen says
    MapToLoading,       // a level is started (next_screen = 2 first)
    MapToChallenge,     // challenge mode is started
    MapToStartMenu,     // the back key or the map's back button
    PlayBackToMap,      // the back key before play has begun
    PlayDialogToNext,   // home, restart, next level, retry: the map or a new level play
    ChallengeToNext,    // back key, home, restart in challenge play: the map or a new run
};

// The fade of a switch, in seconds.
constexpr float fadeOf(SceneSwitch s)
{
    return (s == SceneSwitch::StartMenuToLoading || s == SceneSwitch::MapToLoading) ? kLoadingFade
                                                                                    : kSceneFade;
}

// Where the loading screen leads when its time is up, by next_screen: 1 the level map,
// 2 level play; any other value makes no switch (the loading screen stays).
enum class LoadingDestination { None, LevelMap, LevelPlay };
constexpr LoadingDestination loadingDestination(int nextScreen)
{
    return nextScreen == 1   ? LoadingDestination::LevelMap
           : nextScreen == 2 ? LoadingDestination::LevelPlay
                             : LoadingDestination::None;
}

// Makes switch `s` to `next`, with its fade. Does nothing when there is no scene to show
// (a factory refused to build it).
void switchScene(engine::Director& director, SceneSwitch s, std::shared_ptr<engine::Scene> next);

// Replaces the running scene with `next` in a fade of `fadeSeconds` (for tools and review
// screens that are not one of the game's switches). Does nothing when `next` is empty.
void switchScene(engine::Director& director, std::shared_ptr<engine::Scene> next,
                 float fadeSeconds = kSceneFade);

} // namespace game
