/*
 * Keeps the per-cell node records in arrays that are valid only below usedEnd_. Writing to a cell
 * first calls use(), which clears the cells taken in; removing a node never lowers the end.
 */
#include "game/play/rules/BallNodes.h"

#include <algorithm>

namespace game {

BallNodes& BallNodes::operator=(const BallNodes& other)
{
    if (this == &other) return *this;
    usedEnd_ = other.usedEnd_;
    std::copy_n(other.id_.data(), usedEnd_, id_.data());
    std::copy_n(other.busyUntil_.data(), usedEnd_, busyUntil_.data());
    std::copy_n(other.offset_.data(), usedEnd_, offset_.data());
    nextId_ = other.nextId_;
    maxOffset_ = other.maxOffset_;
    return *this;
}

uint32_t BallNodes::create(int cell)
{
    if (!valid(cell)) return 0;
    use(cell);
    id_[cell] = nextId_++;
    // Id 0 means no node, so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    busyUntil_[cell] = 0;
    offset_[cell] = {0.0f, 0.0f};
    return id_[cell];
}

void BallNodes::remove(int cell)
{
    if (!inUse(cell)) return;
    id_[cell] = 0;
    busyUntil_[cell] = 0;
    offset_[cell] = {0.0f, 0.0f};
}

bool BallNodes::removeIf(int cell, uint32_t id)
{
    if (!valid(cell) || id == 0 || id_[cell] != id) return false;
    remove(cell);
    return true;
}

void BallNodes::clear()
{
    // nextId_ runs on, so new nodes do not repeat recent ids.
    usedEnd_ = 0; // the cells are cleared as they are taken in again
}

void BallNodes::setBusyUntil(int cell, int64_t until)
{
    // Busy time is only ever extended: with 20 stored, a call with 12 changes nothing.
    if (!valid(cell) || until <= (inUse(cell) ? busyUntil_[cell] : 0)) return;
    use(cell);
    busyUntil_[cell] = until;
}

int BallNodes::count() const
{
    int n = 0;
    for (int cell = 0; cell < usedEnd_; ++cell)
        if (id_[cell] != 0) ++n;
    return n;
}

} // namespace game
