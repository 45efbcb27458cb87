// What the draw walk hands to each node. The render module defines DrawList.
#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Rect.h"

namespace engine {

class DrawList;

struct VisitContext {
    DrawList& list;
    // In Node::visit(parent): the parent's node-to-world transform.
    // In Node::draw(ctx):     this node's own node-to-world transform.
    AffineTransform world;
    // The product of the ancestors' opacities, 0..1 (opacity cascades by multiplying).
    // A node's drawn alpha is parentOpacity * opacity() / 255 (see Node::drawOpacity).
    float parentOpacity = 1.0f;
    // The window's rectangle in world points, where the walk draws onto the window (null
    // elsewhere): a node with draw bounds lying wholly outside it is left out.
    const Rect* view = nullptr;
};

} // namespace engine
