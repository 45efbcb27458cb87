/*
 * Records backend calls in calls_ and imitates just enough playback state for isMusicPlaying() to
 * answer sensibly. Music is playing, paused or stopped, held in two flags that are never both
 * true. The exists() query is not recorded, and effects are only logged and given an id.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {

bool NullAudioBackend::exists(const std::string& path) const
{
    return checkFiles_ ? AudioBackend::exists(path) : true;
}

bool NullAudioBackend::preloadMusic(const std::string& path)
{
    calls_.push_back({"preloadMusic", path});
    return true;
}

bool NullAudioBackend::playMusic(const std::string& path, bool loop)
{
    calls_.push_back({"playMusic", path, loop});
    music_ = path;
    musicPlaying_ = true;
    musicPaused_ = false;
    return true;
}

void NullAudioBackend::pauseMusic()
{
    calls_.push_back({"pauseMusic", ""});
    // Pausing counts only while music plays, so a later resume cannot start music that was never
    // playing or was stopped.
    if (musicPlaying_) {
        musicPlaying_ = false;
        musicPaused_ = true;
    }
}

void NullAudioBackend::resumeMusic()
{
    calls_.push_back({"resumeMusic", ""});
    if (musicPaused_) {
        musicPlaying_ = true;
        musicPaused_ = false;
    }
}

void NullAudioBackend::stopMusic()
{
    calls_.push_back({"stopMusic", ""});
    // music_ is kept, so currentMusic() still names the last track after a stop.
    musicPlaying_ = false;
    musicPaused_ = false;
}

void NullAudioBackend::setMusicVolume(float volume)
{
    // The false fills the loop field so that the volume lands in its own.
    calls_.push_back({"setMusicVolume", "", false, volume});
}

bool NullAudioBackend::preloadEffect(const std::string& path)
{
    calls_.push_back({"preloadEffect", path});
    return true;
}

unsigned NullAudioBackend::playEffect(const std::string& path, bool loop)
{
    calls_.push_back({"playEffect", path, loop});
    // Ids count up from 1, because 0 means the effect could not play.
    return nextId_++;
}

// The id is not recorded, so the log shows that an effect was stopped but not which.
void NullAudioBackend::stopEffect(unsigned) { calls_.push_back({"stopEffect", ""}); }
void NullAudioBackend::stopAllEffects() { calls_.push_back({"stopAllEffects", ""}); }
void NullAudioBackend::unloadEffect(const std::string& path) { calls_.push_back({"unloadEffect", path}); }
void NullAudioBackend::setEffectsVolume(float volume)
{
    calls_.push_back({"setEffectsVolume", "", false, volume});
}

void NullAudioBackend::shutdown()
{
    calls_.push_back({"shutdown", ""});
    musicPlaying_ = false;
    musicPaused_ = false;
}

// Repeated effects appear once per call, and clear() empties this list too because it is built
// from calls_.
std::vector<std::string> NullAudioBackend::effectsPlayed() const
{
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.op == "playEffect") out.push_back(c.path);
    return out;
}

} // namespace engine
