#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

std::shared_ptr<Node> Scheduler::live(const Entry& e)
{
    std::shared_ptr<Node> n = e.node.lock();
    if (n && n->inScheduler_ && n->schedulerToken_ == e.token) return n;
    return nullptr;
}

Node* Scheduler::peek(const Entry& e)
{
    if (e.node.expired()) return nullptr;
    Node* n = e.raw;
    return n->inScheduler_ && n->schedulerToken_ == e.token ? n : nullptr;
}

void Scheduler::registerNode(Node& node)
{
    if (node.inScheduler_) return;
    node.inScheduler_ = true;
    node.schedulerToken_ = nextToken_++;
    members_.push_back({node.weak_from_this(), &node, node.schedulerToken_});
    if (node.updateScheduled_) updatesDirty_ = true;
}

void Scheduler::unregisterNode(Node& node)
{
    if (!node.inScheduler_) return;
    node.inScheduler_ = false;
    ++staleCount_;
    updatesDirty_ = true;
}

size_t Scheduler::registeredCount() const
{
    return static_cast<size_t>(
        std::count_if(members_.begin(), members_.end(), [](const Entry& e) { return live(e) != nullptr; }));
}

void Scheduler::compact()
{
    if (staleCount_ == 0) return;
    std::erase_if(members_, [](const Entry& e) { return peek(e) == nullptr; });
    staleCount_ = 0;
    updatesDirty_ = true;
}

void Scheduler::rebuildUpdates()
{
    struct Keyed {
        int priority;
        uint64_t order;
        Entry entry;
    };
    std::vector<Keyed> keyed;
    for (const Entry& e : members_) {
        if (Node* n = peek(e); n && n->updateScheduled_)
            keyed.push_back({n->updatePriority_, n->updateOrder_, e});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& l, const Keyed& r) {
        return l.priority != r.priority ? l.priority < r.priority : l.order < r.order;
    });
    updates_.clear();
    for (auto& k : keyed) updates_.push_back(k.entry);
    updatesDirty_ = false;
}

void Scheduler::tick(float dt)
{
    ++ticks_;
    compact();
    if (updatesDirty_) rebuildUpdates();
    inTick_ = true;

    // Entries appended during the tick (nodes registering now) sit past these counts and
    // wait for the next tick; nothing is erased until the next compact().
    // A node is locked only to call into it: a call may drop the last other owner, and the
    // node must live through its own call.
    const size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        Node* p = peek(updates_[i]);
        if (p && p->updateScheduled_ && p->running_ && !p->paused_) live(updates_[i])->update(dt);
    }

    const size_t memberCount = members_.size();
    for (size_t i = 0; i < memberCount; ++i) {
        Node* p = peek(members_[i]);
        if (p && !p->timers_.empty() && p->running_ && !p->paused_) live(members_[i])->tickTimers(dt);
    }
    for (size_t i = 0; i < memberCount; ++i) {
        Node* p = peek(members_[i]);
        if (!p) continue;
        if (!p->actions_.empty() && p->running_ && !p->paused_) {
            std::shared_ptr<Node> n = live(members_[i]);
            n->tickActions(dt);
            if (n->inScheduler_ && !n->hasScheduledWork()) unregisterNode(*n);
        } else if (!p->hasScheduledWork()) {
            // A node whose work is all done leaves the scheduler until it gets more.
            unregisterNode(*p);
        }
    }
    inTick_ = false;
}

} // namespace engine
