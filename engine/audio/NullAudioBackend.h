#pragma once
// A backend that plays nothing and records every call in order, so tests can assert
// which effects played. No SDL, no device.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string op;   // "preloadMusic", "playMusic", "pauseMusic", ..., "playEffect", "shutdown"
        std::string path; // empty for calls without a file
        bool loop = false;
        float volume = 0; // for the volume calls
    };

    // checkFiles: answer exists() from the file system instead of always true.
    explicit NullAudioBackend(bool checkFiles = false)
        : checkFiles_(checkFiles)
    {}

    bool exists(const std::string& path) const override;
    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_; }
    void setMusicVolume(float volume) override;
    bool preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    void shutdown() override;

    const std::vector<Call>& calls() const { return calls_; }
    // The paths of every playEffect call, in order.
    std::vector<std::string> effectsPlayed() const;
    const std::string& currentMusic() const { return music_; }
    void clear() { calls_.clear(); }

private:
    bool checkFiles_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    std::string music_;
    unsigned nextId_ = 1;
    std::vector<Call> calls_;
};

} // namespace engine
