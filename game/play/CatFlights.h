#pragma once
// The two cats of a rescue: one flies from its ball to the counter in the top bar, the
// other falls, rocking, to the launcher's feet and stays there until the level ends.
#include <array>
#include <memory>

#include "engine/base/Vec2.h"

namespace engine {
class Node;
class Sprite;
class SpriteBatchNode;
} // namespace engine

namespace game {

class CatFlights {
public:
    static constexpr int kSlots = 13;
    static constexpr int kFallingTagBase = 2100;

    CatFlights(engine::Node& layer, engine::SpriteBatchNode& effects)
        : layer_(layer)
        , effects_(effects)
    {}

    // The cat of `slot` leaves its ball at `at`: after 0.5 s its flying copy sets off for
    // `counter` (flightSeconds), and its falling copy drops to fallY.
    void release(int slot, engine::Vec2 at, engine::Vec2 counter, float flightSeconds, float fallY);
    // The flying cat of `slot` has reached the counter: a flash, and it goes.
    void arrive(int slot);

    engine::Sprite* flying(int slot) const;
    engine::Node* falling(int slot) const;

private:
    engine::Node& layer_;
    engine::SpriteBatchNode& effects_;
    std::array<std::shared_ptr<engine::Sprite>, kSlots> flying_{};
};

} // namespace game
