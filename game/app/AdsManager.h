#pragma once
// The game's static calls into its host. Each operation names the host method it reaches;
// the host itself is chosen at launch with install() (a null host, skipping every call,
// until then). The host pointer is one of the game's own globals, not the engine's.

#include <string>

namespace game {

class HostBridge;

class AdsManager {
public:
    // Installs the host every later call goes to. The host must outlive its installation;
    // uninstall() (or installing another) before destroying it.
    static void install(HostBridge& host);
    static void uninstall();
    static HostBridge& host();

    static void hideAddMob();
    static void showAddMob();
    static void showFullAddMob();
    static void showAddMobRectangle();
    static void hideAddMobRectangle();
    static void showGiftiz();
    static void hideGiftiz();
    static void showGPlusButton();
    static void hideGPlusButton();
    static void missionComplete();
    static void showLocalNotification();
    static void cancelLocalNotification();
    static void OpenURL(const std::string& url);
    static void onRate();

    // Rewarded videos, on the app's main class: from level play's free-coin offer, and from
    // the map shop's free coins. The host pays for them through the reward entry points.
    static void showUnityAdGameOver();
    static void showUnityAd();
};

} // namespace game
