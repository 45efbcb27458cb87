#pragma once
// The game's own services, installed once at launch and reached by the code the host calls
// into (the reward entry points), which has no scene to ask. The engine keeps no globals;
// this is the game's one place for them. Pointers are not owned; null until installed.

namespace engine {
class AudioEngine;
class Clock;
class Director;
class NotificationCenter;
class Resources;
class SettingsStore;
} // namespace engine

namespace game {

struct GameContext {
    engine::SettingsStore* settings = nullptr;
    engine::NotificationCenter* notifications = nullptr;
    // The rest of the engine's services, for the shared helpers (sprites, sounds).
    engine::Director* director = nullptr;
    engine::AudioEngine* audio = nullptr;
    engine::Resources* resources = nullptr;
    engine::Clock* clock = nullptr;
};

GameContext& gameContext();

} // namespace game
