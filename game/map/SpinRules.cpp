/*
 * Works out the wheel's price, odds and prizes as plain functions over the stored settings. pay
 * moves the count that price reads, and draw gives the sector number that stopAngle,
 * finishingSteps and grant take.
 */
#include "game/map/SpinRules.h"

#include <algorithm>
#include <climits>

#include "engine/base/Random48.h"
#include "game/app/GameSettings.h"

namespace game {

namespace {

int priceSteps(const GameSettings& settings)
{
    // Counts outside 0 to 10 are pulled in, so a negative stored count means a free spin.
    return std::clamp(settings.spinbuyCount(), 0, SpinRules::kMaxSteps);
}

} // namespace

int SpinRules::price(const GameSettings& settings) { return kPriceStep * priceSteps(settings); }

SpinRules::Payment SpinRules::pay(GameSettings& settings)
{
    const int b = priceSteps(settings);
    if (b == 0) {
        settings.setSpinCount(1);
        settings.setSpinbuyCount(1);
        return Payment::Free;
    }
    const int coins = settings.coin();
    // With b at 3, 150 coins are refused and 151 leave 1.
    if (coins <= kPriceStep * b) {
        settings.setSpinCount(0);
        return Payment::TooFewCoins;
    }
    settings.setCoin(coins - kPriceStep * b);
    if (b < kMaxSteps) settings.setSpinbuyCount(b + 1);
    settings.setSpinCount(1);
    return Payment::Paid;
}

int SpinRules::draw(engine::Random48& random) { return random.nextInt(kSectors); }

int SpinRules::stopAngle(int r) { return int((float(r) + 0.5f) * 40.0f); }

std::array<float, 5> SpinRules::finishingSteps(int r)
{
    const int a = stopAngle(r);
    const float s = float(a) / 10.0f;
    std::array<float, 5> steps{};
    // Sector 2 stops at 100 degrees: f starts at 40 and drops by 10, giving 40, 30, 20, 10 and 0.
    float f = 2.0f * float(a) / 5.0f;
    for (float& step : steps) {
        step = f;
        f = float(f - s);
    }
    return steps;
}

int SpinRules::prizeCoins(int r)
{
    if (r == 0) return 99;
    if (r == kSectors - 1) return 199;
    return 0;
}

int SpinRules::prizeItem(int r) { return r >= 1 && r <= 7 ? r : 0; }

void SpinRules::grant(GameSettings& settings, int r)
{
    if (const int item = prizeItem(r)) {
        settings.setItemCount(item, settings.itemCount(item) + 1);
    } else if (const int coins = prizeCoins(r)) {
        // Added in 64 bits, so a count near INT_MAX stops there and does not overflow.
        settings.setCoin(int(std::min<long long>(static_cast<long long>(settings.coin()) + coins, INT_MAX)));
    }
}

} // namespace game
