// `--dump-level N`: the exact text of a level, and the refusal of levels that do not exist.
#include "game/data/LevelDump.h"
#include "game/data/LevelTables.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(LevelDump, LevelOneReadsAsTheTablesHoldIt)
{
    std::ostringstream out, err;
    ASSERT_EQ(game::dumpLevel(1, out, err), 0);
    // Each cat is a row,column pair into the rows below it: 3,7 is row 3, column 7, which holds
    // code 3.
    std::string expected = "level 1\n"
                           "shots 25\n"
                           "position 0.30417 0.11375\n"
                           "cats 0,7 3,7 6,1\n"
                           "row 0: 5 5 5 3 3 3 3 1 1 1\n"
                           "row 1: 5 5 0 3 3 3 1 1 1 1\n"
                           "row 2: 5 5 5 0 3 3 0 1 1 3\n"
                           "row 3: 5 5 0 0 0 4 4 3 3 3\n"
                           "row 4: 5 0 5 0 0 4 4 4 3 3\n"
                           "row 5: 1 1 0 3 3 4 4 5 5 3\n"
                           "row 6: 1 1 1 3 3 3 4 5 5 5\n"
                           "row 7: 1 1 0 3 3 4 4 5 5 0\n"
                           "row 8: 0 1 0 0 3 0 0 0 5 0\n";
    // The dump writes all forty rows, so the empty ones under the layout, 9 to 39, must appear as
    // zeros too.
    for (int r = 9; r < 40; ++r) expected += "row " + std::to_string(r) + ": 0 0 0 0 0 0 0 0 0 0\n";
    EXPECT_EQ(out.str(), expected);
    EXPECT_EQ(err.str(), "");
}

TEST(LevelDump, BossLevelShowsItsLayoutNotTheAnchor)
{
    std::ostringstream out, err;
    ASSERT_EQ(game::dumpLevel(8, out, err), 0);
    const std::string text = out.str();
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // check; the cats themselves are left open.
    EXPECT_EQ(text.rfind("level 8\nshots 50\nposition 0.1375 0.495\ncats ", 0), 0u) << text;
    const auto row0 = text.find("row 0: ");
    ASSERT_NE(row0, std::string::npos);
    // Cell 5 is the sixth code of row 0.
    std::istringstream codes(text.substr(row0 + 7, text.find('\n', row0) - row0 - 7));
    // Six reads, columns 0 to 5, each overwrite v, so the last one left is column 5.
    int v = 0;
    for (int c = 0; c <= 5; ++c) codes >> v;
    EXPECT_EQ(v, 4);
}

TEST(LevelDump, LastLevelHasThirteenCats)
{
    std::ostringstream out, err;
    ASSERT_EQ(game::dumpLevel(130, out, err), 0);
    // The newlines at both ends pin the whole line, so a missing or a fourteenth cat fails as
    // well.
    EXPECT_NE(out.str().find("\ncats 0,0 3,8 6,4 9,6 12,6 15,3 19,6 22,8 25,1 28,5 31,4 34,5 37,3\n"),
              std::string::npos);
    EXPECT_NE(out.str().find("\nposition 0.63125 8.54625\n"), std::string::npos);
}

TEST(LevelDump, EveryLevelReadsBackAsTheTablesHoldIt)
{
    // The dump is a faithful copy: positions read back as the very floats of the table,
    // cats and codes as their entries, so a review or a diff of dumps sees the real data.
    for (int n = 1; n <= kLevelCount; ++n) {
        std::ostringstream out, err;
        ASSERT_EQ(game::dumpLevel(n, out, err), 0);
        std::istringstream in(out.str());
        std::string word, line;
        int number = 0, shots = 0;
        float x = 0, y = 0;
        in >> word >> number;
        EXPECT_EQ(word + std::to_string(number), "level" + std::to_string(n));
        in >> word >> shots;
        EXPECT_EQ(shots, gLevelMaxBallCount[n - 1]) << "level " << n;
        in >> word >> x >> y;
        EXPECT_EQ(word, "position");
        EXPECT_EQ(x, g_faLevelPos[n - 1][0]) << "level " << n;
        EXPECT_EQ(y, g_faLevelPos[n - 1][1]) << "level " << n;
        in >> word;
        // Cutting the cats off at the line end keeps the pair loop below from running into the
        // first row label.
        std::getline(in, line);
        std::istringstream cats(line);
        int k = 0, r = 0, c = 0;
        char comma = 0;
        // The read fails when the line runs out, which leaves k as the number of complete pairs.
        for (; cats >> r >> comma >> c; ++k) {
            // This has to stop the test before k indexes past the level's cat slots.
            ASSERT_LT(k, kLevelMaxCats);
            EXPECT_EQ(r, gLevelTargetCatPos[n - 1][k][0]) << "level " << n << " cat " << k;
            EXPECT_EQ(c, gLevelTargetCatPos[n - 1][k][1]) << "level " << n << " cat " << k;
        }
        // With spare slots, the next one must be -1; otherwise the dump dropped a cat the table
        // holds.
        if (k < kLevelMaxCats) {
            EXPECT_EQ(gLevelTargetCatPos[n - 1][k][0], -1) << "level " << n;
        }
        for (int row = 0; row < kLevelRows; ++row) {
            int label = -1;
            in >> word >> label >> comma;
            // For "row 3:" the label read stops at the colon, and `comma` swallows it so the codes
            // can follow.
            ASSERT_EQ(label, row) << "level " << n;
            for (int col = 0; col < kLevelColumns; ++col) {
                // Once the stream has failed, further reads leave v at -1, which matches no layout
                // code.
                int v = -1;
                in >> v;
                EXPECT_EQ(v, gLevelBallType[n - 1][row][col]) << "level " << n << " row " << row;
            }
        }
        // Reading a word skips whitespace, so the final newline is fine and only real text counts
        // as surplus.
        EXPECT_FALSE(in >> word) << "level " << n << ": text after row 39";
    }
}

TEST(LevelDump, LevelsOutsideTheCampaignAreRefused)
{
    // 0 and 131 are the nearest numbers outside 1 to 130.
    for (int n : {0, -1, 131, 100000}) {
        std::ostringstream out, err;
        EXPECT_EQ(game::dumpLevel(n, out, err), 2) << n;
        // A refusal must come before any output, so no partial level is written.
        EXPECT_EQ(out.str(), "") << n;
        EXPECT_NE(err.str().find("no level " + std::to_string(n)), std::string::npos) << err.str();
    }
}

} // namespace
