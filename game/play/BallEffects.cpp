/*
 * Plays short one-shot effects by putting a sprite in the scene and handing it an action sequence
 * that ends in RemoveSelf, so no effect is tracked here after it starts. Bursts and one kind of
 * ring go into the batch node, while the other ring and the cached animations go onto the layer.
 * The animation effects look their frames up by name and show nothing when the name isn't found.
 */
#include "game/play/BallEffects.h"

#include "engine/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "game/app/CommonUtiles.h"
#include "game/app/Globals.h"
#include "game/play/rules/Aiming.h"

namespace game {

namespace {

float widthScale() { return fScaleX * fScaleRetina; }

} // namespace

void BallEffects::showBallEffect1(engine::Vec2 p)
{
    auto sprite = CommonUtiles::newSpriteFrame("effect_6.png", p.x, p.y, &batch_, 0, true, 0.3f);
    // ScaleBy multiplies the scale the sprite already has, so the burst ends at 2.7 times its
    // starting size.
    sprite->runAction(
        engine::Sequence::create(engine::ScaleBy::create(0.2f, 2.7f), engine::RemoveSelf::create()));
}

void BallEffects::showBallEffect2(engine::Vec2 p)
{
    auto sprite = CommonUtiles::newSpriteFrame("effect_3.png", p.x, p.y, &batch_, 0, true, 0.1f);
    // ScaleTo sets an absolute scale, so the screen factor has to be part of the target here.
    sprite->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::ScaleTo::create(0.15f, widthScale() * 0.7f)),
        engine::RemoveSelf::create()));
}

void BallEffects::spread(engine::Node& parent, int z, engine::Vec2 p, float seconds, float k)
{
    auto sprite = CommonUtiles::newSpriteFrame("effect_8.png", p.x, p.y, &parent, z, true, k);
    // Spawn runs the fade and the sixfold growth side by side over the same time, so the ring is
    // fully transparent when it is removed.
    sprite->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeOut::create(seconds), engine::ScaleBy::create(seconds, 6.0f)),
        engine::RemoveSelf::create()));
}

void BallEffects::showSpreadEffect(engine::Vec2 p, float seconds, float k)
{
    spread(batch_, 1, p, seconds, k);
}
void BallEffects::showSpreadEffect2(engine::Vec2 p, float seconds, float k)
{
    spread(layer_, 6, p, seconds, k);
}

void BallEffects::showBallAnimationEffect(engine::Vec2 p)
{
    auto sprite = engine::Sprite::create();
    sprite->setScale(widthScale() * 0.9f);
    sprite->setPosition(p);
    layer_.addChild(sprite, 13);
    auto animation = resources_.animations().animationByName("ball_effect_animation");
    if (!animation) {
        // No action will run to remove the sprite on this path, so it must be taken off the layer
        // by hand.
        sprite->removeFromParent();
        return;
    }
    sprite->runAction(
        engine::Sequence::create(engine::Animate::create(animation), engine::RemoveSelf::create()));
}

void BallEffects::showBombEffect(engine::Vec2 p)
{
    // The sound comes before the animation lookup, so it is requested even when the blast can't be
    // drawn.
    CommonUtiles::playBtnClkSound(3);
    auto sprite = engine::Sprite::create();
    sprite->setScale(widthScale() * 2.5f);
    sprite->setPosition(p);
    layer_.addChild(sprite, 4);
    auto animation = resources_.animations().animationByName("bomb_effect_animation");
    if (!animation) {
        sprite->removeFromParent();
        return;
    }
    // Removal waits for the longer of the animation and the 0.7 second fade.
    sprite->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::Animate::create(animation), engine::FadeOut::create(0.7f)),
        engine::RemoveSelf::create()));
}

// The lookup comes first, so a missing animation returns null and leaves nothing on the layer. The
// returned pointer doesn't own the sprite, which goes when its animation ends: use it at once and
// don't keep it.
engine::Node* BallEffects::playOnce(const char* name, engine::Vec2 p, float scaleX, float scaleY, int z)
{
    auto animation = resources_.animations().animationByName(name);
    if (!animation) return nullptr;
    auto sprite = engine::Sprite::create();
    sprite->setScaleX(scaleX);
    sprite->setScaleY(scaleY);
    sprite->setPosition(p);
    layer_.addChild(sprite, z);
    sprite->runAction(
        engine::Sequence::create(engine::Animate::create(animation), engine::RemoveSelf::create()));
    return sprite.get();
}

void BallEffects::showLightningLine(engine::Vec2 p)
{
    playOnce("lightning_line_animation", p, widthScale(), widthScale() * 0.6f, 4);
}

void BallEffects::showColourBeam(engine::Vec2 from, engine::Vec2 to)
{
    // The beam's frames stand upright from their bottom edge, 128 points long.
    const float length = from.distance(to) / (128.0f * fScaleX);
    engine::Node* beam =
        playOnce("light_removecolor_animation", from, widthScale(), widthScale() * length, 4);
    if (!beam) return;
    // With the anchor at the bottom middle, the beam starts at `from` and turns about that point.
    beam->setAnchorPoint({0.5f, 0.0f});
    // The frames already point up, so an angle of 90 needs no turn and an angle of 0 needs a
    // quarter turn.
    beam->setRotation(90.0f - Aiming::getDegreeTwoPoints(from, to));
}

} // namespace game
