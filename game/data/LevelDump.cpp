/*
 * Prints one level's table entries as plain text: number, shots, map position, cat cells, then
 * every layout row. The level number is checked before any table is read, so a bad one writes only
 * to err.
 */
#include "game/data/LevelDump.h"

#include "game/data/LevelTables.h"

#include <charconv>
#include <ostream>
#include <string_view>

namespace game {
namespace {

// The shortest text that reads back as the same float, so the dump holds the table's value
// exactly whatever its number of digits (0.30417, 8.54625, 0.5).
std::string_view shortest(float v, char (&buffer)[32])
{
    // to_chars adds no terminating zero, so the view's length comes from the end pointer.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return {buffer, static_cast<size_t>(end - buffer)};
}

} // namespace

int dumpLevel(int n, std::ostream& out, std::ostream& err)
{
    if (n < 1 || n > kLevelCount) {
        err << "--dump-level: no level " << n << " (levels run from 1 to " << kLevelCount << ")\n";
        return 2;
    }
    const int i = n - 1;
    out << "level " << n << '\n';
    out << "shots " << gLevelMaxBallCount[i] << '\n';
    // Both views are alive in the same output expression, so each number needs its own buffer.
    char x[32], y[32];
    out << "position " << shortest(g_faLevelPos[i][0], x) << ' ' << shortest(g_faLevelPos[i][1], y) << '\n';
    out << "cats";
    for (int k = 0; k < kLevelMaxCats; ++k) {
        // A negative row marks an unused pair.
        if (gLevelTargetCatPos[i][k][0] < 0) continue;
        out << ' ' << gLevelTargetCatPos[i][k][0] << ',' << gLevelTargetCatPos[i][k][1];
    }
    out << '\n';
    for (int r = 0; r < kLevelRows; ++r) {
        out << "row " << r << ": ";
        for (int c = 0; c < kLevelColumns; ++c) {
            if (c) out << ' ';
            out << gLevelBallType[i][r][c];
        }
        out << '\n';
    }
    return 0;
}

} // namespace game
