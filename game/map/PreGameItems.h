#pragma once
// The seven items bought in the start dialog for the coming game: their prices, the level
// each opens at, and the settings writes of choosing one and giving it back. Items are paid
// at once and stay in stock whatever happens next; giving one back in the same dialog
// refunds it and undoes the daily-mission step the purchase made.

#include <array>

namespace game {

class GameSettings;

struct PreGameItems {
    static constexpr int kCount = 7;
    static constexpr std::array<int, kCount> kPrice = {109, 109, 119, 119, 119, 129, 139};
    // Item n opens once "complete_level" reaches kOpenLevel[n - 1] - 1.
    static constexpr std::array<int, kCount> kOpenLevel = {1, 3, 6, 10, 15, 21, 28};

    static int price(int item) { return item >= 1 && item <= kCount ? kPrice[std::size_t(item - 1)] : 0; }
    static bool isOpen(int item, int completedLevels)
    {
        return item >= 1 && item <= kCount && completedLevels >= kOpenLevel[std::size_t(item - 1)] - 1;
    }
    // The daily mission a purchase of item n advances (n - 1), or -1 for item 1.
    static int mission(int item) { return item >= 2 && item <= kCount ? item - 1 : -1; }

    enum class Choice { Bought, TooFewCoins };
    // The item's daily mission as it was before a purchase, to give the purchase back.
    struct MissionBefore {
        int remaining = -1; // -1: nothing to restore
        int state = 0;
    };
    // Buys one of item n: coins down by its price, the count up, the mission advanced.
    // With too few coins nothing is written. `before` receives the mission as it was.
    static Choice choose(GameSettings& settings, int item, MissionBefore* before = nullptr);
    // Gives it back: the coins refunded, the count down, the mission step undone. With the
    // mission as it was before the purchase, that is restored exactly (a mission the
    // purchase completed is under way again, one done before stays done); without it, the
    // step is counted back up.
    static void giveBack(GameSettings& settings, int item, const MissionBefore& before);
    static void giveBack(GameSettings& settings, int item) { giveBack(settings, item, MissionBefore{}); }
};

} // namespace game
