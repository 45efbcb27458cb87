// The score side of play: score and target, the combo count, the praise tiers and their
// bonuses, the power gauge that every removed ball charges, and the pool of 30 floating
// score labels (a label is busy for its 0.5 s flight; with all 30 busy a label is skipped).
#pragma once

#include <array>
#include <cstdint>

namespace game {

class ScoreKeeper {
public:
    static constexpr int kScoreCap = 9999999; // per-ball additions stop here
    static constexpr int kLabelCount = 30;

    int score() const { return score_; }
    int targetScore() const { return target_; }
    void setTargetScore(int target) { target_ = target; }
    void setScore(int score) { score_ = score; }

    // A per-ball addition (10 burst, 30 drop, 20 piercing and the like): saturates at
    // the cap, and never lowers a score already above it.
    void addBallPoints(int points);
    // A praise bonus: added past the cap (kept within int32).
    void addBonus(int points);

    // Praise for a group or explosion list of n balls: tier 0 (none) or 1-4, its bonus
    // and its sound.
    static int praiseTier(int n);
    static int praiseBonus(int tier);
    static int praiseSound(int tier);

    int comboCount() const { return combo_; }
    void setComboCount(int combo) { combo_ = combo; }

    // Power gauge. charge() adds n balls and reports the ring and whether it filled.
    struct PowerStep {
        bool changed = false; // false while the glow waits (the gauge does not fill)
        int ringPercent = 0;
        bool filled = false;
    };
    void setPowerNeeded(int needed) { powerNeeded_ = needed; }
    int powerNeeded() const { return powerNeeded_; }
    int powerCount() const { return powerCount_; }
    bool powerGlow() const { return glow_; }
    void hidePowerGlow() { glow_ = false; }
    PowerStep charge(int n);

    // Score label pool: the first label idle at `now`, marked busy until `until`, or -1.
    int takeLabel(int64_t now, int64_t until);

private:
    int score_ = 0;
    int target_ = 0;
    int combo_ = 0;
    int powerCount_ = 0;
    int powerNeeded_ = 180;
    bool glow_ = false;
    std::array<int64_t, kLabelCount> labelBusyUntil_{};
};

} // namespace game
