// The board of level play and challenge play: 150 staggered rows of 10 cells, the ball
// codes the rules see (logical board) and show (display board), the cats' cells, and
// the hex geometry that turns cells into screen points and back. Pure data and
// arithmetic: no nodes, no drawing, so rules and bots can run it headless.
//
// Cells are numbered row * 10 + column, row 0 at the top; odd rows sit half a ball to
// the right of even rows. -1 (kNoCell) means "no cell" everywhere.
#pragma once

#include "engine/base/Vec2.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace game {

// A point in window points, origin bottom-left, y up (the engine's convention).
using BoardPoint = engine::Vec2;

// The lengths a play scene computes once from the window (all in points).
struct BoardGeometry {
    float ballDiameter = 0.0f; // d: 45 * fScaleX, also the distance between neighbours
    float rowHeight = 0.0f;    // h: d * cos 30 degrees
    float leftLimit = 0.0f;    // x of column 0 in an even row; centres the 10.5 balls
    float boardTop = 0.0f;     // y of row 0's centres; follows the ceiling during play
    float deadLineY = 0.0f;
    float warningY = 0.0f; // dead line + 2 d
    float halfHeight = 0.0f;
    BoardPoint shooterPoint;
    BoardPoint nextBallPoint;

    // Level play: dead line at 0.14 H + 130 fScaleN.
    static BoardGeometry forLevelPlay(float winWidth, float winHeight, float fScaleX, float fScaleN);
    // Challenge play: the same, with the dead line at 0.14 H + 110 fScaleN.
    static BoardGeometry forChallenge(float winWidth, float winHeight, float fScaleX, float fScaleN);
};

// A list of cells found by one search, in the order found (fixed capacity: the board).
// Only the first `count` cells are ever read, so only they are copied, and a new list's
// storage is not cleared: the bot's probe copies carry several of these.
struct CellList {
    CellList() {}
    CellList(const CellList& other)
        : count(other.count)
    {
        std::copy_n(other.cells.data(), count, cells.data());
    }
    CellList& operator=(const CellList& other)
    {
        count = other.count;
        std::copy_n(other.cells.data(), count, cells.data());
        return *this;
    }
    std::array<int, 1500> cells; // [0, count) hold the list
    int count = 0;
    void clear() { count = 0; }
    void push(int cell) { cells[count++] = cell; }
    bool contains(int cell) const;
    const int* begin() const { return cells.data(); }
    const int* end() const { return cells.data() + count; }
};

// What the board does not hold, on purpose:
// - ball sprites: the scene owns them (tag 1000 + cell); "free for a settling ball"
//   means "no sprite" and is the scene's question;
// - the scratch of the searches (group list, rainbow list, connected list, burst step):
//   the matching code keeps them as CellLists and builds its group search on floodFill
//   (with its own acceptance rule: same colour or rainbow, centre below the window top)
//   and its loose-ball check on findLooseBalls;
// - cat rescue counting and the boss state: only the cats' cells live here.
class Board {
public:
    static constexpr int kRows = 150;
    static constexpr int kColumns = 10;
    static constexpr int kCells = kRows * kColumns;
    static constexpr int kNoCell = -1;
    static constexpr int kLayoutCells = 400; // a level's layout fills rows 0-39
    static constexpr int kCatSlots = 13;
    static constexpr int kBossAnchorCell = 5; // row 0, column 5
    static constexpr int kBossAnchorCode = 21;

    // Cell arithmetic. cellAt returns kNoCell outside rows 0-149 / columns 0-9.
    static constexpr bool isCell(int index) { return index >= 0 && index < kCells; }
    static constexpr int rowOf(int index) { return index / kColumns; }
    static constexpr int columnOf(int index) { return index % kColumns; }
    static constexpr int cellAt(int row, int column)
    {
        return (row < 0 || row >= kRows || column < 0 || column >= kColumns) ? kNoCell
                                                                             : row * kColumns + column;
    }

    // Neighbour of `index` in direction 0-5 (0 right, then counter-clockwise by 60
    // degrees: up-right, up-left, left, down-left, down-right); kNoCell when the
    // neighbour falls off the board, the index is no cell or the direction is not 0-5.
    static int getNextBallWithDirection(int index, int direction)
    {
        // Neighbour offsets (row, column) by direction, for even and odd rows.
        static constexpr int kEven[6][2] = {{0, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
        static constexpr int kOdd[6][2] = {{0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, 0}, {1, 1}};
        if (!isCell(index) || direction < 0 || direction > 5) return kNoCell;
        const int row = rowOf(index);
        const auto& off = (row % 2 == 0) ? kEven[direction] : kOdd[direction];
        return cellAt(row + off[0], columnOf(index) + off[1]);
    }

    // Degrees <-> radians with the game's pi of 3.141592 (see Board.cpp for rounding).
    static float getRadian(float degrees);
    static float getDegree(float radians);

    Board() = default;
    explicit Board(const BoardGeometry& geometry)
        : geometry_(geometry)
    {}
    Board(const Board&) = default;
    // Copies only the used parts of the two boards (and clears what this one used past
    // them): a bot that copies the board into the same Board for each probe shot copies a
    // few rows, not all 150.
    Board& operator=(const Board& other);

    BoardGeometry& geometry() { return geometry_; }
    const BoardGeometry& geometry() const { return geometry_; }
    // The board top is the one geometry value that moves during play.
    void setBoardTop(float y) { geometry_.boardTop = y; }
    float boardTop() const { return geometry_.boardTop; }

    // Centre of cell (row, column) with the current board top; no range check.
    BoardPoint getBallPosition(int row, int column) const
    {
        const float d = geometry_.ballDiameter;
        const float x = (row % 2 != 0) ? geometry_.leftLimit + (static_cast<float>(column) + 0.5f) * d
                                       : geometry_.leftLimit + static_cast<float>(column) * d;
        return {x, geometry_.boardTop - static_cast<float>(row) * geometry_.rowHeight};
    }
    BoardPoint getBallPosition(int index) const { return getBallPosition(rowOf(index), columnOf(index)); }
    // The cell under a point (item targeting), or kNoCell off the board.
    int getCellAtPoint(BoardPoint p) const;

    // Rows from row 0 down to the lowest ball of the logical board; 0 when empty.
    int getAllBallHeight() const;
    // y of the lowest row's centres: board top - (height - 1) * row height; for an empty
    // board this is one row above row 0 (the descent and dead-line tests use it).
    float lowestRowY() const;
    // Fills the top row list from row 0 of the logical board; returns its ball count.
    int getAllTopBallCount();
    const std::array<int, kColumns>& topRowList() const { return topRow_; }

    // Level play: layout of `level` (1-130) into both boards, the boss anchor (code 21
    // in cell 5) on boss levels, and the 13 cat slots. Levels outside 1-130 load empty.
    void loadLevel(int level);
    // Challenge play: the layout alone (no anchor, no cats) into rows 0-39.
    void loadLayout(int level);
    // Challenge refill: rows 0 to rowCount-1 of `level`'s layout into both boards.
    void loadLayoutRows(int level, int rowCount);
    // Challenge refill: every ball moves `rows` rows down (an even count keeps the
    // stagger); balls pushed past row 149 are lost. Returns false for an odd count.
    bool shiftRowsDown(int rows);
    // Empties both boards and the cat slots.
    void clear();

    // Ball codes. Out-of-range cells read as 0 and ignore writes.
    int logical(int cell) const { return isCell(cell) ? logical_[cell] : 0; }
    int display(int cell) const { return isCell(cell) ? display_[cell] : 0; }
    void setLogical(int cell, int code)
    {
        if (!isCell(cell)) return;
        if (heldKnown_ && (logical_[cell] > 0) != (code > 0)) noteChange(cell);
        countColour(logical_[cell], -1);
        countColour(code, +1);
        logical_[cell] = code;
        if (code > 0 && cell >= usedEnd_) usedEnd_ = cell + 1;
        if (code != 0 && cell >= logicalEnd_) logicalEnd_ = cell + 1;
    }
    void setDisplay(int cell, int code)
    {
        if (!isCell(cell)) return;
        display_[cell] = code;
        if (code != 0 && cell >= displayEnd_) displayEnd_ = cell + 1;
    }
    void setBoth(int cell, int code)
    {
        setLogical(cell, code);
        setDisplay(cell, code);
    }
    const std::array<int32_t, kCells>& logicalBoard() const { return logical_; }
    // No cell from this index on holds a logical ball (a bound that grows as balls are set
    // and comes down to the last ball when the board's height is asked for): the scans over
    // the board stop here instead of at row 149.
    int usedEnd() const { return usedEnd_; }
    const std::array<int32_t, kCells>& displayBoard() const { return display_; }
    // How many of the seven colours (codes 1-7) the logical board holds: a scan for the
    // colours on the board can stop once it has seen that many.
    int colourKinds() const
    {
        int kinds = 0;
        for (int code = 1; code <= 7; ++code) kinds += colourBalls_[code] > 0 ? 1 : 0;
        return kinds;
    }

    // Cat slots: (row, column) per slot, -1, -1 when empty or rescued.
    const std::array<std::array<int, 2>, kCatSlots>& catSlots() const { return cats_; }
    int catTotal() const { return catTotal_; } // used slots at load time
    // First slot whose cell is `cell`, or -1.
    int catSlotAt(int cell) const;
    // Empties the slot holding `cell` (a rescue); returns the slot or -1 if none.
    int takeCat(int cell);
    // Tools and tests: hides a cat in `cell` in slot 0-12 (kNoCell empties the slot) and
    // counts the used slots again as the cat total.
    void setCat(int slot, int cell);

    // Connectivity primitive for the group and loose-ball searches: breadth-first from
    // `start`, neighbours taken in direction order 0-5, each cell once; a cell joins
    // when accept(cell) is true (start included). Returns the count found into `out`.
    template <class Accept> int floodFill(int start, Accept&& accept, CellList& out) const;

    // Loose balls: every logical ball with no chain of balls up to row 0, listed in index
    // order into `loose`; returns their count. After a first search of the whole board it
    // searches only from the cells where a ball came or went since the last one (see
    // heldKnown_), which finds the same balls.
    int findLooseBalls(CellList& loose) const;

private:
    // A ball laid in or taken from `cell` while heldKnown_ is set.
    void noteChange(int cell)
    {
        if (logical_[cell] > 0 && !heldRemoved_) {
            // A listed ball that goes holds up no ball that is not listed as well.
            if (std::find(changed_.data(), changed_.data() + changedCount_, cell) !=
                changed_.data() + changedCount_)
                return;
            heldRemoved_ = true;
        }
        if (changedCount_ < kChangedCells) changed_[changedCount_++] = static_cast<int16_t>(cell);
        else heldKnown_ = false;
    }
    int findAllLooseBalls(CellList& loose) const;
    void countColour(int code, int by)
    {
        if (code >= 1 && code <= 7) colourBalls_[code] += by;
    }
    void countAllColours();
    int findLooseBallsFromChanges(CellList& loose) const;

    BoardGeometry geometry_;
    std::array<int32_t, kCells> logical_{};
    std::array<int32_t, kCells> display_{};
    mutable int usedEnd_ = 0; // see usedEnd()
    // No cell from here on holds any code (what the copy takes; these never come down).
    int logicalEnd_ = 0;
    int displayEnd_ = 0;
    std::array<int, 8> colourBalls_{}; // logical balls of each colour code (1-7)
    std::array<int, kColumns> topRow_{};
    // Every slot starts empty: a slot of (0, 0) would hide a cat in cell 0.
    static constexpr std::array<std::array<int, 2>, kCatSlots> noCats()
    {
        std::array<std::array<int, 2>, kCatSlots> slots{};
        for (auto& slot : slots) slot = {-1, -1};
        return slots;
    }
    std::array<std::array<int, 2>, kCatSlots> cats_ = noCats();
    int catTotal_ = 0;
    // What the last loose-ball search leaves known. While heldKnown_ is set, changed_ lists
    // the balls the search found loose and every cell where a ball was laid or taken away
    // since; every loose ball now is in the group of touching balls of a listed cell or of
    // a neighbour of one: a ball laid is listed, and a ball cut loose had its way up through
    // a cell that was emptied, beside a ball of its group. Until a ball held at the search
    // is taken away (heldRemoved_), every ball not listed is still held: a listed ball holds
    // up only listed ones. Whole-board writes (a load, a shift, a clear) and a full list
    // forget it all; the next search then covers the whole board.
    static constexpr int kChangedCells = 96;
    mutable bool heldKnown_ = false;
    mutable bool heldRemoved_ = false;
    mutable int changedCount_ = 0;
    mutable std::array<int16_t, kChangedCells> changed_{};
};

template <class Accept> int Board::floodFill(int start, Accept&& accept, CellList& out) const
{
    out.clear();
    if (!isCell(start) || !accept(start)) return 0;
    std::array<uint8_t, kCells> seen{};
    seen[start] = 1;
    out.push(start);
    for (int i = 0; i < out.count; ++i) {
        const int cell = out.cells[i];
        for (int dir = 0; dir < 6; ++dir) {
            const int n = getNextBallWithDirection(cell, dir);
            if (n == kNoCell || seen[n]) continue;
            seen[n] = 1;
            if (accept(n)) out.push(n);
        }
    }
    return out.count;
}

} // namespace game
