#include "engine/scene/MenuItem.h"

namespace engine {

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

MenuItem::MenuItem(Callback cb)
    : MenuItem()
{
    callback_ = std::move(cb);
}

void MenuItem::activate()
{
    if (!enabled_ || !callback_) return;
    // The call-back may remove the item, its menu or the whole scene.
    std::shared_ptr<Node> keep = weak_from_this().lock();
    Callback cb = callback_;
    cb(*this);
}

bool MenuItem::containsWorldPoint(Vec2 world) const
{
    Vec2 local = convertToNodeSpace(world);
    Size s = contentSize();
    return Rect{0, 0, s.width, s.height}.containsPoint(local);
}

} // namespace engine
