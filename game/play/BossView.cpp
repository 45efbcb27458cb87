/*
 * Puts the boss, its cover, its hearts and the alarm pad on the screen and plays the short effects
 * of the fight. create comes first; coverHit and then defeated each take a heart through loseHeart
 * and add a burst. boss_ and cover_ are released as soon as their fade starts, while the node
 * stays in the batch until RemoveSelf, so the getters already return null during the fade. The
 * flashes and bursts made here remove themselves when they end.
 */
#include "game/play/BossView.h"

#include "engine/actions/Actions.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/Globals.h"
#include "game/play/BallEffects.h"

namespace game {

namespace {

engine::Resources& resources() { return *gameContext().resources; }

std::shared_ptr<engine::Sprite> frame(const char* name)
{
    return engine::Sprite::createWithSpriteFrameName(resources(), name);
}

// Callers pass two scalings whose factors multiply to 1, such as 1.2 and 1 / 1.2, so the size does
// not drift however often the pair repeats.
std::shared_ptr<engine::RepeatForever> forever(engine::ActionIntervalPtr a, engine::ActionIntervalPtr b)
{
    return engine::RepeatForever::create(engine::Sequence::create(std::move(a), std::move(b)));
}

} // namespace

// The nodes and effects are held by reference, so they must outlive this view.
BossView::BossView(engine::Node& layer, engine::SpriteBatchNode& ballBatch, engine::SpriteBatchNode& effects,
                   engine::Sprite& panel, BallEffects& ballEffects)
    : layer_(layer)
    , ballBatch_(ballBatch)
    , effects_(effects)
    , panel_(panel)
    , ballEffects_(ballEffects)
{}

void BossView::create(engine::Vec2 at, int lives)
{
    // Keeps the heart indices inside the arrays: 0 becomes 1 and 5 becomes 3.
    lives = lives < 1 ? 1 : (lives > kMaxLives ? kMaxLives : lives);
    for (int i = 0; i < lives; ++i) {
        // Two hearts stand at x 240 and 290, three at 225, 265 and 305.
        const engine::Vec2 p =
            lives == 2 ? engine::Vec2{240.0f + 50.0f * i, 49.0f} : engine::Vec2{225.0f + 40.0f * i, 49.0f};
        full_[i] = frame("hart1.png");
        full_[i]->setPosition(p);
        panel_.addChild(full_[i]);
        lost_[i] = frame("hart2.png");
        lost_[i]->setPosition(p);
        // The lost heart waits hidden on the same spot, so losing a life is just a swap of
        // visibility.
        lost_[i]->setVisible(false);
        panel_.addChild(lost_[i]);
    }

    boss_ = CommonUtiles::newSpriteFrame("boss.png", at.x, at.y, &ballBatch_, 0, true, 1.0f);
    // A jump with no displacement: the boss hops on the spot and each hop ends where it began.
    boss_->runAction(
        engine::RepeatForever::create(engine::JumpBy::create(0.6f, {0.0f, 0.0f}, 5.0f * fScaleX, 1)));
    cover_ = CommonUtiles::newSpriteFrame("boss_cover.png", at.x, at.y, &ballBatch_, 1, true, 1.2f);
    cover_->runAction(
        forever(engine::ScaleBy::create(0.2f, 0.9f), engine::ScaleBy::create(0.2f, 1.0f / 0.9f)));

    const float W = winSize.width;
    auto pad = CommonUtiles::newSpriteFrame("boss_alarm_pad.png", W + 350.0f * fScaleX, 0.7f * winSize.height,
                                            &layer_, 6, true, 1.0f);
    pad->setAnchorPoint({1.0f, 0.5f});
    // No pointer to the pad is kept; showAlarm finds it again by this tag.
    pad->setTag(kAlarmTag);
    const float midY = pad->contentSize().height / 2.0f;
    auto text = frame("txt_boss_alarm.png");
    text->setPosition(100.0f, midY);
    text->setScale(1.2f);
    pad->addChild(text);
    auto ball = frame("ball_boss.png");
    ball->setPosition(270.0f, midY);
    ball->setScale(1.5f);
    ball->runAction(forever(engine::ScaleBy::create(0.3f, 1.2f), engine::ScaleBy::create(0.3f, 1.0f / 1.2f)));
    pad->addChild(ball, 1);
    auto ring = frame("effect_2.png");
    ring->setPosition(270.0f, midY);
    ring->runAction(engine::RepeatForever::create(engine::RotateBy::create(3.0f, 360.0f)));
    pad->addChild(ring, 0);
}

void BossView::moveBy(float dy, float seconds)
{
    // Either sprite may be gone already, the cover after its last hit and the boss after its
    // defeat.
    for (engine::Sprite* s : {boss_.get(), cover_.get()})
        if (s) s->runAction(engine::MoveBy::create(seconds, {0.0f, dy}));
}

void BossView::showAlarm()
{
    engine::Node* pad = layer_.getChildByTag(kAlarmTag);
    // The pad removes itself after sliding out, so a call after that does nothing, not even the
    // sound.
    if (!pad) return;
    CommonUtiles::playBtnClkSound(17);
    // With the anchor on the pad's right edge, this offset brings that edge flush with the
    // screen's: a pad at W + 350 moves by -350. The whole show takes 2 s.
    const engine::Vec2 in{winSize.width - pad->positionX(), 0.0f};
    pad->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, in), engine::DelayTime::create(1.0f),
                                            engine::MoveBy::create(0.5f, -in), engine::RemoveSelf::create()));
}

void BossView::showSpread(engine::Vec2 at)
{
    auto burst = CommonUtiles::newSpriteFrame("effect_7.png", at.x, at.y, &effects_, 1, true, 1.0f);
    burst->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeOut::create(0.5f), engine::ScaleBy::create(0.5f, 5.0f)),
        engine::RemoveSelf::create()));
}

void BossView::loseHeart(int i, int z)
{
    // A boss with fewer lives has no heart in the higher slots, and then neither the swap nor the
    // flash happens.
    if (!full_[i]) return;
    full_[i]->setVisible(false);
    lost_[i]->setVisible(true);
    // The heart's place on the screen: the panel is anchored at its bottom centre.
    const engine::Vec2 local = full_[i]->position();
    // Offsets are measured from the panel's centre line and scaled: with the panel at x 320, 640
    // wide and scaled by 2, a heart at 240 lands at 320 + 2 * (240 - 320) = 160.
    const float x = panel_.positionX() + panel_.scaleX() * (local.x - panel_.contentSize().width / 2.0f);
    const float y = panel_.positionY() + panel_.scaleY() * local.y;
    auto flash = CommonUtiles::newSpriteFrame("effect_1.png", x, y, &effects_, z, true, 0.1f);
    // From its starting scale of 0.1 the flash grows to 1, shrinks to 0.8 and is removed.
    flash->runAction(engine::Sequence::create(engine::ScaleBy::create(0.1f, 10.0f),
                                              engine::ScaleBy::create(0.1f, 0.8f),
                                              engine::RemoveSelf::create()));
}

void BossView::burstAt(engine::Vec2 at, int z, float seconds)
{
    auto burst = CommonUtiles::newSpriteFrame("effect_3.png", at.x, at.y, &effects_, z, true, 0.8f);
    burst->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleBy::create(seconds, 3.0f), engine::FadeOut::create(seconds)),
        engine::RemoveSelf::create()));
}

// coverGone alone chooses the heart; livesLeft only sets the z-order of the flash.
void BossView::coverHit(int livesLeft, bool coverGone, engine::Vec2 at)
{
    if (!coverGone) {
        loseHeart(2, livesLeft);
    } else {
        if (cover_) {
            // The pulse repeats forever, so it is stopped to let the cover fade at a steady size.
            cover_->stopAllActions();
            cover_->runAction(
                engine::Sequence::create(engine::FadeOut::create(0.2f), engine::RemoveSelf::create()));
            cover_.reset();
        }
        loseHeart(1, 2);
    }
    burstAt(at, 2, 0.6f);
}

// The cover is not touched here, so a coverHit with coverGone set should have come before. The
// boss keeps hopping while it fades.
void BossView::defeated(engine::Vec2 at)
{
    loseHeart(0, 1);
    if (boss_) {
        boss_->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.5f), engine::RemoveSelf::create()));
        boss_.reset();
    }
    ballEffects_.showBombEffect(at);
    burstAt(at, 1, 0.4f);
}

int BossView::heartsShown() const
{
    int n = 0;
    // Unused slots are null and count as 0.
    for (const auto& h : full_) n += h && h->isVisible() ? 1 : 0;
    return n;
}

} // namespace game
