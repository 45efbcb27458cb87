/*
 * Keeps the running totals of play as plain state: it emits no events and starts no timers, so
 * callers must act on the values returned here.
 */
#include "game/play/rules/ScoreKeeper.h"

#include <algorithm>
#include <limits>

namespace game {

void ScoreKeeper::addBallPoints(int points)
{
    // Bonuses can carry the score past the cap; without this return the clamp below would pull
    // such a score back down to 9999999.
    if (score_ >= kScoreCap) return;
    const int64_t sum = static_cast<int64_t>(score_) + points;
    score_ = static_cast<int>(std::clamp<int64_t>(sum, 0, kScoreCap));
}

void ScoreKeeper::addBonus(int points)
{
    const int64_t sum = static_cast<int64_t>(score_) + points;
    score_ = static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

int ScoreKeeper::praiseTier(int n)
{
    if (n >= 16) return 4;
    if (n >= 11) return 3;
    if (n >= 6) return 2;
    if (n >= 4) return 1;
    return 0;
}

int ScoreKeeper::praiseBonus(int tier)
{
    static constexpr int kBonus[5] = {0, 50, 100, 200, 500};
    return tier >= 0 && tier <= 4 ? kBonus[tier] : 0;
}

int ScoreKeeper::praiseSound(int tier)
{
    static constexpr int kSound[5] = {0, 8, 9, 1, 2};
    return tier >= 0 && tier <= 4 ? kSound[tier] : 0;
}

ScoreKeeper::PowerStep ScoreKeeper::charge(int n)
{
    PowerStep step;
    if (glow_) {
        // Full and waiting for the cat item to be used: the balls do not count.
        powerCount_ = 0;
        return step;
    }
    powerCount_ += n;
    step.changed = true;
    step.ringPercent = powerNeeded_ > 0 ? powerCount_ * 100 / powerNeeded_ : 0;
    // What exceeds the need is dropped, not carried over: with 180 needed, a count of 178 plus 5
    // balls reports filled and leaves 0, not 3.
    if (powerNeeded_ > 0 && powerCount_ >= powerNeeded_) {
        glow_ = true;
        powerCount_ = 0;
        step.ringPercent = 0;
        step.filled = true;
    }
    return step;
}

int ScoreKeeper::takeLabel(int64_t now, int64_t until)
{
    for (int i = 0; i < kLabelCount; ++i) {
        // A label whose end time equals `now` is already free, and the lowest free index wins.
        if (labelBusyUntil_[i] <= now) {
            labelBusyUntil_[i] = until;
            return i;
        }
    }
    return -1;
}

} // namespace game
