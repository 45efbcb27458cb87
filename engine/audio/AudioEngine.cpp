/*
 * Turns sound names into file paths and forwards playback requests to the backend. Requests that
 * load or play go through resolveOrLog, which yields an empty path for a missing sound or after
 * end(), and an empty path means the backend is not called. The ended_ flag guards the other
 * playback calls too, so nothing is played or stopped on a backend that has been shut down.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/Log.h"

namespace engine {

bool AudioBackend::exists(const std::string& path) const
{
    // With an error_code the check reports failure as false instead of throwing; a directory is
    // also false.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend, std::string resourceRoot)
    : backend_(std::move(backend))
    , root_(std::move(resourceRoot))
{}

AudioEngine::~AudioEngine() { end(); }

std::string AudioEngine::resolve(const std::string& name) const
{
    if (name.empty()) return {};
    std::filesystem::path p(name);
    if (p.is_relative() && !root_.empty()) p = std::filesystem::path(root_) / p;
    std::string full = p.string();
    if (backend_->exists(full)) return full;
    // The named file has been tried first, so an existing .mp3 wins over its .ogg. The match is
    // case-sensitive, and the length test excludes a path that is nothing but the extension.
    if (full.size() > 4 && full.compare(full.size() - 4, 4, ".mp3") == 0) {
        std::string ogg = full.substr(0, full.size() - 4) + ".ogg";
        if (backend_->exists(ogg)) return ogg;
    }
    return {};
}

std::string AudioEngine::resolveOrLog(const std::string& name)
{
    if (ended_) return {};
    std::string path = resolve(name);
    // insert().second is true only when the name was not in the set yet, which limits the log to
    // one line per name.
    if (path.empty() && loggedMissing_.insert(name).second)
        log("AudioEngine: missing sound %s", name.c_str());
    return path;
}

void AudioEngine::preloadBackgroundMusic(const std::string& name)
{
    if (auto p = resolveOrLog(name); !p.empty()) backend_->preloadMusic(p);
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop)
{
    if (auto p = resolveOrLog(name); !p.empty()) backend_->playMusic(p, loop);
}

void AudioEngine::pauseBackgroundMusic()
{
    if (!ended_) backend_->pauseMusic();
}
void AudioEngine::resumeBackgroundMusic()
{
    if (!ended_) backend_->resumeMusic();
}
void AudioEngine::stopBackgroundMusic()
{
    if (!ended_) backend_->stopMusic();
}
bool AudioEngine::isBackgroundMusicPlaying() const { return !ended_ && backend_->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    // Stored even after end(), so the getter returns the clamped value: 1.5 reads back as 1.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!ended_) backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::preloadEffect(const std::string& name)
{
    if (auto p = resolveOrLog(name); !p.empty()) backend_->preloadEffect(p);
}

unsigned AudioEngine::playEffect(const std::string& name, bool loop)
{
    if (auto p = resolveOrLog(name); !p.empty()) return backend_->playEffect(p, loop);
    return 0;
}

void AudioEngine::stopEffect(unsigned id)
{
    // Id 0 is what playEffect returns for a sound that did not play, so there is nothing to stop.
    if (!ended_ && id) backend_->stopEffect(id);
}
void AudioEngine::stopAllEffects()
{
    if (!ended_) backend_->stopAllEffects();
}

void AudioEngine::unloadEffect(const std::string& name)
{
    if (ended_) return;
    // Uses plain resolve, so unloading a missing sound neither logs it nor uses up its one log
    // line.
    if (auto p = resolve(name); !p.empty()) backend_->unloadEffect(p);
}

void AudioEngine::setEffectsVolume(float volume)
{
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!ended_) backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::end()
{
    if (ended_) return;
    // Set before shutdown so that a second end(), such as the destructor's after an explicit call,
    // returns early.
    ended_ = true;
    backend_->shutdown();
}

} // namespace engine
