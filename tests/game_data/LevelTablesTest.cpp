// The level tables: the values the game fixes, and the design rules every level keeps.
#include "game/data/LevelTables.h"
#include "game/data/LevelRules.h"
#include "tools/levels/FixedLevelValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

int code(int level, int r, int c) { return gLevelBallType[level - 1][r][c]; }

int lowestRow(int level)
{
    for (int r = kLevelRows - 1; r >= 0; --r)
        for (int c = 0; c < kLevelColumns; ++c)
            if (code(level, r, c)) return r;
    return -1;
}

std::vector<std::pair<int, int>> cats(int level)
{
    std::vector<std::pair<int, int>> v;
    for (int k = 0; k < kLevelMaxCats; ++k)
        if (gLevelTargetCatPos[level - 1][k][0] >= 0)
            v.push_back({gLevelTargetCatPos[level - 1][k][0], gLevelTargetCatPos[level - 1][k][1]});
    return v;
}

// Neighbours on the staggered layout (odd rows half a ball right).
std::vector<std::pair<int, int>> neighbours(int r, int c)
{
    const int s = r % 2; // odd rows reach one column further right upwards and downwards
    const std::pair<int, int> offs[6] = {{0, 1}, {-1, s}, {-1, s - 1}, {0, -1}, {1, s - 1}, {1, s}};
    std::vector<std::pair<int, int>> v;
    for (auto [dr, dc] : offs)
        if (r + dr >= 0 && r + dr < kLevelRows && c + dc >= 0 && c + dc < kLevelColumns)
            v.push_back({r + dr, c + dc});
    return v;
}

// Cells of rows 0..lastRow that hold a ball but have no chain of balls up to row 0.
int looseBalls(int level, int lastRow)
{
    bool hung[kLevelRows][kLevelColumns] = {};
    std::vector<std::pair<int, int>> queue;
    for (int c = 0; c < kLevelColumns; ++c)
        if (code(level, 0, c)) {
            hung[0][c] = true;
            queue.push_back({0, c});
        }
    for (size_t i = 0; i < queue.size(); ++i)
        for (auto [r, c] : neighbours(queue[i].first, queue[i].second))
            if (r <= lastRow && !hung[r][c] && code(level, r, c)) {
                hung[r][c] = true;
                queue.push_back({r, c});
            }
    int loose = 0;
    for (int r = 0; r <= lastRow; ++r)
        for (int c = 0; c < kLevelColumns; ++c) loose += code(level, r, c) && !hung[r][c];
    return loose;
}

TEST(LevelTables, LevelOneLayoutIsTheFixedOne)
{
    for (int r = 0; r < kLevelRows; ++r)
        for (int c = 0; c < kLevelColumns; ++c)
            EXPECT_EQ(code(1, r, c), r < levels::kLevelOneRows ? levels::kLevelOneLayout[r][c] : 0)
                << "row " << r << " column " << c;
}

TEST(LevelTables, ShotAllowancesAreTheFixedOnes)
{
    for (int n = 1; n <= kLevelCount; ++n)
        EXPECT_EQ(gLevelMaxBallCount[n - 1], levels::kShotAllowances[n - 1]) << "level " << n;
}

TEST(LevelTables, ExampleCatsAreTheFixedOnes)
{
    struct Case {
        int level;
        std::vector<std::pair<int, int>> cats;
    };
    const Case cases[] = {
        {1, {{0, 7}, {3, 7}, {6, 1}}},
        {2, {{0, 2}, {3, 5}, {6, 1}}},
        {3, {{0, 8}, {3, 2}, {6, 7}, {9, 6}}},
        {130,
         {{0, 0},
          {3, 8},
          {6, 4},
          {9, 6},
          {12, 6},
          {15, 3},
          {19, 6},
          {22, 8},
          {25, 1},
          {28, 5},
          {31, 4},
          {34, 5},
          {37, 3}}},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(cats(tc.level), tc.cats) << "level " << tc.level;
        for (size_t k = tc.cats.size(); k < kLevelMaxCats; ++k) {
            EXPECT_EQ(gLevelTargetCatPos[tc.level - 1][k][0], -1);
            EXPECT_EQ(gLevelTargetCatPos[tc.level - 1][k][1], -1);
        }
    }
}

TEST(LevelTables, ExampleMapPositionsAreTheFixedOnes)
{
    struct Case {
        int level;
        float x, y;
    };
    const Case cases[] = {
        {1, 0.30417f, 0.11375f}, {2, 0.46667f, 0.21500f}, {8, 0.13750f, 0.49500f}, {130, 0.63125f, 8.54625f}};
    for (const auto& tc : cases) {
        EXPECT_FLOAT_EQ(g_faLevelPos[tc.level - 1][0], tc.x) << "level " << tc.level;
        EXPECT_FLOAT_EQ(g_faLevelPos[tc.level - 1][1], tc.y) << "level " << tc.level;
    }
}

TEST(LevelTables, LevelEightHoldsCodeFourUnderTheBoss)
{
    EXPECT_TRUE(game::isBossLevel(8));
    EXPECT_EQ(code(8, 0, 5), 4);
}

TEST(LevelTables, OnlyLayoutCodesOccur)
{
    for (int n = 1; n <= kLevelCount; ++n)
        for (int r = 0; r < kLevelRows; ++r)
            for (int c = 0; c < kLevelColumns; ++c)
                ASSERT_TRUE(code(n, r, c) >= 0 && code(n, r, c) <= 23)
                    << "level " << n << " row " << r << " col " << c;
}

TEST(LevelTables, DepthGrowsToTheFullFortyRows)
{
    EXPECT_EQ(lowestRow(1), 8);
    for (int n = 2; n <= 36; ++n) EXPECT_GE(lowestRow(n), lowestRow(n - 1)) << "level " << n;
    for (int n = 36; n <= kLevelCount; ++n) EXPECT_EQ(lowestRow(n), n == 98 ? 37 : 39) << "level " << n;
}

TEST(LevelTables, CatsSitOnBallsOneAboutEveryThreeRows)
{
    int fullFromLevel37 = 0;
    for (int n = 1; n <= kLevelCount; ++n) {
        const auto c = cats(n);
        ASSERT_GE(c.size(), 3u) << "level " << n;
        ASSERT_LE(c.size(), 13u) << "level " << n;
        // Used pairs first, then only -1, -1.
        for (size_t k = c.size(); k < kLevelMaxCats; ++k)
            EXPECT_EQ(gLevelTargetCatPos[n - 1][k][0], -1) << "level " << n << " slot " << k;
        std::set<std::pair<int, int>> distinct(c.begin(), c.end());
        EXPECT_EQ(distinct.size(), c.size()) << "level " << n << " repeats a cat cell";
        for (size_t k = 0; k < c.size(); ++k) {
            const auto [r, col] = c[k];
            ASSERT_TRUE(r >= 0 && r < kLevelRows && col >= 0 && col < kLevelColumns) << "level " << n;
            EXPECT_NE(code(n, r, col), 0)
                << "level " << n << ": cat " << r << "," << col << " on an empty cell";
            // Levels 52 and 114 start their cats on the stems under their top picture
            // (rows 10 and 9) and place one every two rows from there, so a cut of a stem
            // frees each of them.
            const int first = n == 52 ? 10 : n == 114 ? 9 : -1;
            const int expected = first >= 0 ? first + 2 * static_cast<int>(k) : 3 * static_cast<int>(k);
            EXPECT_NEAR(r, expected, 2) << "level " << n << ": cat " << k << " not about 3 rows per cat";
            if (game::isBossLevel(n)) {
                EXPECT_FALSE(r == 0 && col == 5) << "level " << n << ": cat on the boss anchor";
            }
        }
        if (n >= 37 && c.size() == 13) ++fullFromLevel37;
    }
    EXPECT_GE(fullFromLevel37, 90); // nearly all of the 94 levels from 37 on
}

TEST(LevelTables, EveryBallHangsFromTheTopRow)
{
    for (int n = 1; n <= kLevelCount; ++n) EXPECT_EQ(looseBalls(n, kLevelRows - 1), 0) << "level " << n;
}

TEST(LevelTables, TopTwentyRowsOfLaterLevelsStandOnTheirOwn)
{
    // Challenge play refills its top with rows 0-19 of a level from 71 to 130.
    for (int n = 71; n <= kLevelCount; ++n) {
        EXPECT_EQ(looseBalls(n, 19), 0) << "level " << n;
        int balls = 0;
        for (int c = 0; c < kLevelColumns; ++c) balls += code(n, 19, c) != 0 || code(n, 18, c) != 0;
        EXPECT_GT(balls, 0) << "level " << n << ": the slice must reach its bottom rows";
    }
}

TEST(LevelTables, ColoursArriveGradually)
{
    struct Case {
        int first, last, maxColours;
    };
    const Case cases[] = {{1, 10, 4}, {11, 30, 5}, {31, 70, 6}, {71, 130, 7}};
    for (const auto& tc : cases)
        for (int n = tc.first; n <= tc.last; ++n) {
            std::set<int> colours;
            for (int r = 0; r < kLevelRows; ++r)
                for (int c = 0; c < kLevelColumns; ++c) {
                    const int v = code(n, r, c);
                    if (v >= 1 && v <= 7) colours.insert(v);
                    if (v >= 8 && v <= 14) colours.insert(v - 7);
                }
            EXPECT_LE(static_cast<int>(colours.size()), tc.maxColours) << "level " << n;
            EXPECT_GE(colours.size(), 3u) << "level " << n;
        }
    std::set<int> first;
    for (int r = 0; r < kLevelRows; ++r)
        for (int c = 0; c < kLevelColumns; ++c)
            if (code(1, r, c)) first.insert(code(1, r, c));
    EXPECT_EQ(first, (std::set<int>{1, 3, 4, 5}));
}

TEST(LevelTables, EachSpecialBallIsIntroducedAlone)
{
    // Kind of a code: 0 none (colour), 1 water, 2 hex, 3 coin, 4 broken, 5 lightning,
    // 6 clear water, 7 bomb, 8 obstacle.
    auto kindOf = [](int v) {
        if (v >= 8 && v <= 14) return 1;
        switch (v) {
        case 15: return 2;
        case 16: return 3;
        case 17: return 4;
        case 18: return 5;
        case 19: return 6;
        case 20: return 7;
        case 21:
        case 22:
        case 23: return 8;
        default: return 0;
        }
    };
    std::set<int> seen;
    std::vector<int> firstLevels;
    for (int n = 1; n <= kLevelCount; ++n) {
        std::set<int> kinds;
        for (int r = 0; r < kLevelRows; ++r)
            for (int c = 0; c < kLevelColumns; ++c)
                if (int k = kindOf(code(n, r, c))) kinds.insert(k);
        for (int k : kinds)
            if (!seen.count(k)) {
                EXPECT_EQ(kinds.size(), 1u) << "level " << n << " introduces a special ball among others";
                seen.insert(k);
                firstLevels.push_back(n);
            }
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_TRUE(std::is_sorted(firstLevels.begin(), firstLevels.end()));
    EXPECT_LE(firstLevels.back(), 40); // the last kind is in play before the second third
}

TEST(LevelTables, ColourBallsComeInClusters)
{
    // A board of lone balls is noise: nearly every colour ball has a same-colour neighbour.
    for (int n = 1; n <= kLevelCount; ++n) {
        int balls = 0, alone = 0;
        for (int r = 0; r < kLevelRows; ++r)
            for (int c = 0; c < kLevelColumns; ++c) {
                const int v = code(n, r, c);
                if (v < 1 || v > 7) continue;
                ++balls;
                bool paired = false;
                for (auto [nr, nc] : neighbours(r, c)) paired |= code(n, nr, nc) == v;
                alone += !paired;
            }
        EXPECT_LE(alone * 100, balls * 8)
            << "level " << n << ": " << alone << " of " << balls << " balls alone";
    }
}

// The cells of each one-colour connected group (codes 1-7) of a level's layout.
std::vector<std::vector<std::pair<int, int>>> colourGroups(int level)
{
    std::vector<std::vector<std::pair<int, int>>> groups;
    bool seen[kLevelRows][kLevelColumns] = {};
    for (int r = 0; r < kLevelRows; ++r)
        for (int c = 0; c < kLevelColumns; ++c) {
            const int v = code(level, r, c);
            if (v < 1 || v > 7 || seen[r][c]) continue;
            std::vector<std::pair<int, int>> group{{r, c}};
            seen[r][c] = true;
            for (size_t i = 0; i < group.size(); ++i)
                for (auto [nr, nc] : neighbours(group[i].first, group[i].second))
                    if (!seen[nr][nc] && code(level, nr, nc) == v) {
                        seen[nr][nc] = true;
                        group.push_back({nr, nc});
                    }
            groups.push_back(group);
        }
    return groups;
}

TEST(LevelTables, NoShotClearsAMassOrMostCats)
{
    // A burst takes a whole one-colour group: a group of 50 would clear a fifth of a
    // board with one shot, and a group holding most cats would free them at once. Groups
    // stay at 20 balls at most (level 1's fixed layout has 12), and none holds more than
    // a third of the level's cats.
    constexpr int kMaxGroup = 20;
    for (int n = 1; n <= kLevelCount; ++n) {
        const auto levelCats = cats(n);
        const int catLimit = (static_cast<int>(levelCats.size()) + 2) / 3;
        for (const auto& g : colourGroups(n)) {
            int held = 0;
            for (const auto& cell : g) held += std::count(levelCats.begin(), levelCats.end(), cell);
            EXPECT_LE(static_cast<int>(g.size()), kMaxGroup)
                << "level " << n << ": a group of " << g.size() << " at row " << g[0].first << ", column "
                << g[0].second;
            EXPECT_LE(held, catLimit)
                << "level " << n << ": one group at row " << g[0].first << ", column " << g[0].second
                << " holds " << held << " of " << levelCats.size() << " cats";
        }
    }
}

TEST(LevelTables, BossAnchorCellHoldsNothingThatMatters)
{
    // The anchor replaces cell 5 on boss levels: no cat there (checked above) and no
    // special ball whose effect would be lost.
    for (int n = 8; n <= kLevelCount; n += 8) {
        ASSERT_TRUE(game::isBossLevel(n));
        EXPECT_LE(code(n, 0, 5), 7) << "level " << n;
    }
}

TEST(LevelTables, MapPositionsClimbWithinTheMap)
{
    int stepsBack = 0;
    for (int n = 1; n <= kLevelCount; ++n) {
        const float x = g_faLevelPos[n - 1][0], y = g_faLevelPos[n - 1][1];
        EXPECT_TRUE(x >= 0.09f && x <= 0.90f) << "level " << n << " x " << x;
        EXPECT_TRUE(y >= 0.11f && y <= 8.55f) << "level " << n << " y " << y;
        if (n > 1) {
            const float dy = y - g_faLevelPos[n - 2][1];
            if (dy < 0) ++stepsBack;
            EXPECT_GT(dy, -0.05f) << "level " << n << " steps far back";
        }
    }
    EXPECT_LE(stepsBack, 6);
}

// Footprint of a map button with its arc of stars, in points on a 480 x 800 screen: a
// small button about 60 points across, a boss-style one (every eighth level) about 84;
// stars are the 100-point star frame at 0.2 (0.4 on boss buttons): the middle star tops
// the button by 0.8 star, the side stars reach 0.3 button + half a star sideways.
struct Box {
    float left, right, bottom, top;
};
Box footprint(int level)
{
    const float x = g_faLevelPos[level - 1][0] * 480.0f, y = g_faLevelPos[level - 1][1] * 800.0f;
    const bool boss = level % 8 == 0;
    const float button = boss ? 84.0f : 60.0f, star = boss ? 40.0f : 20.0f;
    const float half = std::max(button / 2, 0.3f * button + star / 2);
    return {x - half - 2.0f, x + half + 2.0f, y - button / 2, y + button / 2 + 0.8f * star};
}

TEST(LevelTables, MapButtonsAndStarsDoNotOverlap)
{
    for (int a = 1; a <= kLevelCount; ++a)
        for (int b = a + 1; b <= kLevelCount; ++b) {
            const Box p = footprint(a), q = footprint(b);
            const bool overlap = p.left < q.right && q.left < p.right && p.bottom < q.top && q.bottom < p.top;
            EXPECT_FALSE(overlap) << "levels " << a << " and " << b;
        }
    // The map marks the levels that bring a new item with a 45-point ball to the right of
    // their button; it must not cover another button nor leave the screen.
    for (int level : {1, 3, 6, 10, 15, 21, 28}) {
        const float x = g_faLevelPos[level - 1][0] * 480.0f + 30.0f, y = g_faLevelPos[level - 1][1] * 800.0f;
        const Box m{x, x + 45.0f, y - 22.5f, y + 22.5f};
        EXPECT_LE(m.right, 480.0f) << "marker of level " << level;
        for (int b = 1; b <= kLevelCount; ++b) {
            if (b == level) continue;
            const Box q = footprint(b);
            const bool overlap = m.left < q.right && q.left < m.right && m.bottom < q.top && q.bottom < m.top;
            EXPECT_FALSE(overlap) << "marker of level " << level << " and level " << b;
        }
    }
}

TEST(LevelRules, BossLevelsAndTheirStrength)
{
    struct Case {
        int level;
        bool boss;
        int lives, interval, balls;
    };
    const Case cases[] = {
        {1, false, 2, 4, 4}, {8, true, 2, 4, 4},   {30, false, 2, 4, 4}, {31, false, 2, 3, 4},
        {40, true, 2, 3, 4}, {41, false, 2, 3, 4}, {51, false, 2, 3, 6}, {60, false, 2, 3, 6},
        {64, true, 3, 4, 6}, {80, true, 3, 4, 6},  {89, false, 3, 4, 6}, {90, false, 3, 4, 8},
        {96, true, 3, 3, 8}, {120, true, 3, 3, 8}, {128, true, 3, 3, 8}, {130, false, 3, 3, 8},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(game::isBossLevel(tc.level), tc.boss) << "level " << tc.level;
        EXPECT_EQ(game::bossLives(tc.level), tc.lives) << "level " << tc.level;
        EXPECT_EQ(game::bossShotInterval(tc.level), tc.interval) << "level " << tc.level;
        EXPECT_EQ(game::bossBallsPerSpread(tc.level), tc.balls) << "level " << tc.level;
    }
    int bosses = 0;
    for (int n = 1; n <= kLevelCount; ++n) bosses += game::isBossLevel(n);
    EXPECT_EQ(bosses, 16);
}

} // namespace
