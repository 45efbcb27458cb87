// The level text format, shared by the level compiler and its tests.
//
// One file per level. '#' starts a comment that runs to the end of the line; blank
// lines are ignored. Headers, one per line, in any order, before the grid:
//
//   level 12                 the level number, 1-130
//   name Fish tank           free text for designers (optional)
//   shots 40                 shot allowance, 1-999
//   position 0.7125 0.8300   map button (x in window widths 0-1, y in heights 0-9)
//   cats 0,4 3,7 6,1         up to 13 row,column cells holding a cat (3 at least)
//   grid                     then exactly 40 rows of 10 codes each
//
// A grid row is ten whitespace-separated codes 0-23; '.' is the same as 0. Rows may be
// indented freely (the files indent odd rows to show the stagger of the board).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace levels {

inline constexpr int kRows = 40;
inline constexpr int kColumns = 10;
inline constexpr int kMaxCats = 13;
inline constexpr int kMinCats = 3;
inline constexpr int kMaxCode = 23;

struct LevelData {
    int number = 0;
    std::string name;
    int shots = 0;
    float x = 0.0f, y = 0.0f;
    int catCount = 0;
    std::array<std::array<int, 2>, kMaxCats> cats{}; // unused pairs are -1, -1
    std::array<std::array<int, kColumns>, kRows> grid{};
};

struct ParseResult {
    std::optional<LevelData> level; // set when the file is valid
    std::string error;              // "file:line: what is wrong" otherwise
};

// Parses one level file's text; `file` is only used in the error message.
ParseResult parseLevel(std::string_view text, const std::string& file);

} // namespace levels
