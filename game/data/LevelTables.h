// The 130 built-in levels as four read-only tables, indexed by level number - 1.
// The values come from the text files in game/data/levels/, compiled at build time
// by tools/levels (see tools/levels/LevelCompiler.cpp for the file format).
#pragma once

inline constexpr int kLevelCount = 130;
inline constexpr int kLevelRows = 40; // layout rows; they map onto board rows 0-39
inline constexpr int kLevelColumns = 10;
inline constexpr int kLevelMaxCats = 13; // cat pairs per level; unused pairs are -1, -1

// Ball code of row r, column c of each level's starting layout (0 = empty, codes 0-23).
extern const int gLevelBallType[kLevelCount][kLevelRows][kLevelColumns];
// Shots the player has in each level.
extern const int gLevelMaxBallCount[kLevelCount];
// Up to 13 (row, column) cells whose balls carry a cat; used pairs first, then -1, -1.
extern const int gLevelTargetCatPos[kLevelCount][kLevelMaxCats][2];
// (x, y) of the level's map button in window widths and window heights.
extern const float g_faLevelPos[kLevelCount][2];
