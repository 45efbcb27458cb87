#pragma once
// Where a play scene's random generator gets its seed: the clock, as a phone would, or
// the number given with --seed, so a run can be reproduced.

#include <optional>

namespace engine {
class Clock;
}

namespace game {

void setSeedOverride(std::optional<long> seed);
std::optional<long> seedOverride();
// The seed for a new play scene: the override when set, else the clock's seconds.
long sceneSeed(engine::Clock& clock);

} // namespace game
