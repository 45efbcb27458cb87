// The board: numbering and neighbours, geometry and cell <-> point, the board scans,
// loading a level, and the search primitives the matching rules build on.
#include "game/play/Board.h"

#include "game/data/LevelTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using game::Board;
using game::BoardGeometry;

TEST(BoardNeighbours, EdgesAndStagger)
{
    struct Case {
        int index, direction, expected;
    };
    const Case cases[] = {
        {9, 0, -1},      {0, 2, -1},      {10, 1, 1},    {10, 2, 0},    {19, 1, -1},   {20, 2, -1},
        {1495, 4, -1},   {0, 1, -1},      {0, 3, -1},    {0, 4, -1},    {0, 5, 10},    {0, 0, 1},
        {9, 5, 19},      {9, 4, 18},      {19, 0, -1},   {19, 5, -1},   {19, 4, 29},   {19, 2, 9},
        {15, 1, 6},      {15, 2, 5},      {15, 4, 25},   {15, 5, 26},   {24, 1, 14},   {24, 2, 13},
        {24, 4, 33},     {24, 5, 34},     {1490, 4, -1}, {1490, 5, -1}, {1499, 0, -1}, {1499, 1, -1},
        {1499, 2, 1489}, {1489, 5, 1499}, {-1, 0, -1},   {1500, 3, -1}, {5, -1, -1},   {5, 6, -1},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(Board::getNextBallWithDirection(tc.index, tc.direction), tc.expected)
            << "cell " << tc.index << " direction " << tc.direction;
}

TEST(BoardNeighbours, EveryNeighbourLinksBack)
{
    for (int cell = 0; cell < Board::kCells; ++cell)
        for (int dir = 0; dir < 6; ++dir) {
            const int n = Board::getNextBallWithDirection(cell, dir);
            if (n == Board::kNoCell) continue;
            EXPECT_EQ(Board::getNextBallWithDirection(n, (dir + 3) % 6), cell) << cell << " dir " << dir;
        }
}

TEST(BoardGeometryTest, DesignScaleValues)
{
    const auto g = BoardGeometry::forLevelPlay(480, 800, 1, 1);
    EXPECT_FLOAT_EQ(g.ballDiameter, 45.0f);
    EXPECT_NEAR(g.rowHeight, 38.97, 0.005);
    EXPECT_FLOAT_EQ(g.leftLimit, 26.25f);
    EXPECT_FLOAT_EQ(g.boardTop, 800.0f);
    EXPECT_FLOAT_EQ(g.deadLineY, 242.0f);
    EXPECT_FLOAT_EQ(g.warningY, 332.0f);
    EXPECT_FLOAT_EQ(g.halfHeight, 400.0f);
    EXPECT_FLOAT_EQ(g.shooterPoint.x, 240.0f);
    EXPECT_FLOAT_EQ(g.shooterPoint.y, 142.0f);
    EXPECT_FLOAT_EQ(g.nextBallPoint.x, 96.0f);
    EXPECT_FLOAT_EQ(BoardGeometry::forChallenge(480, 800, 1, 1).deadLineY, 222.0f);

    const Board board(g);
    struct Case {
        int row, col;
        float x, y;
    };
    const Case cases[] = {{0, 0, 26.25f, 800.0f},
                          {1, 0, 48.75f, 761.029f},
                          {0, 9, 431.25f, 800.0f},
                          {1, 9, 453.75f, 761.029f},
                          {2, 0, 26.25f, 722.058f}};
    for (const auto& tc : cases) {
        const auto p = board.getBallPosition(tc.row, tc.col);
        EXPECT_NEAR(p.x, tc.x, 0.001) << tc.row << "," << tc.col;
        EXPECT_NEAR(p.y, tc.y, 0.01) << tc.row << "," << tc.col;
    }
}

TEST(BoardGeometryTest, ScalesWithTheWindow)
{
    // 720 x 1280: fScaleX 1.5, fScaleY 1.6, fScaleN 1.5.
    const auto g = BoardGeometry::forLevelPlay(720, 1280, 1.5f, 1.5f);
    EXPECT_FLOAT_EQ(g.ballDiameter, 67.5f);
    EXPECT_NEAR(g.rowHeight, 58.456, 0.005);
    EXPECT_FLOAT_EQ(g.leftLimit, 39.375f);
    EXPECT_FLOAT_EQ(g.deadLineY, 0.14f * 1280 + 195.0f);
    // A wider window than the design keeps the board centred.
    const auto wide = BoardGeometry::forLevelPlay(600, 800, 1.25f, 1.0f);
    const Board board(wide);
    const float left = board.getBallPosition(0, 0).x - wide.ballDiameter / 2;
    const float right = board.getBallPosition(1, 9).x + wide.ballDiameter / 2;
    EXPECT_NEAR(left, 600 - right, 0.001);
}

TEST(BoardGeometryTest, CellAndPointRoundTrip)
{
    struct Scale {
        float w, h, sx, sn, top;
    };
    const Scale scales[] = {{480, 800, 1, 1, 800}, {720, 1280, 1.5f, 1.5f, 1280}, {480, 800, 1, 1, 2345.5f}};
    for (const auto& s : scales) {
        Board board(BoardGeometry::forLevelPlay(s.w, s.h, s.sx, s.sn));
        board.setBoardTop(s.top);
        const float d = board.geometry().ballDiameter;
        for (int cell = 0; cell < Board::kCells; ++cell) {
            const auto p = board.getBallPosition(cell);
            ASSERT_EQ(board.getCellAtPoint(p), cell) << "window " << s.w << " cell " << cell;
            // Anywhere well inside the ball names the same cell.
            for (auto [dx, dy] : {std::pair{0.4f, 0.0f}, {-0.45f, 0.0f}, {0.0f, 0.28f}, {0.0f, -0.28f}})
                ASSERT_EQ(board.getCellAtPoint({p.x + dx * d, p.y + dy * d}), cell) << "cell " << cell;
        }
    }
}

TEST(BoardGeometryTest, PointsOffTheBoardNameNoCell)
{
    Board board(BoardGeometry::forLevelPlay(480, 800, 1, 1));
    const float d = 45;
    struct Case {
        float x, y;
    };
    const Case cases[] = {
        {240, 800 + d / 2 + 39},      // more than a row above row 0
        {240, 801 + 45 * 2},          // well above
        {26.25f - d / 2 - 46, 800},   // more than a ball left of column 0 in an even row
        {453.75f + d / 2 + 1, 761},   // right of column 9 in an odd row
        {26.25f + 9.5f * d + 1, 800}, // right of column 9 in an even row
        {240, 800 - 150 * 38.97f},    // below row 149
        {1e30f, -1e30f},              // far off: no overflow
        {std::nanf(""), 700},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(board.getCellAtPoint({tc.x, tc.y}), Board::kNoCell) << tc.x << "," << tc.y;
    // The rule takes the integer part: just above row 0 or just left of column 0 still
    // names the edge cell (a booster aimed at the top row's edge hits it).
    EXPECT_EQ(board.getCellAtPoint({240, 800 + d / 2 + 1}), 5);
    EXPECT_EQ(board.getCellAtPoint({26.25f - d / 2 - 1, 800}), 0);
}

TEST(BoardScans, HeightAndTopRow)
{
    Board board;
    EXPECT_EQ(board.getAllBallHeight(), 0);
    EXPECT_EQ(board.getAllTopBallCount(), 0);

    Board placed(BoardGeometry::forLevelPlay(480, 800, 1, 1));
    EXPECT_FLOAT_EQ(placed.lowestRowY(), 800.0f + placed.geometry().rowHeight);
    placed.setLogical(25, 1); // row 2
    EXPECT_FLOAT_EQ(placed.lowestRowY(), 800.0f - 2 * placed.geometry().rowHeight);

    board.setLogical(1499, 3);
    EXPECT_EQ(board.getAllBallHeight(), 150);
    board.setLogical(1499, 0);
    board.setDisplay(1200, 2); // the display board does not count
    EXPECT_EQ(board.getAllBallHeight(), 0);

    board.setLogical(0, 4);
    board.setLogical(7, 21);
    board.setLogical(9, -3); // never a ball
    board.setLogical(15, 1);
    EXPECT_EQ(board.getAllBallHeight(), 2);
    EXPECT_EQ(board.getAllTopBallCount(), 2);
    const std::array<int, 10> top{4, 0, 0, 0, 0, 0, 0, 21, 0, 0};
    EXPECT_EQ(board.topRowList(), top);
}

TEST(BoardAngles, DegreesAndRadians)
{
    EXPECT_FLOAT_EQ(Board::getRadian(180), 3.141592f);
    EXPECT_FLOAT_EQ(Board::getRadian(30), static_cast<float>(30 * 3.141592 / 180));
    EXPECT_FLOAT_EQ(Board::getDegree(3.141592f), 180.0f);
    EXPECT_FLOAT_EQ(Board::getDegree(-1.0f), static_cast<float>(-180.0 / 3.141592));
    EXPECT_EQ(Board::getRadian(0), 0.0f);
    // The game's pi, not the exact one: 180 degrees is not M_PI.
    EXPECT_NE(static_cast<double>(Board::getRadian(180)), M_PI);
}

TEST(BoardLoad, LevelLayoutCatsAndBossAnchor)
{
    Board board(BoardGeometry::forLevelPlay(480, 800, 1, 1));
    board.loadLevel(1);
    for (int cell = 0; cell < Board::kCells; ++cell) {
        const int expected = cell < 400 ? gLevelBallType[0][cell / 10][cell % 10] : 0;
        ASSERT_EQ(board.logical(cell), expected) << cell;
        ASSERT_EQ(board.display(cell), expected) << cell;
    }
    EXPECT_EQ(board.getAllBallHeight(), 9);
    EXPECT_EQ(board.catTotal(), 3);
    EXPECT_EQ(board.catSlotAt(37), 1);
    EXPECT_EQ(board.catSlotAt(38), -1);
    EXPECT_EQ(board.takeCat(37), 1);
    EXPECT_EQ(board.catSlotAt(37), -1);
    EXPECT_EQ(board.catSlots()[1][0], -1);
    EXPECT_EQ(board.takeCat(37), -1);

    board.loadLevel(8); // boss level: the anchor replaces the layout's code 4
    EXPECT_EQ(gLevelBallType[7][0][5], 4);
    EXPECT_EQ(board.logical(5), 21);
    EXPECT_EQ(board.display(5), 21);
    EXPECT_EQ(board.catTotal(), 5);

    board.loadLevel(130);
    EXPECT_EQ(board.catTotal(), 13);
    EXPECT_EQ(board.catSlots()[12][0], 37);
    EXPECT_EQ(board.catSlots()[12][1], 3);

    board.loadLevel(131); // no such level: empty board
    EXPECT_EQ(board.getAllBallHeight(), 0);
    EXPECT_EQ(board.catTotal(), 0);
}

TEST(BoardLoad, ChallengeLayoutAndRefill)
{
    Board board;
    board.loadLayout(72); // a boss level, but challenge play has no boss
    EXPECT_EQ(board.logical(5), gLevelBallType[71][0][5]);
    EXPECT_EQ(board.catTotal(), 0);

    // Refill: the board moves 20 rows down, then rows 0-19 of another level go on top.
    const auto before = board.logicalBoard();
    ASSERT_TRUE(board.shiftRowsDown(20));
    for (int cell = 0; cell < 200; ++cell) ASSERT_EQ(board.logical(cell), 0);
    for (int cell = 200; cell < Board::kCells; ++cell)
        ASSERT_EQ(board.logical(cell), before[cell - 200]) << cell;
    board.loadLayoutRows(100, 20);
    for (int cell = 0; cell < 200; ++cell)
        ASSERT_EQ(board.display(cell), gLevelBallType[99][cell / 10][cell % 10]);
    EXPECT_EQ(board.logical(200), before[0]);
    EXPECT_FALSE(board.shiftRowsDown(3)); // an odd shift would break the stagger
}

TEST(BoardSearch, FloodFillFindsBreadthFirstInDirectionOrder)
{
    Board board;
    // A small one-colour patch: cells 11, 12, 21, 22 (row 1 odd, row 2 even) and 5 far away.
    for (int cell : {11, 12, 21, 22, 5}) board.setLogical(cell, 2);
    board.setLogical(13, 3);
    game::CellList found;
    const int n = board.floodFill(
        12, [&](int c) { return board.logical(c) == 2; }, found);
    ASSERT_EQ(n, 4);
    // From 12: right 13 (other colour), up-right 3, up-left 2, left 11, down-left 22, down-right 23;
    // then from 11: ..., down-left 21.
    EXPECT_EQ(std::vector<int>(found.begin(), found.end()), (std::vector<int>{12, 11, 22, 21}));
    EXPECT_TRUE(found.contains(21));
    EXPECT_FALSE(found.contains(5));
    EXPECT_EQ(board.floodFill(
                  40, [&](int c) { return board.logical(c) == 2; }, found),
              0);
}

TEST(BoardSearch, LooseBallsAreThoseNotHangingFromRowZero)
{
    Board board;
    for (int cell : {3, 13, 23, 33}) board.setLogical(cell, 1); // a hanging chain
    for (int cell : {60, 61, 71}) board.setLogical(cell, 4);    // a floating island
    board.setLogical(1499, 16);
    game::CellList loose;
    EXPECT_EQ(board.findLooseBalls(loose), 4);
    EXPECT_EQ(std::vector<int>(loose.begin(), loose.end()), (std::vector<int>{60, 61, 71, 1499}));

    // Held only through the stagger's diagonals (15 hangs from 6 up-right, 25 from 15), and
    // a ball at the right edge that must not reach round to the next row's column 0 (30).
    board.clear();
    for (int cell : {0, 10, 20, 30, 6, 15, 25, 8, 18, 28, 39}) board.setLogical(cell, 2);
    EXPECT_EQ(board.findLooseBalls(loose), 1);
    EXPECT_EQ(loose.cells[0], 39);

    // Every level's layout hangs together at the start.
    for (int n = 1; n <= kLevelCount; ++n) {
        board.loadLevel(n);
        EXPECT_EQ(board.findLooseBalls(loose), 0) << "level " << n;
    }
}

// After its first search the loose-ball search walks only from the cells where balls came
// or went (and the board keeps count of the colours it holds): over long runs of the changes play makes (balls laid anywhere, groups taken
// out, loose balls dropped or left hanging, the board copied into a reused one between
// searches, a shift down) it finds what a search of the whole board finds.
TEST(BoardSearch, LooseBallsFromTheChangesMatchAWholeBoardSearch)
{
    // A board that has never been searched searches the whole of it.
    auto wholeSearch = [](const Board& b) {
        Board fresh;
        for (int cell = 0; cell < b.usedEnd(); ++cell) fresh.setLogical(cell, b.logical(cell));
        game::CellList loose;
        fresh.findLooseBalls(loose);
        return std::vector<int>(loose.begin(), loose.end());
    };
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    game::CellList loose;
    Board reused;
    for (int level : {1, 12, 60, 97, 130}) {
        Board board;
        board.loadLevel(level);
        for (int round = 0; round < 300; ++round) {
            const int end = std::max(board.usedEnd(), 10);
            switch (pick(6)) {
            case 0: // a few balls laid, some touching the board, some anywhere
                for (int k = pick(4); k >= 0; --k) board.setLogical(pick(end + 20), 1 + pick(6));
                break;
            case 1: // a group of neighbours taken out
            {
                int cell = pick(end);
                for (int k = pick(8); k >= 0 && cell != Board::kNoCell; --k) {
                    board.setBoth(cell, 0);
                    cell = Board::getNextBallWithDirection(cell, pick(6));
                }
                break;
            }
            case 2: board.setLogical(pick(end), -1); break; // not a ball either
            case 3:
                reused = board;
                board = reused;
                break;
            case 4:
                if (pick(10) == 0) board.shiftRowsDown(2);
                break;
            default: break;
            }
            // The colour count the shooter's colour scan stops on follows every change too.
            std::array<bool, 8> colours{};
            for (int code : board.logicalBoard())
                if (code >= 1 && code <= 7) colours[code] = true;
            ASSERT_EQ(board.colourKinds(), std::count(colours.begin(), colours.end(), true))
                << "level " << level << " round " << round;
            const std::vector<int> expected = wholeSearch(board);
            ASSERT_EQ(board.findLooseBalls(loose), static_cast<int>(expected.size()))
                << "level " << level << " round " << round;
            ASSERT_EQ(std::vector<int>(loose.begin(), loose.end()), expected)
                << "level " << level << " round " << round;
            if (pick(3) != 0) // mostly they drop, as in play; else they stay for the next search
                for (int cell : expected) board.setBoth(cell, 0);
        }
    }
}

// Assigning into a board that held more (the bot reuses one board for every probe shot)
// leaves nothing of its own behind, in either board, and takes all of the other's.
TEST(BoardCopy, AssignmentIntoAFullerBoardLeavesNothingBehind)
{
    Board full;
    full.loadLevel(60);
    full.setBoth(1499, 3);
    full.setDisplay(1200, 5);
    full.setLogical(900, -1);

    Board small;
    small.setBoth(12, 4);
    small.setDisplay(30, 2);

    Board reused = full;
    reused = small;
    EXPECT_EQ(reused.logicalBoard(), small.logicalBoard());
    EXPECT_EQ(reused.displayBoard(), small.displayBoard());
    EXPECT_EQ(reused.usedEnd(), small.usedEnd());
    reused = full;
    EXPECT_EQ(reused.logicalBoard(), full.logicalBoard());
    EXPECT_EQ(reused.displayBoard(), full.displayBoard());
    EXPECT_EQ(reused.catSlots(), full.catSlots());
    reused = small;
    EXPECT_EQ(reused.logical(900), 0);
    EXPECT_EQ(reused.display(1200), 0);
}

} // namespace
