#pragma once
// The daily prize wheel without any drawing: what the next spin costs, paying for it, the
// nine prizes and where the wheel stops for each, and granting a prize. The first spin after
// the day's reset is free; each later one that day costs 50 coins more, up to 500, and is
// paid only with strictly more coins than its price.

#include <array>

namespace engine {
class Random48;
}

namespace game {

class GameSettings;

struct SpinRules {
    static constexpr int kSectors = 9;
    static constexpr int kPriceStep = 50;
    static constexpr int kMaxSteps = 10; // the price stays at 500 from the tenth spin on

    // Coins the next spin costs: 50 x min("spinbuyCount", 10); 0 is free.
    static int price(const GameSettings& settings);
    static bool isFree(const GameSettings& settings) { return price(settings) == 0; }

    enum class Payment { Free, Paid, TooFewCoins };
    // Takes the next spin's price ("spinCount" 1 and "spinbuyCount" + 1 below ten), or, with
    // coins not above the price, takes nothing and stores "spinCount" 0. No flush.
    static Payment pay(GameSettings& settings);

    // The prize sector a draw gives: the generator's next value modulo 9.
    static int draw(engine::Random48& random);
    // Degrees the wheel stops at for sector r: the middle of the sector, 20 + 40 r.
    static int stopAngle(int r);
    // The five finishing turns after the whole ones (0.4, 0.3, 0.2, 0.1 and 0 times the
    // stop angle, each step computed in single precision as the wheel's actions take them).
    static std::array<float, 5> finishingSteps(int r);

    // Sector r's prize: 99 coins (0), one of item r (1..7), 199 coins (8).
    static int prizeCoins(int r);
    static int prizeItem(int r);
    // Adds sector r's prize to the store: coins onto the stored count, an item count up by
    // one (saturating at 9999 as every item count does). No flush.
    static void grant(GameSettings& settings, int r);
};

} // namespace game
