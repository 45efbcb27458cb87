/*
 * Turns a released ball's cat into a timed flight to the counter. onBallReleased counts the cat as
 * in flight and starts a timer; arrive moves it to the rescued count and reports the win on levels
 * without a boss.
 */
#include "game/play/goals/CatRescue.h"

#include "game/play/rules/PlayRules.h"

#include <algorithm>
#include <cmath>

namespace game {

CatRescue::CatRescue(bool bossLevel, engine::Vec2 counter, float launcherY)
    : bossLevel_(bossLevel)
    , counter_(counter)
    , launcherY_(launcherY)
{}

int CatRescue::total(const PlayRules& rules) const { return rules.board().catTotal(); }

void CatRescue::onBallReleased(Matcher& matcher, int cell, engine::Vec2 point)
{
    PlayRules& rules = matcher.rules();
    const int slot = rules.board().takeCat(cell);
    // A negative slot means the ball held no cat.
    if (slot < 0) return;
    const float scaleX = rules.config().fScaleX;
    // At scale 1 a distance of 200 takes 0.5 s; long ways are capped.
    const float flight = std::min(point.distance(counter_) / (400.0f * scaleX), kLongestFlight);
    const float fallY = launcherY_ + static_cast<float>(50 + rules.random().nextInt(50)) * scaleX;
    ++inFlight_;
    rules.emit(PlayEvent::catReleased(slot, cell, point, flight, fallY));
    rules.timers().startOnce(PlayTimers::ticks(kFlightDelay + flight), [slot](PlayRules& r) {
        if (auto* cats = r.extension<CatRescue>()) cats->arrive(r, slot);
    });
}

void CatRescue::arrive(PlayRules& rules, int slot)
{
    inFlight_ = std::max(inFlight_ - 1, 0);
    const int all = total(rules);
    rescued_ = std::min(rescued_ + 1, all);
    rules.emit(PlayEvent::catArrived(slot, rescued_, counter_));
    // On a boss level the cats are a bonus: only the boss or a cleared board wins.
    if (!bossLevel_ && rescued_ >= all) rules.emit(PlayEvent::catsRescued());
}

bool CatRescue::winPending(const PlayRules& rules) const
{
    const int all = total(rules);
    // With 5 cats, 3 rescued and 2 in flight, the win is pending. It stops being so once none is
    // flying.
    return !bossLevel_ && inFlight_ > 0 && rescued_ + inFlight_ >= all;
}

} // namespace game
