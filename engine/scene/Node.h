// The scene-graph node: transform, tree, enter/exit, and the actions, timers and
// per-frame update that belong to it.
//
// Ownership: a parent holds its children by shared_ptr; `parent()` is a raw observer.
// Actions and timers are owned by their node and end with it (or when it is removed
// with cleanup, or its scene leaves the stage).
//
// Enter/exit order: Node::onEnter marks the node running, then enters its children
// (parent before children); Node::onExit exits the children first, then the node
// (children before parent). Overrides call the base: code after `Node::onEnter()` sees
// the children on stage, code before `Node::onExit()` still sees them.
//
// Frame order (Scheduler::tick): per-node updates in priority order (lower first, ties
// by order of scheduling), then timers (node by node in order of registration), then
// actions. All of it runs only while the node is on stage and not paused.
//
// Tree changes during a walk are safe: enter/exit, the scheduler and the touch
// dispatcher iterate over snapshots, and every call-back keeps its node alive until it
// returns. Drawing (visit/draw) must not change the tree.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/VisitContext.h"

namespace engine {

class Action;
class Director;
class Scheduler;
class Touch;

class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    // Constructs T(args...), then calls its virtual init(); nullptr when init() fails.
    // init() may use shared_from_this() (the constructor may not).
    template <class T = Node, class... A> static std::shared_ptr<T> create(A&&... args)
    {
        auto node = std::make_shared<T>(std::forward<A>(args)...);
        if (!node->init()) return nullptr;
        return node;
    }

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Called once by create() after construction.
    virtual bool init() { return true; }

    // --- transform --------------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    float positionX() const { return position_.x; }
    float positionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }

    // Normalised (0..1 of the content size). Node: (0, 0).
    Vec2 anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Vec2 a) { anchorPoint_ = a; }
    Vec2 anchorPointInPoints() const
    {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }
    // When set, position() is the bottom-left corner of the content whatever the anchor;
    // the anchor remains the centre of scale and rotation. Layer and Scene set it.
    bool ignoresAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    void setIgnoreAnchorPointForPosition(bool v) { ignoreAnchorForPosition_ = v; }

    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }

    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The uniform scale (scaleX; meaningful when both are equal).
    float scale() const { return scaleX_; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy)
    {
        scaleX_ = sx;
        scaleY_ = sy;
    }

    // Degrees, clockwise positive.
    float rotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }

    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().invert(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().invert(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;
    // The content rectangle (0, 0, contentSize) in the parent's space.
    Rect boundingBox() const;

    // A box in the node's own points that it and its children never draw outside: the
    // walk onto the window leaves the node out while the box lies wholly off the window
    // (a level map's hundreds of buttons and pages, most of them scrolled away). Its
    // state, touches and actions are not affected.
    void setDrawBounds(const Rect& box)
    {
        drawBounds_ = box;
        hasDrawBounds_ = true;
    }
    bool hasDrawBounds() const { return hasDrawBounds_; }

    // --- appearance ---------------------------------------------------------------
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    Color3B color() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }

    // --- identity -----------------------------------------------------------------
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    int userObject() const { return userObject_; }
    void setUserObject(int v) { userObject_ = v; }
    int zOrder() const { return zOrder_; }
    // Changes the z order; with a parent this is reorderChild.
    void setZOrder(int z);

    // --- tree -----------------------------------------------------------------------
    Node* parent() const { return parent_; }
    // Sorted by z order, ties by insertion (this is the draw order).
    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    size_t childrenCount() const { return children_.size(); }

    // Adding a node that already has a parent is refused (logged) and ignored.
    void addChild(std::shared_ptr<Node> child);
    void addChild(std::shared_ptr<Node> child, int z);
    void addChild(std::shared_ptr<Node> child, int z, int tag);
    // cleanup: stop the child's (and its subtree's) actions and timers.
    void removeChild(const Node* child, bool cleanup = true);
    void removeChild(const std::shared_ptr<Node>& child, bool cleanup = true)
    {
        removeChild(child.get(), cleanup);
    }
    // Removes the first child with that tag.
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // First child with that tag, or nullptr.
    Node* getChildByTag(int tag) const;
    std::shared_ptr<Node> childByTag(int tag) const;
    template <class T> T* getChildByTag(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
    // Moves child to z order z; it goes after the children already at z.
    void reorderChild(Node* child, int z);
    // Depth-first search of the subtree (not this node) for a tag.
    Node* findDescendantByTag(int tag) const;

    // --- stage ----------------------------------------------------------------------
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // The director of the scene this node is on (nullptr off stage).
    Director* director() const { return director_; }
    // Stops every action, timer and update of this node and its subtree (they are
    // released, which also frees whatever their call-backs captured).
    virtual void cleanup();

    // --- actions --------------------------------------------------------------------
    // Starts the action on this node (start() is called now); it steps once the node is
    // on stage and not paused. Returns the action that runs: a copy when the one given is
    // already running somewhere.
    std::shared_ptr<Action> runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    void stopAction(const std::shared_ptr<Action>& action);
    void stopAction(const Action* action);
    // Stops the first action with that tag.
    void stopActionByTag(int tag);
    std::shared_ptr<Action> getActionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // --- per-frame update and timers ------------------------------------------------
    // update(dt) every frame; lower priority first, ties by order of scheduling.
    // Scheduling again changes the priority.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    bool isUpdateScheduled() const { return updateScheduled_; }
    virtual void update(float dt) { (void)dt; }

    // An interval timer. fn(elapsed) fires when `delay` has passed and then every
    // `interval` seconds; `repeat` counts the fires after the first (so repeat + 1 fires
    // in all; kRepeatForever never stops). Scheduling a key that exists restarts it
    // with the new values. See Scheduler.h for how intervals map onto frames.
    void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0.0f,
                  unsigned repeat = kRepeatForever, float delay = 0.0f);
    // Fires once after delay seconds.
    void scheduleOnce(std::function<void(float)> fn, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Every timer and the update of this node (not its children).
    void unscheduleAllSelectors();

    // Pause/resume this node's update, timers and actions.
    void pauseSchedulerAndActions() { paused_ = true; }
    void resumeSchedulerAndActions() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // The same for the node and its whole subtree (e.g. a pause dialog freezing play).
    void pauseSubtree();
    void resumeSubtree();

    // --- drawing --------------------------------------------------------------------
    // Walks the visible subtree in z order: children with z < 0, this node's draw(),
    // then the rest. `parent` carries the parent's world transform and opacity.
    virtual void visit(const VisitContext& parent);
    // Draws this node only. ctx.world is this node's world transform. Base: nothing.
    virtual void draw(const VisitContext& ctx) { (void)ctx; }
    float drawOpacity(const VisitContext& ctx) const { return ctx.parentOpacity * opacity_ / 255.0f; }

    // --- used by the Scheduler (not for game code) ------------------------------------
    void tickTimers(float dt);
    void tickActions(float dt);
    int updatePriority() const { return updatePriority_; }
    uint64_t updateOrder() const { return updateOrder_; }
    uint64_t schedulerToken() const { return schedulerToken_; }
    bool isInScheduler() const { return inScheduler_; }

protected:
    // Set by the Director on the scene it puts on stage; children inherit it on enter.
    void setDirector(Director* d) { director_ = d; }
    friend class Director;
    friend class Scheduler;

private:
    struct Timer {
        std::string key;
        std::function<void(float)> fn;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        double sinceLast = 0;
        unsigned repeat = kRepeatForever; // fires allowed after the first
        unsigned fires = 0;
        bool waitingDelay = false;
        bool cancelled = false;
    };
    struct ActionEntry {
        std::shared_ptr<Action> action;
        bool removed = false;
    };

    void insertChild(std::shared_ptr<Node> child, int z);
    void detachChild(size_t index, bool cleanup);
    bool hasScheduledWork() const;
    void registerWithScheduler();
    void unregisterFromScheduler();
    void removeActionEntry(size_t index);

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    bool hasDrawBounds_ = false;
    Rect drawBounds_;
    uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = -1;
    int userObject_ = 0;
    int zOrder_ = 0;
    uint64_t orderOfArrival_ = 0;

    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;

    bool running_ = false;
    bool paused_ = false;
    Director* director_ = nullptr;

    std::vector<std::shared_ptr<ActionEntry>> actions_;
    std::vector<std::shared_ptr<Timer>> timers_;
    bool updateScheduled_ = false;
    int updatePriority_ = 0;
    uint64_t updateOrder_ = 0;
    bool inScheduler_ = false;
    uint64_t schedulerToken_ = 0;
};

} // namespace engine
