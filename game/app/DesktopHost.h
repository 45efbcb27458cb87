#pragma once
// The host on the desktop, where no Java part exists: it logs every call by name, opens links
// through an injected URL opener, and stands in for the rewarded videos with a short simulated
// one that runs on game time (tick) and then pays through the same code as the Android entry
// points, on the game thread.

#include <functional>
#include <string>

#include "game/app/CoinReward.h"
#include "game/app/HostBridge.h"

namespace engine {
class NotificationCenter;
class SettingsStore;
} // namespace engine

namespace game {

class DesktopHost final : public HostBridge {
public:
    // Opens a link with the desktop's handler; returns whether it was handed over.
    using UrlOpener = std::function<bool(const std::string& url)>;

    // What a simulated video pays, and how long it plays, in seconds of game time.
    static constexpr int kVideoCoins = 50;
    static constexpr double kVideoSeconds = 3.0;

    // Video start and end, for an overlay to follow (started: true at the start, false when
    // it has paid).
    using VideoListener = std::function<void(bool started, RewardEntry entry)>;

    DesktopHost(engine::SettingsStore& store, engine::NotificationCenter& notifications, UrlOpener openUrl);

    void call(Target target, const std::string& method) override;
    void call(Target target, const std::string& method, const std::string& text) override;

    // Advances a playing video by dt seconds of game time; call once per frame step on the
    // game thread. The video pays from inside the tick that ends it.
    void tick(double dt);

    bool videoPlaying() const { return videoPlaying_; }
    double videoRemaining() const { return videoPlaying_ ? kVideoSeconds - videoElapsed_ : 0.0; }
    void setVideoListener(VideoListener listener) { videoListener_ = std::move(listener); }

private:
    void startVideo(RewardEntry entry);

    engine::SettingsStore& store_;
    engine::NotificationCenter& notifications_;
    UrlOpener openUrl_;
    VideoListener videoListener_;
    bool videoPlaying_ = false;
    double videoElapsed_ = 0.0;
    RewardEntry videoEntry_ = RewardEntry::Map;
};

} // namespace game
