// What the platform hands to the Application: the engine's services for this run.
// Any pointer may be null where the platform has no such service (e.g. no audio).
#pragma once

namespace engine {

class Director;
class Clock;
class SettingsStore;      // engine/store
class NotificationCenter; // engine/store
class AudioEngine;        // engine/audio
class Resources;          // engine/render: texture, sprite-frame, animation and font caches

struct Services {
    Director* director = nullptr;
    Clock* clock = nullptr;
    SettingsStore* settings = nullptr;
    NotificationCenter* notifications = nullptr;
    AudioEngine* audio = nullptr;
    Resources* resources = nullptr;
};

} // namespace engine
