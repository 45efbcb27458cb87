// Drives the on-stage nodes that have an update, timers or actions. Owned by the
// Director; nodes register when they enter the stage (or gain work while on stage)
// and unregister when they leave. Entries are weak: a destroyed node is simply gone.
//
// One tick (one fixed step of dt seconds), in this order:
//   1. per-node update(dt): lower priority first, ties by order of scheduleUpdate;
//   2. timers, node by node in order of registration, each node's in order of scheduling;
//   3. actions, node by node in order of registration, each node's in order of running.
// Work added during a tick: a node that joins the scheduler then (its first update,
// timer or action) starts with the next tick, and so does an action run from another
// action of the same node. A timer or action added to a node already in the scheduler
// takes part in the phases of this tick still to come (an action run from update()
// takes its first step in the same tick). Work removed during a tick does not run
// again, even later in the same tick.
//
// Timers: each timer accumulates the elapsed time. It fires when the accumulator
// reaches the delay (first fire) or the interval (later fires), and the delay or
// interval is then subtracted, so the remainder carries over: a 0.04 s timer at
// 60 steps a second fires on steps 3, 5, 8, 10, 12, 15, ... (5 fires every 12 steps,
// 25 a second, exactly on average).
// A timer fires at most once per tick; an interval shorter than a step fires every
// step (the surplus is dropped rather than banked). A tolerance of 1e-6 s makes
// intervals that are whole numbers of steps (0.05 s = 3 steps) fire on exactly that
// step despite float rounding. The call-back receives the time since its last fire.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    void tick(float dt);

    // Called by Node; game code does not call these.
    void registerNode(Node& node);
    void unregisterNode(Node& node);
    void markUpdatesDirty() { updatesDirty_ = true; }

    // Nodes currently registered (for tests and statistics).
    size_t registeredCount() const;
    uint64_t ticks() const { return ticks_; }

private:
    struct Entry {
        std::weak_ptr<Node> node;
        Node* raw = nullptr; // the same node, looked at without a reference while it lives
        uint64_t token = 0;
    };
    static std::shared_ptr<Node> live(const Entry& e);
    // The entry's node while it lives and is still registered under this entry, without
    // taking a reference (two atomic counts a node and phase): a tick locks only the nodes
    // it calls into. Nodes are made and destroyed on the scene's one thread, so a node that
    // has not expired stays alive until something is called.
    static Node* peek(const Entry& e);
    void compact();
    void rebuildUpdates();

    std::vector<Entry> members_;
    std::vector<Entry> updates_;
    bool updatesDirty_ = false;
    bool inTick_ = false;
    size_t staleCount_ = 0;
    uint64_t nextToken_ = 1;
    uint64_t ticks_ = 0;
};

} // namespace engine
