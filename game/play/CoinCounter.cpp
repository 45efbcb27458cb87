/*
 * Holds the coin total and keeps the saved value and the top bar in step with it. Coins from a
 * ball travel through startCoinFlight and are paid on landing by onCoinEffectMoveEnd; a video
 * reward is read back from the settings by addCoinsToLabel, which then schedules the text. Both
 * paths end in setCoinValue.
 */
#include "game/play/CoinCounter.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/app/SettingsKeys.h"
#include "game/app/SettingsRules.h"
#include "game/play/PlayHud.h"

namespace game {

// The starting value is clamped but neither saved nor shown; that first happens in setCoinValue.
CoinCounter::CoinCounter(engine::Node& layer, engine::Node& topBatch, engine::Node& effectsBatch,
                         PlayHud& hud, engine::Resources& resources, int coins)
    : layer_(layer)
    , topBatch_(topBatch)
    , effectsBatch_(effectsBatch)
    , hud_(hud)
    , resources_(resources)
    , coins_(std::clamp(coins, 0, keys::kMaxCoins))
{}

void CoinCounter::setCoinValue(int n)
{
    engine::log("GameScene::setCoinValue : nCoin : %d", n);
    coins_ = std::min(std::max(n, 0), keys::kMaxCoins);
    // Without a settings store the new total still counts in memory and on the display.
    if (engine::SettingsStore* store = gameContext().settings)
        saveKeyValue(*store, "int", keys::coin.name, coins_, false, 0.0);
    hud_.setCoins(coins_);
}

void CoinCounter::startCoinFlight(engine::Vec2 p, int z)
{
    engine::Node* icon = hud_.coinIcon();
    // With no icon the target is the start point, so the flight takes 0 s and the coin still pays
    // through the same callback.
    const engine::Vec2 target = icon ? icon->position() : p;
    auto coin = CommonUtiles::newSpriteFrame("coin.png", p.x, p.y, &topBatch_, z, true, 0.6f);
    // At fScaleX 1 a distance of 300 points takes 0.5 s.
    const float seconds = target.distance(p) / (600.0f * fScaleX);
    ++inFlight_;
    // The callback uses this object, so the counter must outlive its flights. A coin in the air is
    // not yet part of coins_.
    coin->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, target),
                                             engine::CallFuncN::create([this](engine::Node* node) {
                                                 --inFlight_;
                                                 onCoinEffectMoveEnd(node);
                                             })));
}

void CoinCounter::onCoinEffectMoveEnd(engine::Node* node)
{
    if (!node) return;
    // The position is read for the burst before the node leaves its parent.
    const engine::Vec2 at = node->position();
    auto burst = CommonUtiles::newSpriteFrame("effect_1.png", at.x, at.y, &effectsBatch_, 0, true, 0.1f);
    burst->runAction(engine::Sequence::create(engine::ScaleBy::create(0.1f, 10.0f),
                                              engine::ScaleBy::create(0.1f, 0.8f),
                                              engine::RemoveSelf::create()));
    node->removeFromParent();
    // 10 coins become 13, while 999998 stops at the cap of 999999. A null node returns above and
    // pays nothing.
    setCoinValue(coins_ + kCoinsPerFlight);
}

void CoinCounter::addCoinsToLabel()
{
    engine::log("GameScene::addCoinsToLabel");
    int stored = keys::coin.def;
    // The reward is already in the store, so the total is replaced by the stored value and nothing
    // is added here. Without a store it falls back to the key's default.
    if (engine::SettingsStore* store = gameContext().settings) stored = GameSettings(*store).coin();
    setCoinValue(stored);
    layer_.scheduleOnce([this](float) { animSchedule(); }, "animSchedule", 0.2f);
}

void CoinCounter::animSchedule()
{
    engine::log("GameScene::animSchedule");
    // Clears a timer still pending, so a direct call is not followed by a second text.
    layer_.unschedule("animSchedule");
    const engine::Size size = layer_.contentSize();
    textAnimation({size.width * 0.5f, size.height / 1.6f});
}

// The text climbs 64 points in 1.2 s. Its fade starts at 0.84 s and ends at 1.32 s, and as the
// longer branch it decides when the closing callback runs.
void CoinCounter::textAnimation(engine::Vec2 p)
{
    engine::log("GameScene::textAnimation");
    // Only one reward text is shown at a time; a new one replaces a text that is still rising.
    if (engine::Node* old = layer_.getChildByTag(kRewardTextTag)) old->removeFromParent();
    auto text = engine::LabelTTF::create(resources_, "+50 Coins", "fonts/myfont.ttf", 85.0f);
    text->setPosition(p);
    layer_.addChild(text, kRewardTextZ, kRewardTextTag);
    // It rises while it fades; the log line marks its end (it is removed then, not left
    // invisible on the layer).
    text->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::Sequence::create(engine::MoveBy::create(0.72f, {0.0f, 45.0f}),
                                     engine::MoveBy::create(0.48f, {0.0f, 19.0f})),
            engine::Sequence::create(engine::DelayTime::create(0.84f), engine::FadeTo::create(0.48f, 0))),
        engine::CallFuncN::create([](engine::Node* node) {
            engine::log("GameScene::removeAnimation");
            node->removeFromParent();
        })));
}

} // namespace game
