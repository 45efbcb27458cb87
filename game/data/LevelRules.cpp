/*
 * Answers boss questions by simple tests on the level number; the three strength functions give a
 * value for non-boss levels too.
 */
#include "game/data/LevelRules.h"

namespace game {

bool isBossLevel(int level) { return level >= 1 && level % 8 == 0; }

int bossLives(int level) { return level <= 60 ? 2 : 3; }

int bossShotInterval(int level)
{
    if (level <= 30) return 4;
    if (level <= 60) return 3;
    if (level <= 90) return 4;
    return 3;
}

int bossBallsPerSpread(int level)
{
    if (level <= 50) return 4;
    if (level <= 89) return 6;
    return 8;
}

} // namespace game
