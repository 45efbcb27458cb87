#include "game/play/Board.h"

#include "game/data/LevelRules.h"
#include "game/data/LevelTables.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace game {
namespace {

constexpr double kPi = 3.141592; // the game's pi, used for every angle conversion

BoardGeometry makeGeometry(float w, float h, float fScaleX, float fScaleN, float deadLineOffset)
{
    BoardGeometry g;
    g.ballDiameter = 45.0f * fScaleX;
    g.rowHeight = static_cast<float>(g.ballDiameter * std::cos(30.0 * kPi / 180.0));
    g.leftLimit = g.ballDiameter / 2.0f + (w - 10.5f * g.ballDiameter) / 2.0f;
    g.boardTop = h;
    g.deadLineY = 0.14f * h + deadLineOffset * fScaleN;
    g.warningY = g.deadLineY + 2.0f * g.ballDiameter;
    g.halfHeight = 0.5f * h;
    g.shooterPoint = {0.5f * w, 0.14f * h + 30.0f * fScaleN};
    g.nextBallPoint = {0.2f * w, 0.14f * h + 30.0f * fScaleN};
    return g;
}

} // namespace

BoardGeometry BoardGeometry::forLevelPlay(float w, float h, float fScaleX, float fScaleN)
{
    return makeGeometry(w, h, fScaleX, fScaleN, 130.0f);
}

BoardGeometry BoardGeometry::forChallenge(float w, float h, float fScaleX, float fScaleN)
{
    return makeGeometry(w, h, fScaleX, fScaleN, 110.0f);
}

bool CellList::contains(int cell) const { return std::find(begin(), end(), cell) != end(); }

// Degrees to radians in double precision, then to float.
float Board::getRadian(float degrees)
{
    return static_cast<float>(static_cast<double>(degrees) * kPi / 180.0);
}

// The product by 180 is a float product; the division is done in double.
float Board::getDegree(float radians)
{
    const float product = radians * 180.0f;
    return static_cast<float>(static_cast<double>(product) / kPi);
}

int Board::getCellAtPoint(BoardPoint p) const
{
    const float d = geometry_.ballDiameter;
    const float h = geometry_.rowHeight;
    if (d <= 0.0f || h <= 0.0f) return kNoCell;
    // The integer part (towards zero), as the touch rule has it: a touch up to a row
    // height above row 0 still names row 0. Range-checked in floating point first, so a
    // far-off (or NaN) touch cannot overflow the conversion.
    const float rowF = std::trunc((geometry_.boardTop - p.y + d / 2.0f) / h);
    if (!(rowF >= 0.0f && rowF < static_cast<float>(kRows))) return kNoCell;
    const int row = static_cast<int>(rowF);
    const float fromLeft = (row % 2 != 0) ? p.x - geometry_.leftLimit : p.x - geometry_.leftLimit + d / 2.0f;
    const float columnF = std::trunc(fromLeft / d);
    if (!(columnF >= 0.0f && columnF < static_cast<float>(kColumns))) return kNoCell;
    return cellAt(row, static_cast<int>(columnF));
}

Board& Board::operator=(const Board& other)
{
    if (this == &other) return *this;
    geometry_ = other.geometry_;
    // Past these ends every cell is 0, in both boards.
    auto copyUsed = [](std::array<int32_t, kCells>& to, int toEnd, const std::array<int32_t, kCells>& from,
                       int fromEnd) {
        std::copy_n(from.data(), fromEnd, to.data());
        if (toEnd > fromEnd) std::fill(to.data() + fromEnd, to.data() + toEnd, 0);
    };
    copyUsed(logical_, logicalEnd_, other.logical_, other.logicalEnd_);
    copyUsed(display_, displayEnd_, other.display_, other.displayEnd_);
    usedEnd_ = other.usedEnd_;
    logicalEnd_ = other.logicalEnd_;
    displayEnd_ = other.displayEnd_;
    topRow_ = other.topRow_;
    colourBalls_ = other.colourBalls_;
    cats_ = other.cats_;
    catTotal_ = other.catTotal_;
    heldKnown_ = other.heldKnown_;
    heldRemoved_ = other.heldRemoved_;
    changedCount_ = other.changedCount_;
    std::copy_n(other.changed_.data(), changedCount_, changed_.data());
    return *this;
}

int Board::getAllBallHeight() const
{
    // The bound is brought down to the last ball while it is found.
    for (int cell = usedEnd_ - 1; cell >= 0; --cell) {
        if (logical_[cell] <= 0) continue;
        usedEnd_ = cell + 1;
        return rowOf(cell) + 1;
    }
    usedEnd_ = 0;
    return 0;
}

float Board::lowestRowY() const
{
    return geometry_.boardTop - static_cast<float>(getAllBallHeight() - 1) * geometry_.rowHeight;
}

int Board::getAllTopBallCount()
{
    int count = 0;
    for (int c = 0; c < kColumns; ++c) {
        topRow_[c] = logical_[c] > 0 ? logical_[c] : 0;
        if (topRow_[c] > 0) ++count;
    }
    return count;
}

void Board::clear()
{
    logical_.fill(0);
    display_.fill(0);
    usedEnd_ = 0;
    logicalEnd_ = 0;
    displayEnd_ = 0;
    topRow_.fill(0);
    colourBalls_.fill(0);
    for (auto& slot : cats_) slot = {-1, -1};
    catTotal_ = 0;
    heldKnown_ = false;
}

void Board::countAllColours()
{
    colourBalls_.fill(0);
    for (int cell = 0; cell < logicalEnd_; ++cell) countColour(logical_[cell], +1);
}

void Board::loadLayout(int level)
{
    clear();
    loadLayoutRows(level, kLevelRows);
}

void Board::loadLayoutRows(int level, int rowCount)
{
    if (level < 1 || level > kLevelCount) return;
    rowCount = std::clamp(rowCount, 0, kLevelRows);
    const int* layout = &gLevelBallType[level - 1][0][0];
    for (int i = 0; i < rowCount * kColumns; ++i) {
        display_[i] = layout[i];
        countColour(logical_[i], -1);
        countColour(layout[i], +1);
        logical_[i] = layout[i];
    }
    usedEnd_ = std::max(usedEnd_, rowCount * kColumns);
    heldKnown_ = false;
    logicalEnd_ = std::max(logicalEnd_, rowCount * kColumns);
    displayEnd_ = std::max(displayEnd_, rowCount * kColumns);
}

void Board::loadLevel(int level)
{
    clear();
    if (level < 1 || level > kLevelCount) return;
    loadLayoutRows(level, kLevelRows);
    if (isBossLevel(level)) setBoth(kBossAnchorCell, kBossAnchorCode);
    for (int k = 0; k < kCatSlots; ++k) {
        cats_[k] = {gLevelTargetCatPos[level - 1][k][0], gLevelTargetCatPos[level - 1][k][1]};
        if (cats_[k][0] >= 0) ++catTotal_;
    }
}

bool Board::shiftRowsDown(int rows)
{
    if (rows < 0 || rows % 2 != 0) return false;
    const int by = rows * kColumns;
    for (int cell = kCells - 1; cell >= 0; --cell) {
        const int to = cell + by;
        if (to < kCells) {
            logical_[to] = logical_[cell];
            display_[to] = display_[cell];
        }
        if (cell < by) logical_[cell] = display_[cell] = 0;
    }
    usedEnd_ = std::min(kCells, usedEnd_ + by);
    heldKnown_ = false;
    logicalEnd_ = std::min(kCells, logicalEnd_ + by);
    displayEnd_ = std::min(kCells, displayEnd_ + by);
    countAllColours(); // balls pushed past row 149 are gone
    return true;
}

int Board::catSlotAt(int cell) const
{
    if (!isCell(cell)) return -1;
    for (int k = 0; k < kCatSlots; ++k)
        if (cats_[k][0] >= 0 && cats_[k][0] * kColumns + cats_[k][1] == cell) return k;
    return -1;
}

void Board::setCat(int slot, int cell)
{
    if (slot < 0 || slot >= kCatSlots) return;
    cats_[slot] = isCell(cell) ? std::array<int, 2>{rowOf(cell), columnOf(cell)} : std::array<int, 2>{-1, -1};
    catTotal_ = 0;
    for (const auto& c : cats_) catTotal_ += c[0] >= 0 ? 1 : 0;
}

int Board::takeCat(int cell)
{
    const int k = catSlotAt(cell);
    if (k >= 0) cats_[k] = {-1, -1};
    return k;
}

int Board::findLooseBalls(CellList& loose) const
{
    const int n = heldKnown_ ? findLooseBallsFromChanges(loose) : findAllLooseBalls(loose);
    // What was found is all that hangs on nothing now.
    heldKnown_ = n <= kChangedCells;
    heldRemoved_ = false;
    changedCount_ = 0;
    if (heldKnown_)
        for (int cell : loose) changed_[changedCount_++] = static_cast<int16_t>(cell);
    return n;
}

int Board::findLooseBallsFromChanges(CellList& loose) const
{
    // From each ball at or beside a changed cell, a walk that always goes on from the
    // highest cell it has reached (the lowest index): it ends at row 0 or at a ball known
    // held (all it walked is held), and a walk that runs out of balls has gone round a
    // loose group. Upwards first, a held ball's walk takes about a cell a row. While no
    // ball held at the last search has gone, every ball not listed is known held, and only
    // the listed ones are walked from.
    const int end = usedEnd_;
    enum : uint8_t { kUnknown, kHeld, kLoose, kWalked };
    std::array<uint8_t, kCells> state;
    std::fill_n(state.data(), end, heldRemoved_ ? uint8_t{kUnknown} : uint8_t{kHeld});
    if (!heldRemoved_)
        for (int i = 0; i < changedCount_; ++i)
            if (changed_[i] < end) state[changed_[i]] = kUnknown;
    CellList walk, frontier; // frontier: a heap, least index on top
    loose.clear();
    auto isBall = [&](int n) { return n >= 0 && n < end && logical_[n] > 0; };
    auto walkFrom = [&](int seed) {
        if (!isBall(seed) || state[seed] != kUnknown) return;
        walk.clear();
        frontier.clear();
        state[seed] = kWalked;
        walk.push(seed);
        frontier.push(seed);
        bool held = rowOf(seed) == 0;
        int* heap = frontier.cells.data();
        while (!held && frontier.count > 0) {
            std::pop_heap(heap, heap + frontier.count, std::greater<int>());
            const int cell = heap[--frontier.count];
            // (A cell of row 0 ends its walk as it is reached: every cell walked on from has
            // a row above it.)
            const int column = columnOf(cell);
            const int diagonal = rowOf(cell) % 2 == 0 ? column - 1 : column;
            int next[6];
            int k = 0;
            auto addRow = [&](int rowStart) {
                if (diagonal >= 0) next[k++] = rowStart + diagonal;
                if (diagonal + 1 < kColumns) next[k++] = rowStart + diagonal + 1;
            };
            addRow(cell - kColumns - column);
            if (column > 0) next[k++] = cell - 1;
            if (column + 1 < kColumns) next[k++] = cell + 1;
            addRow(cell + kColumns - column);
            for (int i = 0; i < k && !held; ++i) {
                const int n = next[i];
                if (!isBall(n)) continue;
                if (state[n] == kHeld) held = true;
                else if (state[n] == kUnknown) {
                    state[n] = kWalked;
                    walk.push(n);
                    held = rowOf(n) == 0;
                    frontier.push(n);
                    std::push_heap(heap, heap + frontier.count, std::greater<int>());
                }
            }
        }
        for (int cell : walk) {
            state[cell] = held ? kHeld : kLoose;
            if (!held) loose.push(cell);
        }
    };
    for (int i = 0; i < changedCount_; ++i) {
        const int cell = changed_[i];
        walkFrom(cell);
        if (heldRemoved_)
            for (int dir = 0; dir < 6; ++dir) walkFrom(getNextBallWithDirection(cell, dir));
    }
    std::sort(loose.cells.data(), loose.cells.data() + loose.count);
    return loose.count;
}

int Board::findAllLooseBalls(CellList& loose) const
{
    // Only cells below the used end hold balls, so only they are searched and marked; the
    // board itself is not copied. A ball joined to row 0 is marked as it is reached; what
    // is left unmarked hangs on nothing.
    const int end = usedEnd_;
    std::array<uint8_t, kCells> held;
    std::fill_n(held.data(), end, uint8_t{0});
    loose.clear(); // its storage is the search's stack until the loose balls are listed
    auto reach = [&](int n) {
        if (n < end && !held[n] && logical_[n] > 0) {
            held[n] = 1;
            loose.push(n);
        }
    };
    for (int c = 0; c < std::min(end, kColumns); ++c) {
        reach(c);
        while (loose.count > 0) {
            const int cell = loose.cells[--loose.count];
            const int column = columnOf(cell);
            // The six neighbours (see getNextBallWithDirection): an odd row sits half a
            // ball to the right, so its diagonal neighbours are this column and the next.
            const int diagonal = rowOf(cell) % 2 == 0 ? column - 1 : column;
            if (column + 1 < kColumns) reach(cell + 1);
            if (column > 0) reach(cell - 1);
            for (int across : {cell - kColumns, cell + kColumns}) {
                if (across < 0) continue;
                const int rowStart = across - column;
                if (diagonal >= 0) reach(rowStart + diagonal);
                if (diagonal + 1 < kColumns) reach(rowStart + diagonal + 1);
            }
        }
    }
    for (int cell = 0; cell < end; ++cell)
        if (!held[cell] && logical_[cell] > 0) loose.push(cell);
    return loose.count;
}

} // namespace game
