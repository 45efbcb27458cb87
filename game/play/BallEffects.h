#pragma once
// The short effects of play: the two ball bursts, the spreading rings, the ball animation
// and the bomb blast. Each sprite removes itself when its last action ends. Shared by
// level play and challenge play.
#include "engine/base/Vec2.h"

namespace engine {
class Node;
class Resources;
} // namespace engine

namespace game {

class BallEffects {
public:
    // `layer` for the effects drawn over the HUD, `effectsBatch` for those among the balls.
    BallEffects(engine::Node& layer, engine::Node& effectsBatch, engine::Resources& resources)
        : layer_(layer)
        , batch_(effectsBatch)
        , resources_(resources)
    {}

    void showBallEffect1(engine::Vec2 p);
    void showBallEffect2(engine::Vec2 p);
    void showSpreadEffect(engine::Vec2 p, float seconds, float k);
    void showSpreadEffect2(engine::Vec2 p, float seconds, float k);
    void showBallAnimationEffect(engine::Vec2 p);
    void showBombEffect(engine::Vec2 p);
    // A lightning across the row whose centre line passes through p.
    void showLightningLine(engine::Vec2 p);
    // The colour-removal beam from one removed ball to the next.
    void showColourBeam(engine::Vec2 from, engine::Vec2 to);

private:
    // An empty sprite on the layer that plays a cached animation once and goes.
    engine::Node* playOnce(const char* animation, engine::Vec2 p, float scaleX, float scaleY, int z);
    void spread(engine::Node& parent, int z, engine::Vec2 p, float seconds, float k);

    engine::Node& layer_;
    engine::Node& batch_;
    engine::Resources& resources_;
};

} // namespace game
