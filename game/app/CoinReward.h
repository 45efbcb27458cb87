#pragma once
// What the host's two reward entry points do when a rewarded video pays: add the coins to
// "coin" and tell the scene that shows them. Shared by the JNI entry points and the desktop
// host, so both pay the same way.

namespace engine {
class NotificationCenter;
class SettingsStore;
} // namespace engine

namespace game {

// Posted after coins were added: the map observes the first, level play the second.
inline constexpr const char* kNotifyObserve = "NOTIFIACTION_OBSERVE";
inline constexpr const char* kNotifyObserveCoins = "NOTIFIACTION_OBSERVE_COINS";

// Which entry point pays: rewardCoins (the map's video) or rewardCoinsGameOver (level play's).
enum class RewardEntry { Map, GameOver };

// Logs the entry, reads "coin" (default 200), takes at most 999999 of it, adds `coins`, writes
// "coin" (no flush) and posts the entry's notification. The cap comes before the addition,
// so the stored value can exceed 999999 by up to `coins`; the sum saturates at INT_MAX.
void payRewardCoins(engine::SettingsStore& store, engine::NotificationCenter& notifications,
                    RewardEntry entry, int coins);

} // namespace game
