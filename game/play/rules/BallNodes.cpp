#include "game/play/rules/BallNodes.h"

namespace game {

uint32_t BallNodes::create(int cell)
{
    if (!valid(cell)) return 0;
    id_[cell] = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    busyUntil_[cell] = 0;
    offset_[cell] = {};
    return id_[cell];
}

void BallNodes::remove(int cell)
{
    if (!valid(cell)) return;
    id_[cell] = 0;
    busyUntil_[cell] = 0;
    offset_[cell] = {};
}

bool BallNodes::removeIf(int cell, uint32_t id)
{
    if (!valid(cell) || id == 0 || id_[cell] != id) return false;
    remove(cell);
    return true;
}

void BallNodes::clear()
{
    id_.fill(0);
    busyUntil_.fill(0);
    offset_.fill({});
}

void BallNodes::setBusyUntil(int cell, int64_t until)
{
    if (valid(cell) && until > busyUntil_[cell]) busyUntil_[cell] = until;
}

int BallNodes::count() const
{
    int n = 0;
    for (uint32_t id : id_)
        if (id != 0) ++n;
    return n;
}

} // namespace game
