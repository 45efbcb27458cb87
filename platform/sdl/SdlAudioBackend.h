#pragma once
// AudioBackend over SDL_mixer. When no audio device opens (as on CI machines) it
// falls back to SDL's "dummy" driver, so the game runs the same without sound.
#include <SDL_mixer.h>

#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace platform {

class SdlAudioBackend : public engine::AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;

    bool isOpen() const { return open_; }
    const std::string& driver() const { return driver_; }

    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    bool preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    void shutdown() override;

private:
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);

    bool open_ = false;
    std::string driver_;
    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> chunks_;
    int effectsVolume_ = MIX_MAX_VOLUME;
};

} // namespace platform
