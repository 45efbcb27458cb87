// The shooter's hooks: who may fire, and a board tool that takes the touches (items).
#pragma once

#include "engine/base/Vec2.h"
#include "game/play/rules/PlayExtension.h"

namespace game {

class Shooter;

enum class TouchPhase { Began, Moved, Ended };

class ShooterExtension : public virtual PlayExtension {
public:
    ShooterExtension* asShooterExtension() final { return this; }
    // A shot was fired (boss shot counting).
    virtual void onShotFired(Shooter&) {}
    // A board tool (hammer, brush, colour removal) was used on a ball: it counts as a shot
    // for the boss, though no ball flies.
    virtual void onToolUsed(Shooter&) {}
    // False blocks firing (a descent in progress).
    virtual bool allowsFiring(const Shooter&) const { return true; }
    // True while a board tool is selected: the touches above the shooter area go to
    // onTouch instead of aiming.
    virtual bool ownsTouches(const Shooter&) const { return false; }
    virtual void onTouch(Shooter&, TouchPhase, engine::Vec2 /*point*/) {}
};

} // namespace game
