// The base of every action. Concrete actions (moves, fades, sequences, ...) live in
// engine/actions. A node owns its actions; the node's tick drives them.
#pragma once

#include <memory>

namespace engine {

class Node;

class Action : public std::enable_shared_from_this<Action> {
public:
    virtual ~Action() = default;

    // Binds the action to its node and resets progress. The base stores target_.
    virtual void start(Node& target) { target_ = &target; }
    // Advances dt seconds. Returns the part of dt not used: > 0 only when the action
    // finished inside this step (sequences hand it on so chains stay exact).
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Called once when the action leaves its node (finished or stopped). The base clears target_.
    virtual void stop() { target_ = nullptr; }
    virtual std::shared_ptr<Action> clone() const = 0;
    // The node is being destroyed: forget it without touching it (stop() may touch the
    // node, and by now it is half gone). Composites forward it to their parts, so an action
    // the game still holds never points at a dead node.
    virtual void detachTarget() { target_ = nullptr; }

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // The node it runs on; nullptr when not running.
    Node* target() const { return target_; }

protected:
    Node* target_ = nullptr;

private:
    int tag_ = -1;
};

} // namespace engine
