/*
 * Implements the scene tree's node: its transform, its ordered children, its life on and off
 * stage, and the actions, timers and updates that run on it. Adding a child to a running node
 * calls onEnter down the new subtree, which hands on the director and registers nodes that have
 * work with its scheduler; removal runs onExit and, if asked, cleanup. Work given to a node off
 * stage waits in its lists until onEnter. Call-backs may change the tree or these lists at any
 * moment, so loops that call out walk snapshots and test flags before each step.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Touch.h"

namespace engine {

namespace {
// Monotonic sequence numbers: they only order things (children with equal z,
// updates with equal priority), so one counter for the process is enough.
std::atomic<uint64_t> gSequence{0};
uint64_t nextSequence() { return ++gSequence; }

// Tolerance for "the accumulator reached the interval" against float rounding.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

Node::Node() = default;

// Children and actions can outlive the node through shared pointers held elsewhere, so their raw
// pointers back to it are cleared here. The scheduler is told too, if the node is still
// registered.
Node::~Node()
{
    for (auto& entry : actions_) {
        if (entry->action) entry->action->detachTarget();
    }
    for (auto& c : children_) c->parent_ = nullptr;
    if (inScheduler_ && director_) director_->scheduler().unregisterNode(*this);
}

// --- transform ------------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const
{
    Vec2 anchor = anchorPointInPoints();
    float x = position_.x, y = position_.y;
    // Adding the anchor here offsets its subtraction below, so at scale 1 without rotation the
    // position places the node's origin corner. Scaling and rotation still pivot on the anchor.
    if (ignoreAnchorForPosition_) {
        x += anchor.x;
        y += anchor.y;
    }
    float c = 1.0f, s = 0.0f;
    if (rotation_ != 0.0f) {
        // The angle is in degrees and is negated, so a positive rotation turns clockwise where y
        // points up.
        double r = -static_cast<double>(rotation_) * M_PI / 180.0;
        c = static_cast<float>(std::cos(r));
        s = static_cast<float>(std::sin(r));
    }
    AffineTransform t{c * scaleX_, s * scaleX_, -s * scaleY_, c * scaleY_, x, y};
    // Shifts the translation so that the anchor, not the origin, lands on the position. With
    // position (200, 100), scale 2 and an anchor of (50, 25) points, the translation becomes (200
    // - 100, 100 - 50) = (100, 50).
    if (anchor.x != 0.0f || anchor.y != 0.0f) {
        t.tx -= t.a * anchor.x + t.c * anchor.y;
        t.ty -= t.b * anchor.x + t.d * anchor.y;
    }
    return t;
}

AffineTransform Node::nodeToWorldTransform() const
{
    AffineTransform t = nodeToParentTransform();
    // Each step applies the transform so far first and the next ancestor's after it, so the order
    // of the concat arguments matters.
    for (const Node* p = parent_; p; p = p->parent_) t = concat(t, p->nodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }
Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.location()); }

Rect Node::boundingBox() const
{
    return nodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

// --- tree -------------------------------------------------------------------------

void Node::setZOrder(int z)
{
    // With a parent, the change has to go through its list, which must stay sorted by z.
    if (parent_) parent_->reorderChild(this, z);
    else zOrder_ = z;
}

void Node::addChild(std::shared_ptr<Node> child)
{
    if (child) addChild(child, child->zOrder_, child->tag_);
}
void Node::addChild(std::shared_ptr<Node> child, int z)
{
    if (child) addChild(child, z, child->tag_);
}

void Node::addChild(std::shared_ptr<Node> child, int z, int tag)
{
    if (!child || child.get() == this) return;
    if (child->parent_) {
        log("Node::addChild: node (tag %d) already has a parent; ignored", child->tag_);
        return;
    }
    child->tag_ = tag;
    Node* raw = child.get();
    insertChild(std::move(child), z);
    // Entering comes last, because onEnter takes the director from parent_, which insertChild has
    // just set.
    if (running_ && !raw->running_) raw->onEnter();
}

void Node::insertChild(std::shared_ptr<Node> child, int z)
{
    child->parent_ = this;
    child->zOrder_ = z;
    child->orderOfArrival_ = nextSequence();
    // upper_bound places the child after siblings of equal z, so they keep their order of arrival:
    // adding z 0 to children at 0, 0, 1 puts it third. The list must stay sorted for this search
    // and for visit.
    auto it = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int zz, const std::shared_ptr<Node>& n) { return zz < n->zOrder_; });
    children_.insert(it, std::move(child));
}

void Node::detachChild(size_t index, bool cleanupChild)
{
    std::shared_ptr<Node> child = children_[index]; // alive until we are done
    // onExit comes before cleanup and while parent_ is still set, so the child leaves the stage as
    // a member of the tree.
    if (child->running_) child->onExit();
    if (cleanupChild) child->cleanup();
    // onExit may have changed the tree: find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    // Cleared only if it still points here, since onExit may have moved the child to another
    // parent.
    if (child->parent_ == this) child->parent_ = nullptr;
}

void Node::removeChild(const Node* child, bool cleanupChild)
{
    if (!child) return;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanupChild);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanupChild)
{
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanupChild);
}

void Node::removeAllChildren(bool cleanupChild)
{
    auto snapshot = children_;
    for (auto& c : snapshot) {
        // An earlier child's onExit may already have removed this one, or given it another parent.
        if (c->parent_ == this) removeChild(c.get(), cleanupChild);
    }
}

void Node::removeFromParent(bool cleanupSelf)
{
    // The parent may hold the last reference, so this node may be destroyed by the time the call
    // returns.
    if (parent_) parent_->removeChild(this, cleanupSelf);
}

Node* Node::getChildByTag(int tag) const
{
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

std::shared_ptr<Node> Node::childByTag(int tag) const
{
    for (auto& c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

void Node::reorderChild(Node* child, int z)
{
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // Holds the child while it is out of the list. It stays on stage throughout, without onExit or
    // onEnter, and even an unchanged z moves it behind its equals in the list, so it draws after
    // them.
    std::shared_ptr<Node> keep = *it;
    children_.erase(it);
    insertChild(std::move(keep), z);
}

// Searches depth first: a child's whole subtree is searched before its next sibling, so the first
// match need not be the shallowest.
Node* Node::findDescendantByTag(int tag) const
{
    for (auto& c : children_) {
        if (c->tag_ == tag) return c.get();
        if (Node* n = c->findDescendantByTag(tag)) return n;
    }
    return nullptr;
}

// --- stage ------------------------------------------------------------------------

void Node::onEnter()
{
    // A node without a parent keeps the director it already has. director_ and running_ must both
    // be set before registerWithScheduler, which does nothing without them.
    if (parent_) director_ = parent_->director_;
    running_ = true;
    registerWithScheduler();
    auto snapshot = children_;
    for (auto& c : snapshot) {
        if (!running_) break; // a child's onEnter took us off stage again
        if (c->parent_ == this && !c->running_) c->onEnter();
    }
}

// Children leave before their parent. director_ is cleared last because unregistering needs it.
void Node::onExit()
{
    auto snapshot = children_;
    for (auto& c : snapshot) {
        if (c->parent_ == this && c->running_) c->onExit();
    }
    unregisterFromScheduler();
    running_ = false;
    director_ = nullptr;
}

// Drops the work of the whole subtree. A node removed without cleanup keeps its actions and
// timers, and onEnter registers them again when it is put back.
void Node::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    auto snapshot = children_;
    for (auto& c : snapshot) c->cleanup();
}

bool Node::hasScheduledWork() const { return updateScheduled_ || !timers_.empty() || !actions_.empty(); }

void Node::registerWithScheduler()
{
    if (running_ && director_ && !inScheduler_ && hasScheduledWork())
        director_->scheduler().registerNode(*this);
}

void Node::unregisterFromScheduler()
{
    if (inScheduler_ && director_) director_->scheduler().unregisterNode(*this);
    inScheduler_ = false;
}

// --- actions ----------------------------------------------------------------------

std::shared_ptr<Action> Node::runAction(std::shared_ptr<Action> action)
{
    if (!action) return action;
    // One action object keeps one target's progress: one that already runs (here or on
    // another node) would be corrupted by a second start, so a copy runs instead.
    if (action->target() != nullptr) action = action->clone();
    // The action starts at once even if the node is off stage, but registration, and so stepping,
    // waits for onEnter.
    action->start(*this);
    auto entry = std::make_shared<ActionEntry>();
    entry->action = action;
    actions_.push_back(std::move(entry));
    registerWithScheduler();
    return action;
}

void Node::removeActionEntry(size_t index)
{
    std::shared_ptr<ActionEntry> e = actions_[index];
    actions_.erase(actions_.begin() + static_cast<ptrdiff_t>(index));
    // A tickActions loop further up the stack may still hold this entry in its snapshot; the flag
    // makes it skip the entry.
    e->removed = true;
    e->action->stop();
}

void Node::stopAllActions()
{
    // The list is emptied and each entry flagged before the first stop, so an action started
    // during a stop goes into the fresh list and is not stopped with the old ones.
    auto all = std::move(actions_);
    actions_.clear();
    for (auto& e : all) e->removed = true;
    for (auto& e : all) e->action->stop();
}

void Node::stopAction(const Action* action)
{
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i]->action.get() == action) {
            removeActionEntry(i);
            return;
        }
    }
}

void Node::stopAction(const std::shared_ptr<Action>& action) { stopAction(action.get()); }

void Node::stopActionByTag(int tag)
{
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i]->action->tag() == tag) {
            removeActionEntry(i);
            return;
        }
    }
}

std::shared_ptr<Action> Node::getActionByTag(int tag) const
{
    for (auto& e : actions_)
        if (e->action->tag() == tag) return e->action;
    return nullptr;
}

size_t Node::numberOfRunningActions() const { return actions_.size(); }

void Node::tickActions(float dt)
{
    auto stepOne = [&](const std::shared_ptr<ActionEntry>& e) {
        // The held entry keeps its action alive through the step (an entry's action is
        // never replaced).
        Action& action = *e->action;
        action.step(dt);
        // The step itself may have stopped the action, in which case its entry has already been
        // taken out.
        if (!e->removed && action.isDone()) {
            auto it = std::find(actions_.begin(), actions_.end(), e);
            if (it != actions_.end()) removeActionEntry(static_cast<size_t>(it - actions_.begin()));
        }
    };
    if (actions_.empty()) return;
    if (actions_.size() == 1) { // the common case, without copying the list
        std::shared_ptr<ActionEntry> only = actions_.front();
        stepOne(only);
        return;
    }
    // Actions added during this loop are not in the snapshot, so their first step comes with a
    // later tick.
    auto snapshot = actions_;
    for (auto& e : snapshot) {
        if (!running_ || paused_) break; // an earlier action took the node off stage or paused it
        if (!e->removed) stepOne(e);
    }
}

// --- update and timers ------------------------------------------------------------

void Node::scheduleUpdate(int priority)
{
    updateScheduled_ = true;
    updatePriority_ = priority;
    // A fresh number on each call puts the node behind others of equal priority, even if its
    // update was already scheduled.
    updateOrder_ = nextSequence();
    if (inScheduler_ && director_) director_->scheduler().markUpdatesDirty();
    else registerWithScheduler();
}

void Node::unscheduleUpdate()
{
    if (!updateScheduled_) return;
    updateScheduled_ = false;
    if (inScheduler_ && director_) director_->scheduler().markUpdatesDirty();
}

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval, unsigned repeat,
                    float delay)
{
    auto t = std::make_shared<Timer>();
    t->key = key;
    t->fn = std::move(fn);
    t->interval = std::max(0.0, static_cast<double>(interval));
    t->delay = std::max(0.0, static_cast<double>(delay));
    t->waitingDelay = t->delay > 0.0;
    // Counts the fires after the first: 0 fires once, 2 fires three times.
    t->repeat = repeat;
    // A restart replaces the timer object, so a timer re-scheduling itself from its own
    // call-back never changes the function that is running.
    for (auto& slot : timers_) {
        if (slot->key == key) {
            // Stops the old timer from firing if a running tickTimers still holds it in its
            // snapshot. The new one takes its place in the list.
            slot->cancelled = true;
            slot = std::move(t);
            return;
        }
    }
    timers_.push_back(std::move(t));
    registerWithScheduler();
}

void Node::scheduleOnce(std::function<void(float)> fn, const std::string& key, float delay)
{
    // With no delay it fires on the next tick, since an interval of 0 is due at once.
    schedule(std::move(fn), key, 0.0f, 0, delay);
}

void Node::unschedule(const std::string& key)
{
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if ((*it)->key == key) {
            (*it)->cancelled = true;
            timers_.erase(it);
            return;
        }
    }
}

bool Node::isScheduled(const std::string& key) const
{
    return std::any_of(timers_.begin(), timers_.end(), [&](auto& t) { return t->key == key; });
}

void Node::unscheduleAllSelectors()
{
    for (auto& t : timers_) t->cancelled = true;
    timers_.clear();
    unscheduleUpdate();
}

void Node::pauseSubtree()
{
    // A flag, not a count: one resume undoes any number of pauses, including one set on a child
    // alone.
    paused_ = true;
    for (auto& c : children_) c->pauseSubtree();
}

void Node::resumeSubtree()
{
    paused_ = false;
    for (auto& c : children_) c->resumeSubtree();
}

void Node::tickTimers(float dt)
{
    if (timers_.empty()) return;
    auto snapshot = timers_;
    for (auto& t : snapshot) {
        if (!running_ || paused_) break;
        if (t->cancelled) continue;
        // elapsed measures progress towards the next fire and carries a remainder over; sinceLast
        // is the real time since the last fire, which the call-back receives. With interval 0.1
        // and steps of 0.03, the fourth step fires with 0.12 and carries 0.02, so the next fire
        // comes three steps later with 0.09.
        t->elapsed += dt;
        t->sinceLast += dt;
        double need = t->waitingDelay ? t->delay : t->interval;
        if (t->elapsed + kTimeEpsilon < need) continue;
        float arg = static_cast<float>(t->sinceLast);
        t->sinceLast = 0;
        // The tolerance can let a timer fire slightly early, so the remainder is kept from going
        // below zero.
        t->elapsed = std::max(0.0, t->elapsed - need);
        // At most one fire per step: an interval shorter than a step drops the surplus.
        if (t->interval <= 0.0) t->elapsed = 0;
        else if (t->elapsed + kTimeEpsilon >= t->interval) t->elapsed = std::fmod(t->elapsed, t->interval);
        // From here on the interval decides, so the delay replaces the first interval and is not
        // added to it.
        t->waitingDelay = false;
        ++t->fires;
        if (t->repeat != kRepeatForever && t->fires > t->repeat) {
            // Leave the list before the call-back, so the call-back may schedule the key anew.
            t->cancelled = true;
            auto it = std::find(timers_.begin(), timers_.end(), t);
            if (it != timers_.end()) timers_.erase(it);
        }
        // The snapshot keeps the timer and its function alive even if the call-back unschedules
        // its own key.
        t->fn(arg);
    }
}

// --- drawing ----------------------------------------------------------------------

void Node::visit(const VisitContext& parent)
{
    if (!visible_) return;
    VisitContext self{parent.list, concat(nodeToParentTransform(), parent.world), parent.parentOpacity,
                      parent.view};
    // Nothing in the subtree is visited when the bounds miss the view, so they must also cover
    // whatever the children draw.
    if (hasDrawBounds_ && parent.view && !self.world.apply(drawBounds_).intersects(*parent.view)) return;
    // Children get this node's opacity multiplied in, while draw above gets only the ancestors'
    // share: under a parent opacity of 1, an opacity_ of 51 gives children 0.2.
    VisitContext forChildren{parent.list, self.world, parent.parentOpacity * opacity_ / 255.0f, parent.view};
    size_t i = 0;
    const size_t n = children_.size();
    // Relies on the list being sorted by z: negative children draw behind the node, the others in
    // front. The count is taken once, so drawing must not add or remove children.
    for (; i < n && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(forChildren);
    draw(self);
    for (; i < n; ++i) children_[i]->visit(forChildren);
}

} // namespace engine
