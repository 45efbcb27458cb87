/*
 * Plays music and effects through SDL_mixer, loading a file on its first use and keeping it by
 * path for later plays. The constructor opens the audio device, or failing that the dummy driver,
 * and the result in open_ guards the mixer calls that follow. Preload and play methods share
 * music() and chunk(), so a preload leaves the file where a play finds it.
 */
#include "platform/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace platform {

namespace {
// Leaves the audio subsystem closed on failure, so a second call starts it anew and picks up a
// driver hint set in between.
bool openMixer()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}
} // namespace

SdlAudioBackend::SdlAudioBackend()
{
    Mix_Init(MIX_INIT_OGG);
    open_ = openMixer();
    if (!open_) {
        engine::log("SdlAudioBackend: no audio device (%s), using the dummy driver", Mix_GetError());
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        open_ = openMixer();
    }
    if (open_) {
        const char* d = SDL_GetCurrentAudioDriver();
        driver_ = d ? d : "";
        Mix_AllocateChannels(16);
    } else {
        engine::log("SdlAudioBackend: audio disabled: %s", Mix_GetError());
    }
}

SdlAudioBackend::~SdlAudioBackend() { shutdown(); }

Mix_Music* SdlAudioBackend::music(const std::string& path)
{
    if (!open_) return nullptr;
    if (auto it = music_.find(path); it != music_.end()) return it->second;
    // A file that fails is remembered as failed: logged once, not read again at every play.
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) engine::log("SdlAudioBackend: cannot load %s: %s", path.c_str(), Mix_GetError());
    music_[path] = m;
    return m;
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& path)
{
    if (!open_) return nullptr;
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) engine::log("SdlAudioBackend: cannot load %s: %s", path.c_str(), Mix_GetError());
    chunks_[path] = c;
    return c;
}

bool SdlAudioBackend::preloadMusic(const std::string& path) { return music(path) != nullptr; }

bool SdlAudioBackend::playMusic(const std::string& path, bool loop)
{
    Mix_Music* m = music(path);
    // Mix_PlayMusic counts plays (1 is once) where Mix_PlayChannel counts repeats (0 is once); -1
    // loops without end in both.
    return m && Mix_PlayMusic(m, loop ? -1 : 1) == 0;
}

void SdlAudioBackend::pauseMusic()
{
    if (open_) Mix_PauseMusic();
}
void SdlAudioBackend::resumeMusic()
{
    if (open_) Mix_ResumeMusic();
}
void SdlAudioBackend::stopMusic()
{
    if (open_) Mix_HaltMusic();
}
// Mix_PlayingMusic stays true for paused music, hence the second test.
bool SdlAudioBackend::isMusicPlaying() const { return open_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlAudioBackend::setMusicVolume(float v)
{
    if (open_) Mix_VolumeMusic(int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlAudioBackend::preloadEffect(const std::string& path) { return chunk(path) != nullptr; }

// The id is the channel plus one, so that 0 can mean failure: channel 3 gives id 4. It names the
// channel, not the sound, and passes to the next effect played there.
unsigned SdlAudioBackend::playEffect(const std::string& path, bool loop)
{
    Mix_Chunk* c = chunk(path);
    if (!c) return 0;
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) return 0;
    Mix_Volume(ch, effectsVolume_);
    return unsigned(ch) + 1;
}

void SdlAudioBackend::stopEffect(unsigned id)
{
    // Without the test on id, 0 would become channel -1, which halts every channel.
    if (open_ && id) Mix_HaltChannel(int(id) - 1);
}
void SdlAudioBackend::stopAllEffects()
{
    if (open_) Mix_HaltChannel(-1);
}

void SdlAudioBackend::unloadEffect(const std::string& path)
{
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    // A chunk still playing must stop before it is freed.
    for (int ch = 0; it->second && ch < Mix_AllocateChannels(-1); ++ch)
        if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
    Mix_FreeChunk(it->second);
    // A path whose load failed has a null chunk here; erasing its entry lets the next play try the
    // file again.
    chunks_.erase(it);
}

void SdlAudioBackend::setEffectsVolume(float v)
{
    // Kept for effects yet to start, as playEffect sets it on their channel; 0.5 becomes 64 of
    // 128.
    effectsVolume_ = int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (open_) Mix_Volume(-1, effectsVolume_);
}

void SdlAudioBackend::shutdown()
{
    // A second call, such as the destructor's after an explicit shutdown, ends here.
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [p, c] : chunks_) Mix_FreeChunk(c);
    for (auto& [p, m] : music_) Mix_FreeMusic(m);
    chunks_.clear();
    music_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

} // namespace platform
