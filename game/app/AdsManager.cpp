/*
 * Forwards the game's static calls to a host, naming the host method in a string. Every call goes
 * through one file-wide pointer, which install() and uninstall() switch. Before the first
 * install() it rests on a null host object, so callers need no check of their own.
 */
#include "game/app/AdsManager.h"

#include "game/app/HostBridge.h"

namespace game {

namespace {

NullHostBridge gNullHost;
HostBridge* gHost = &gNullHost;

void helper(const char* method) { gHost->call(HostBridge::Target::Helper, method); }

} // namespace

void AdsManager::install(HostBridge& host) { gHost = &host; }
// Returns to the null host rather than to a null pointer, because helper(), host() and the direct
// calls dereference gHost unchecked.
void AdsManager::uninstall() { gHost = &gNullHost; }
HostBridge& AdsManager::host() { return *gHost; }

void AdsManager::hideAddMob() { helper("hideAddMobView"); }
void AdsManager::showAddMob() { helper("showAddMobView"); }
void AdsManager::showFullAddMob() { helper("showFullAddMobView"); }
void AdsManager::showAddMobRectangle() { helper("showAddMobRectangleView"); }
void AdsManager::hideAddMobRectangle() { helper("hideAddMobRectangleView"); }
void AdsManager::showGiftiz() { helper("showGiftiz"); }
void AdsManager::hideGiftiz() { helper("hideGiftiz"); }
void AdsManager::showGPlusButton() { helper("showPlusOneButton"); }
void AdsManager::hideGPlusButton() { helper("hidePlusOneButton"); }
void AdsManager::missionComplete() { helper("missionComplete"); }
void AdsManager::showLocalNotification() { helper("showLocalNotification"); }
void AdsManager::cancelLocalNotification() { helper("cancelLocalNotification"); }
// Calls the host directly because helper() has no parameter to carry the url.
void AdsManager::OpenURL(const std::string& url) { gHost->call(HostBridge::Target::Helper, "OpenURL", url); }
void AdsManager::onRate() { helper("onRate"); }

void AdsManager::showUnityAdGameOver() { gHost->call(HostBridge::Target::App, "showUnityAdGameOver"); }
void AdsManager::showUnityAd() { gHost->call(HostBridge::Target::App, "showUnityAd"); }

} // namespace game
