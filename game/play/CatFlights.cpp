/*
 * Shows each rescued cat as two sprites: a flying one tracked in flying_ and a falling one found
 * by its tag on the layer. release starts both, and arrive ends the flying one with a flash.
 * Nothing here calls arrive when the flight is over, so the caller has to time it, 0.5 s plus
 * flightSeconds after release. The falling cat stays until the same slot is released again.
 */
#include "game/play/CatFlights.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "game/app/CommonUtiles.h"
#include "game/app/Globals.h"

namespace game {

void CatFlights::release(int slot, engine::Vec2 at, engine::Vec2 counter, float flightSeconds, float fallY)
{
    if (slot < 0 || slot >= kSlots) return;
    // A slot holds one flying cat, so an earlier one still on its way is taken off the layer
    // first.
    if (flying_[slot]) flying_[slot]->removeFromParent();
    auto cat = CommonUtiles::newSpriteFrame("cat_small.png", at.x, at.y, &layer_, 6, true, 1.0f);
    cat->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                            engine::MoveTo::create(flightSeconds, counter)));
    flying_[slot] = cat;

    layer_.removeChildByTag(kFallingTagBase + slot);
    auto fall = CommonUtiles::newSpriteFrame("cat_falldown.png", at.x, at.y, &layer_, 0, true, 1.0f);
    fall->setTag(kFallingTagBase + slot);
    fall->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateTo::create(0.6f, -10.0f), engine::RotateTo::create(0.6f, 10.0f))));
    // The fall has a constant speed: from y 500 to 100 with fScaleX 1 it takes 4 s.
    const float seconds = std::fabs(at.y - fallY) / (100.0f * fScaleX);
    // The callback is owned by an action of this very sprite; a strong pointer in it would make
    // the sprite keep itself alive.
    std::weak_ptr<engine::Sprite> weak = fall;
    fall->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, {at.x, fallY}),
                                             engine::CallFunc::create([weak] {
                                                 // The rocking would otherwise go on forever after
                                                 // the landing.
                                                 if (auto f = weak.lock()) f->stopAllActions();
                                             })));
}

void CatFlights::arrive(int slot)
{
    if (slot < 0 || slot >= kSlots || !flying_[slot]) return;
    // The flash appears where the cat is now, so an early call shows it short of the counter.
    const engine::Vec2 at = flying_[slot]->position();
    auto flash = CommonUtiles::newSpriteFrame("effect_8.png", at.x, at.y, &effects_, 0, true, 1.0f);
    flash->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeOut::create(0.5f), engine::ScaleBy::create(0.5f, 3.0f)),
        engine::RemoveSelf::create()));
    flying_[slot]->removeFromParent();
    flying_[slot].reset();
}

engine::Sprite* CatFlights::flying(int slot) const
{
    return slot >= 0 && slot < kSlots ? flying_[slot].get() : nullptr;
}

engine::Node* CatFlights::falling(int slot) const { return layer_.getChildByTag(kFallingTagBase + slot); }

} // namespace game
