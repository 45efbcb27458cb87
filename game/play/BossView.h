#pragma once
// The boss's sprites on a boss level: the boss and its pulsing cover in the ball batch over
// the anchor cell, the hearts on the ceiling panel (full and lost, one pair per life), the
// alarm pad that slides in when the boss wakes, and the bursts of its spreads, hits and
// defeat. It shows what the boss rules report; it decides nothing.
#include <array>
#include <memory>

#include "engine/base/Vec2.h"

namespace engine {
class Node;
class Sprite;
class SpriteBatchNode;
} // namespace engine

namespace game {

class BallEffects;

class BossView {
public:
    static constexpr int kAlarmTag = 2006;
    static constexpr int kMaxLives = 3;

    BossView(engine::Node& layer, engine::SpriteBatchNode& ballBatch, engine::SpriteBatchNode& effects,
             engine::Sprite& panel, BallEffects& ballEffects);

    // The boss and cover at `at` (the anchor cell's centre), a heart per life on the
    // panel, and the alarm pad waiting off the right edge.
    void create(engine::Vec2 at, int lives);
    // The boss and cover move with the board.
    void moveBy(float dy, float seconds);
    // The alarm pad slides in, waits and slides out, with its sound.
    void showAlarm();
    void showSpread(engine::Vec2 at);
    // A hit on the cover: a heart is lost (the third with three lives left at two, else
    // the second, and the cover goes).
    void coverHit(int livesLeft, bool coverGone, engine::Vec2 at);
    // The hit on the uncovered boss: the first heart, the boss fades away, a bomb burst.
    void defeated(engine::Vec2 at);

    engine::Sprite* boss() const { return boss_.get(); }
    engine::Sprite* cover() const { return cover_.get(); }
    engine::Sprite* fullHeart(int i) const { return i >= 0 && i < kMaxLives ? full_[i].get() : nullptr; }
    engine::Sprite* lostHeart(int i) const { return i >= 0 && i < kMaxLives ? lost_[i].get() : nullptr; }
    // Hearts shown full.
    int heartsShown() const;

private:
    void loseHeart(int i, int z);
    void burstAt(engine::Vec2 at, int z, float seconds);

    engine::Node& layer_;
    engine::SpriteBatchNode& ballBatch_;
    engine::SpriteBatchNode& effects_;
    engine::Sprite& panel_;
    BallEffects& ballEffects_;
    std::shared_ptr<engine::Sprite> boss_;
    std::shared_ptr<engine::Sprite> cover_;
    std::array<std::shared_ptr<engine::Sprite>, kMaxLives> full_{};
    std::array<std::shared_ptr<engine::Sprite>, kMaxLives> lost_{};
};

} // namespace game
