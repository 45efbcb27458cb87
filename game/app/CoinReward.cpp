/*
 * Adds a video reward to the stored coins, then notifies the scene that belongs to the entry
 * point.
 */
#include "game/app/CoinReward.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/store/NotificationCenter.h"
#include "engine/store/SettingsStore.h"
#include "game/app/SettingsKeys.h"

namespace game {

void payRewardCoins(engine::SettingsStore& store, engine::NotificationCenter& notifications,
                    RewardEntry entry, int coins)
{
    const bool map = entry == RewardEntry::Map;
    engine::log(map ? "rewardCoins : coins : %d" : "rewardCoinsGameOver : coins : %d", coins);

    // The cap can lower a balance: with 1200000 stored and 50 paid, the new total is 999999 + 50 =
    // 1000049.
    const int stored = std::min(store.getIntegerForKey(keys::coin.name, keys::coin.def), keys::kMaxCoins);
    // The host decides the amount; keep a huge one from overflowing the int.
    const std::int64_t sum = std::int64_t{stored} + coins;
    const int total = static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
    store.setIntegerForKey(keys::coin.name, total);

    // Posted after the write, so an observer that reads the coins again gets the new total even
    // before a flush.
    notifications.postNotification(map ? kNotifyObserve : kNotifyObserveCoins);
}

} // namespace game
