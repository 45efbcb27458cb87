// The matcher's hooks: what happens around a group search, a burst and a drop (lightning,
// hex conversion, cat release, the boss spread).
#pragma once

#include "engine/base/Vec2.h"
#include "game/play/rules/PlayExtension.h"

namespace game {

class Matcher;

class MatcherExtension : public virtual PlayExtension {
public:
    MatcherExtension* asMatcherExtension() final { return this; }
    // A ball has settled in `cell`, before its group search (lightning and broken tests).
    virtual void beforeGroupSearch(Matcher&, int /*cell*/) {}
    // A ball leaves the board, by any rule (cat release).
    virtual void onBallReleased(Matcher&, int /*cell*/, engine::Vec2 /*point*/) {}
    // A group ball bursts, before its display code is cleared (hex conversion).
    virtual void onBallBursting(Matcher&, int /*cell*/) {}
    // The loose-ball check found row 0 holding a ball (the boss spread, once per shot).
    virtual void onLooseBallCheck(Matcher&) {}
    // True when a removal must leave the cell's node alone (boss spread in flight).
    virtual bool keepsNode(const Matcher&, int /*cell*/) const { return false; }
};

} // namespace game
