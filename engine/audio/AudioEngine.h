#pragma once
// Background music and sound effects over an AudioBackend.
//
// Lookup rule: names are relative to the resource root (absolute paths are kept).
// Our sounds are baked as Ogg Vorbis while the game names ".mp3" files, so when the
// named file does not exist and its name ends in ".mp3", the same path ending in
// ".ogg" is used instead. A sound that is still missing plays silence; it is logged
// once per name ("AudioEngine: missing sound <name>").
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioEngine {
public:
    AudioEngine(std::unique_ptr<AudioBackend> backend, std::string resourceRoot);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    void preloadBackgroundMusic(const std::string& name);
    void playBackgroundMusic(const std::string& name, bool loop = true);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    float backgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume); // clamped to 0..1

    void preloadEffect(const std::string& name);
    unsigned playEffect(const std::string& name, bool loop = false); // 0 when silent
    void stopEffect(unsigned id);
    void stopAllEffects();
    void unloadEffect(const std::string& name);
    float effectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume); // clamped to 0..1

    // Releases every sound; later calls are ignored. Also done by the destructor.
    void end();

    // The path a name resolves to (the lookup rule above); empty when missing.
    std::string resolve(const std::string& name) const;
    AudioBackend& backend() { return *backend_; }
    const std::string& resourceRoot() const { return root_; }

private:
    std::string resolveOrLog(const std::string& name);

    std::unique_ptr<AudioBackend> backend_;
    std::string root_;
    std::set<std::string> loggedMissing_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool ended_ = false;
};

} // namespace engine
