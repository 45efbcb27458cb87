#pragma once
// The narrow interface the AudioEngine plays through: SDL_mixer on the desktop
// (platform/sdl), a recording null backend for tests and headless runs.
// Paths reaching a backend are already resolved (see AudioEngine.h).
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Whether a file can be opened at all. The null backend answers true by default so
    // tests see every request; the real one checks the file system.
    virtual bool exists(const std::string& path) const;

    virtual bool preloadMusic(const std::string& path) = 0;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0; // 0..1

    virtual bool preloadEffect(const std::string& path) = 0;
    // Returns an id for the playing effect (0 when it could not play).
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0; // 0..1

    // Releases every sound and the device; the backend is unusable afterwards.
    virtual void shutdown() = 0;
};

} // namespace engine
