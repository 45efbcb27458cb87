/*
 * Holds the one GameContext, created with null pointers on first use.
 */
#include "game/app/GameContext.h"

namespace game {

GameContext& gameContext()
{
    static GameContext context;
    return context;
}

} // namespace game
