// The actions that happen at once.
#include <memory>

#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/Hide.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Keeps the node alive while a call-back runs: it may remove the node from its parent.
std::shared_ptr<Node> keepAlive(Node* node) { return node ? node->weak_from_this().lock() : nullptr; }

} // namespace

void CallFunc::execute()
{
    auto keep = keepAlive(target_);
    if (fn_) fn_();
}

void CallFuncN::execute()
{
    auto keep = keepAlive(target_);
    if (fn_) fn_(target_);
}

void Show::execute() { target_->setVisible(true); }

void Hide::execute() { target_->setVisible(false); }

void RemoveSelf::execute()
{
    auto keep = keepAlive(target_);
    target_->removeFromParent(cleanup_);
}

} // namespace engine
