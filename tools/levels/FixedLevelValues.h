// The level values the game's balance sheet fixes, whatever the designers draw: the shot
// allowance of every level and the opening layout of level 1. The drafter writes them into
// its drafts; the level tests check that the committed files still hold them.
#pragma once

namespace levels {

// Shots of levels 1-130, index = level - 1.
inline constexpr int kShotAllowances[130] = {
    25, 30, 30, 30, 40, 40, 40, 50, 40, 40, 40, 40, 35, 30, 40, 38, 34, 28, 40, 35, 40, 38, 50, 60, 55, 60,
    45, 50, 55, 45, 60, 70, 60, 60, 60, 60, 60, 60, 60, 80, 60, 60, 60, 60, 60, 60, 60, 80, 60, 60, 60, 60,
    60, 60, 60, 80, 60, 60, 60, 60, 70, 70, 70, 90, 70, 70, 70, 70, 70, 70, 80, 84, 80, 80, 80, 80, 80, 80,
    80, 84, 84, 84, 82, 83, 86, 84, 82, 88, 80, 80, 90, 55, 88, 72, 78, 92, 88, 68, 59, 67, 96, 93, 93, 98,
    92, 92, 90, 90, 92, 92, 94, 95, 96, 60, 85, 92, 92, 92, 92, 96, 96, 74, 96, 96, 96, 96, 96, 98, 94, 90};

// Rows 0-8 of level 1 (rows 9-39 are empty).
inline constexpr int kLevelOneRows = 9;
inline constexpr int kLevelOneLayout[kLevelOneRows][10] = {
    {5, 5, 5, 3, 3, 3, 3, 1, 1, 1}, {5, 5, 0, 3, 3, 3, 1, 1, 1, 1}, {5, 5, 5, 0, 3, 3, 0, 1, 1, 3},
    {5, 5, 0, 0, 0, 4, 4, 3, 3, 3}, {5, 0, 5, 0, 0, 4, 4, 4, 3, 3}, {1, 1, 0, 3, 3, 4, 4, 5, 5, 3},
    {1, 1, 1, 3, 3, 3, 4, 5, 5, 5}, {1, 1, 0, 3, 3, 4, 4, 5, 5, 0}, {0, 1, 0, 0, 3, 0, 0, 0, 5, 0}};

} // namespace levels
