// Which board cells have a ball node right now, as the scene's ball batch would say.
// The rules keep this beside the two boards because several of them ask for the node and
// not for a code: a cell is free for a settling ball when it has no node, a touch needs
// the node, and a ball that is still animating ignores a new bump. The scene does not
// read it; it mirrors the events that change it.
#pragma once

#include "engine/base/Vec2.h"
#include "game/play/Board.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace game {

class BallNodes {
public:
    static constexpr int kCells = Board::kCells;

    // Only the cells below the used end (see usedEnd()) are stored and copied: a bot's
    // probe copies the nodes for every shot it tries, and the balls fill the top rows.
    BallNodes() {}
    BallNodes(const BallNodes& other) { *this = other; }
    BallNodes& operator=(const BallNodes& other);

    bool has(int cell) const { return inUse(cell) && id_[cell] != 0; }
    // The node's identity: a new node in the same cell gets a new id, so a delayed
    // removal meant for an old node can tell that it is gone.
    uint32_t id(int cell) const { return inUse(cell) ? id_[cell] : 0; }

    // Creates the node of a cell, replacing any node there; returns its id.
    uint32_t create(int cell);
    void remove(int cell);
    // Removes the node only if it is still the one with `id`; true when it did.
    bool removeIf(int cell, uint32_t id);
    void clear();

    // Where the node stands relative to its cell's centre (0 at rest). The rules leave
    // it at 0; a scene that wants touches to follow its animations writes it.
    engine::Vec2 offset(int cell) const
    {
        return inUse(cell) ? engine::Vec2{offset_[cell].x, offset_[cell].y} : engine::Vec2{};
    }
    void setOffset(int cell, engine::Vec2 o)
    {
        if (!valid(cell)) return;
        use(cell);
        offset_[cell] = {o.x, o.y};
        const float reach = std::max(std::fabs(o.x), std::fabs(o.y));
        if (reach > maxOffset_) maxOffset_ = reach;
    }
    // No offset has ever been larger than this on either axis (the collision check skips
    // the rows no node can reach).
    float maxOffset() const { return maxOffset_; }

    // Running an action until tick `until` (settle move, bump, fade).
    bool busy(int cell, int64_t now) const { return inUse(cell) && busyUntil_[cell] > now; }
    void setBusyUntil(int cell, int64_t until);

    int count() const;
    // Every cell from this index on has no node, no offset and no busy time, and its
    // storage is not kept (it is set to those values when a cell there is first written).
    int usedEnd() const { return usedEnd_; }

private:
    static constexpr bool valid(int cell) { return cell >= 0 && cell < kCells; }
    bool inUse(int cell) const { return cell >= 0 && cell < usedEnd_; }
    // Brings the used end past `cell` (a valid cell), clearing the cells it takes in.
    void use(int cell)
    {
        if (cell < usedEnd_) return;
        std::fill(id_.begin() + usedEnd_, id_.begin() + cell + 1, 0u);
        std::fill(busyUntil_.begin() + usedEnd_, busyUntil_.begin() + cell + 1, int64_t{0});
        std::fill(offset_.begin() + usedEnd_, offset_.begin() + cell + 1, Offset{0.0f, 0.0f});
        usedEnd_ = cell + 1;
    }

    // [0, usedEnd_) hold the nodes; the rest is not read (and not initialised).
    int usedEnd_ = 0;
    std::array<uint32_t, kCells> id_;
    std::array<int64_t, kCells> busyUntil_;
    // Plain floats: engine::Vec2 zeroes itself, which would clear the whole array.
    struct Offset {
        float x;
        float y;
    };
    std::array<Offset, kCells> offset_;
    uint32_t nextId_ = 1;
    float maxOffset_ = 0.0f;
};

} // namespace game
