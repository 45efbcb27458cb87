#pragma once
// The shooter's sprites: the loaded ball (tag 2001) and the next ball (tag 2002) on the
// layer, the flying ball (tag 2000), the aiming dots (tags 3000 + i in the ball batch)
// and the turning swap arrow. It follows the rules' events and, each frame, draws the
// flying ball where the rules have it. Shared by level play and challenge play.
#include <memory>

#include "engine/base/Vec2.h"
#include "game/play/rules/PlayEvent.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine

namespace game {

class PlayRules;

class ShooterView {
public:
    static constexpr int kFlyingTag = 2000;
    static constexpr int kLoadedTag = 2001;
    static constexpr int kNextTag = 2002;
    static constexpr int kArrowTag = 2003;
    static constexpr int kDotTagBase = 3000;

    // `layer` holds the balls, `batch` the aiming dots.
    ShooterView(engine::Node& layer, engine::Node& batch)
        : layer_(layer)
        , batch_(batch)
    {}

    // "arrow1.png" at the next-ball point, z-order 2, k 1.4, turning -360 degrees every 3 s.
    void createSwapArrow(const PlayRules& rules);

    bool mirror(const PlayEvent& e, const PlayRules& rules);
    // Puts the flying ball where the rules say it is (once per frame).
    void followFlight(const PlayRules& rules);

    engine::Node* loaded() const;
    engine::Node* next() const;
    engine::Node* flying() const;
    int dotCount() const;

private:
    void showBall(int tag, int code, int how, const PlayRules& rules);
    void rebuildDots(const PlayRules& rules);
    void moveDots(const PlayRules& rules);
    void removeDots();

    engine::Node& layer_;
    engine::Node& batch_;
    int dots_ = 0;
};

} // namespace game
