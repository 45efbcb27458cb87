// The cats hidden in the board's balls. A ball that leaves the board by any rule frees
// the cat of its cell: one copy of the cat flies to the counter in the top bar, another
// falls to the launcher's feet. The count goes up when the flying cat arrives, and on a
// level without a boss the arrival of the last cat wins the level.
#pragma once

#include "engine/base/Vec2.h"
#include "game/play/rules/MatcherExtension.h"

#include <memory>

namespace game {

class PlayRules;

class CatRescue : public MatcherExtension {
public:
    // A flying cat waits this long before it sets off for the counter.
    static constexpr double kFlightDelay = 0.5;
    static constexpr float kLongestFlight = 1.3f;

    // counter: the top bar's cat icon; launcherY: the y of the cat on the launcher, above
    // which the falling cats come to rest.
    CatRescue(bool bossLevel, engine::Vec2 counter, float launcherY);
    std::unique_ptr<PlayExtension> clone() const override { return std::make_unique<CatRescue>(*this); }

    // catHitProcess: the cat of `cell` (if any) is freed at `point`.
    void onBallReleased(Matcher& matcher, int cell, engine::Vec2 point) override;
    // onCatEffectTopMoveEnd: the cat of `slot` has reached the counter.
    void arrive(PlayRules& rules, int slot);

    int total(const PlayRules& rules) const;
    int rescued() const { return rescued_; }
    int inFlight() const { return inFlight_; }
    // True when the cats on their way will complete the rescue and so win the level: a
    // loss that comes meanwhile waits for them.
    bool winPending(const PlayRules& rules) const;
    // setCurrentCatCount: the counter as shown, never below 0.
    void setRescued(int n) { rescued_ = n < 0 ? 0 : n; }

private:
    bool bossLevel_;
    engine::Vec2 counter_;
    float launcherY_;
    int rescued_ = 0;
    int inFlight_ = 0;
};

} // namespace game
