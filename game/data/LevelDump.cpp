#include "game/data/LevelDump.h"

#include "game/data/LevelTables.h"

#include <ostream>

namespace game {

int dumpLevel(int n, std::ostream& out, std::ostream& err)
{
    if (n < 1 || n > kLevelCount) {
        err << "--dump-level: no level " << n << " (levels run from 1 to " << kLevelCount << ")\n";
        return 2;
    }
    const int i = n - 1;
    out << "level " << n << '\n';
    out << "shots " << gLevelMaxBallCount[i] << '\n';
    out << "position " << g_faLevelPos[i][0] << ' ' << g_faLevelPos[i][1] << '\n';
    out << "cats";
    for (int k = 0; k < kLevelMaxCats; ++k) {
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
