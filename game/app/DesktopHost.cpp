#include "game/app/DesktopHost.h"

#include "engine/base/Log.h"

namespace game {

namespace {

const char* targetName(HostBridge::Target target)
{
    return target == HostBridge::Target::App ? "app" : "helper";
}

} // namespace

DesktopHost::DesktopHost(engine::SettingsStore& store, engine::NotificationCenter& notifications,
                         UrlOpener openUrl)
    : store_(store)
    , notifications_(notifications)
    , openUrl_(std::move(openUrl))
{}

void DesktopHost::call(Target target, const std::string& method)
{
    engine::log("host %s: %s", targetName(target), method.c_str());
    if (target != Target::App) return;
    if (method == "showUnityAd") {
        startVideo(RewardEntry::Map);
    } else if (method == "showUnityAdGameOver") {
        startVideo(RewardEntry::GameOver);
    }
}

void DesktopHost::call(Target target, const std::string& method, const std::string& text)
{
    engine::log("host %s: %s(\"%s\")", targetName(target), method.c_str(), text.c_str());
    if (target == Target::Helper && method == "OpenURL" && openUrl_) {
        if (!openUrl_(text)) engine::log("host: could not open %s", text.c_str());
    }
}

void DesktopHost::startVideo(RewardEntry entry)
{
    // One video at a time, as on a phone: a second request while one plays is ignored.
    if (videoPlaying_) {
        engine::log("host: a video is already playing");
        return;
    }
    videoPlaying_ = true;
    videoElapsed_ = 0.0;
    videoEntry_ = entry;
    if (videoListener_) videoListener_(true, entry);
}

void DesktopHost::tick(double dt)
{
    if (!videoPlaying_) return;
    videoElapsed_ += dt;
    // Frame steps of 1/60 s do not sum exactly to the duration; allow for the rounding.
    if (videoElapsed_ + 1e-9 < kVideoSeconds) return;
    videoPlaying_ = false;
    const RewardEntry entry = videoEntry_;
    payRewardCoins(store_, notifications_, entry, kVideoCoins);
    if (videoListener_) videoListener_(false, entry);
}

} // namespace game
