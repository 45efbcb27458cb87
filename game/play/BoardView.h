#pragma once
// The board's sprites: the ball batch and one sprite per ball (tag 1000 + cell), the
// little cats riding on their balls, and the animations the rules ask for (the settle
// move, the elastic bump, bursts, drops, the start slide). Shared by level play and
// challenge play; it never decides anything, it shows what the rules did.
#include <functional>
#include <memory>

#include "engine/base/Vec2.h"
#include "game/play/rules/PlayEvent.h"

namespace engine {
class Node;
class Sprite;
class SpriteBatchNode;
class Resources;
} // namespace engine

namespace game {

class PlayRules;

class BoardView {
public:
    static constexpr int kBallTagBase = 1000;
    static constexpr int kCatTag = 1; // the cat sprite on its ball

    // Creates the ball batch ("common/bubble.png", capacity 300) on `layer` at z-order 1.
    void createBatch(engine::Resources& resources, engine::Node& layer);
    engine::SpriteBatchNode* batch() const { return batch_.get(); }

    // One sprite per cell of the display board whose code is not 0, in index order, at the
    // cell's centre; then a "cat_small.png" on every ball that carries a cat.
    void createBallSprites(const PlayRules& rules);
    // The ball sprite of a cell, or nullptr.
    engine::Node* ball(int cell) const;
    // Every cell's ball sprite (the one ball(cell) finds), in the batch's order: one walk
    // of the batch instead of a search of it per cell.
    void forEachBall(const std::function<void(engine::Node&)>& visit) const;
    // A sprite of ball `code` (frame "bubble_%d.png", width factor).
    static std::shared_ptr<engine::Sprite> makeBall(int code);

    // Mirrors one board event of the rules; false when the event is not the board's.
    bool mirror(const PlayEvent& e, const PlayRules& rules);

    // The start slide: every ball whose display code is not 0 moves up by `rise` in
    // `seconds` (the ceiling panel moves with it; the scene runs that one).
    void slideUp(const PlayRules& rules, float rise, float seconds);
    // The descent: every ball whose display code is not 0 moves to where it stands now
    // lowered by `drop`, in `seconds` (targets taken before the move).
    void descend(const PlayRules& rules, float drop, float seconds);
    // A ball thrown by the boss: from the boss, growing from 0.2 of a ball to a whole one
    // on its way to the cell, 0.5 s.
    void throwBall(int cell, int code, engine::Vec2 from, engine::Vec2 to);
    // The ball that hit the boss's cover: it bounces on by its velocity and back, then
    // settles in its cell, 0.1 s each.
    void stickBall(int cell, int code, engine::Vec2 from, engine::Vec2 velocity, engine::Vec2 to);

private:
    std::shared_ptr<engine::SpriteBatchNode> batch_;
};

} // namespace game
