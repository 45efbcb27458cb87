#pragma once
// The player's coins in level play: the counter of the top bar and the "coin" key behind it,
// the coin flights that carry 3 coins from a coin ball to the counter, and the coins a
// rewarded video pays (announced with a rising "+50 Coins"). Every change goes through
// setCoinValue, which keeps the value within 0..999999 and saves it at once.
#include <memory>

#include "engine/base/Vec2.h"

namespace engine {
class Node;
class Resources;
} // namespace engine

namespace game {

class PlayHud;

class CoinCounter {
public:
    static constexpr int kCoinsPerFlight = 3;
    static constexpr int kRewardTextTag = 999999999;
    static constexpr int kRewardTextZ = 999999999;

    // `layer` is the play layer (timers and the reward text), `topBatch` holds the flying
    // coins, `effectsBatch` the burst at their arrival.
    CoinCounter(engine::Node& layer, engine::Node& topBatch, engine::Node& effectsBatch, PlayHud& hud,
                engine::Resources& resources, int coins);

    int coins() const { return coins_; }
    // Logs, clamps to 0..999999, saves "coin" (flushed) and shows it.
    void setCoinValue(int n);

    // A coin flies from p to the counter's icon (600 fScaleX points per second) at z-order
    // `z` of the top batch, then onCoinEffectMoveEnd.
    void startCoinFlight(engine::Vec2 p, int z);
    void onCoinEffectMoveEnd(engine::Node* node);
    int coinsInFlight() const { return inFlight_; }

    // The rewarded video paid into "coin": show the stored value, then the "+50 Coins" text
    // 0.2 s later (whatever the video paid).
    void addCoinsToLabel();
    void animSchedule();
    void textAnimation(engine::Vec2 p);

private:
    engine::Node& layer_;
    engine::Node& topBatch_;
    engine::Node& effectsBatch_;
    PlayHud& hud_;
    engine::Resources& resources_;
    int coins_ = 0;
    int inFlight_ = 0;
};

} // namespace game
