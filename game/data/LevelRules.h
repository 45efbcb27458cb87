// What follows from a level number alone: the boss property and the boss's strength.
// Levels 40, 80 and 120 are boss levels too, so every eighth level has a boss, in play
// and on the map alike.
#pragma once

namespace game {

// True for levels 8, 16, 24, ..., 128 (40, 80 and 120 included).
bool isBossLevel(int level);
// Lives of the boss: 2 up to level 60, 3 from level 61.
int bossLives(int level);
// Shots between two boss spreads: 4 (<= 30), 3 (31-60), 4 (61-90), 3 (>= 91).
int bossShotInterval(int level);
// Balls thrown per spread: 4 (<= 50), 6 (51-89), 8 (>= 90).
int bossBallsPerSpread(int level);

} // namespace game
