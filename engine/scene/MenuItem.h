// A button inside a Menu: a node with an enabled flag, a selected state and a
// call-back that receives the sender. Anchor (0.5, 0.5); the hit area is its content
// rectangle in its own space.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem& sender)>;

    MenuItem();
    explicit MenuItem(Callback cb);

    void setCallback(Callback cb) { callback_ = std::move(cb); }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    // The finger went down on (or moved back onto) the item.
    virtual void selected() { selected_ = true; }
    // The finger left the item or was lifted.
    virtual void unselected() { selected_ = false; }
    // Runs the call-back (if enabled). The item is kept alive while it runs.
    virtual void activate();

    // The keyboard focus starts here when it comes to the screen or dialog that shows
    // the item (its main button), rather than on the first item in reading order.
    void setPreferredFocus(bool preferred) { preferredFocus_ = preferred; }
    bool isPreferredFocus() const { return preferredFocus_; }

    // The content rectangle in the parent's space (the menu's).
    Rect rect() const { return boundingBox(); }
    // Hit test of a world point against the content rectangle in the item's own space.
    bool containsWorldPoint(Vec2 world) const;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    bool preferredFocus_ = false;
};

} // namespace engine
