/*
 * Keeps one process-wide seed override, empty at start; once set, each new scene gets that same
 * number until it is emptied.
 */
#include "game/app/SceneSeed.h"

#include "engine/base/Clock.h"

namespace game {

namespace {
std::optional<long> gSeedOverride;
}

void setSeedOverride(std::optional<long> seed) { gSeedOverride = seed; }
std::optional<long> seedOverride() { return gSeedOverride; }
long sceneSeed(engine::Clock& clock)
{
    return gSeedOverride ? *gSeedOverride : static_cast<long>(clock.secondsSinceEpoch());
}

} // namespace game
