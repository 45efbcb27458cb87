/*
 * Lays out items in a row or column and treats them as one touch target. A touch that begins on a
 * usable item is claimed, the highlight follows the finger, and lifting it over the highlighted
 * item activates that item. tracking_ says a touch is held; selectedItem_ may be empty meanwhile,
 * when the finger is off the items.
 */
#include "engine/scene/Menu.h"

#include "engine/scene/Touch.h"

namespace engine {

std::shared_ptr<Menu> Menu::createWithItems(const std::vector<std::shared_ptr<MenuItem>>& items)
{
    auto menu = Node::create<Menu>();
    for (const auto& item : items)
        if (item) menu->addChild(item);
    return menu;
}

Menu::Menu()
{
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kHandlerPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

bool Menu::init() { return Layer::init(); }

void Menu::alignItemsHorizontallyWithPadding(float padding)
{
    // Starting at -padding cancels the gap added after the last item. Widths 100 and 60 with
    // padding 10 give 170, so x starts at -85 and the centres land at -35 and 55.
    float width = -padding;
    for (auto& c : children()) width += c->contentSize().width * c->scaleX() + padding;
    float x = -width / 2.0f;
    for (auto& c : children()) {
        float w = c->contentSize().width * c->scaleX();
        c->setPosition(x + w / 2.0f, 0.0f);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding)
{
    float height = -padding;
    for (auto& c : children()) height += c->contentSize().height * c->scaleY() + padding;
    // Starts at the top edge and works down, so the first child is the highest.
    float y = height / 2.0f;
    for (auto& c : children()) {
        float h = c->contentSize().height * c->scaleY();
        c->setPosition(0.0f, y - h / 2.0f);
        y -= h + padding;
    }
}

bool Menu::visibleOnStage() const
{
    // One hidden ancestor is enough to hide the menu.
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

std::shared_ptr<MenuItem> Menu::itemForTouch(Vec2 world) const
{
    // Topmost first: the last child in draw order wins where items overlap.
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto item = std::dynamic_pointer_cast<MenuItem>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch& touch)
{
    // A second finger is refused while one is tracked.
    if (tracking_ || !enabled_ || !visibleOnStage()) return false;
    selectedItem_ = itemForTouch(touch.location());
    if (!selectedItem_) return false;
    tracking_ = true;
    selectedItem_->selected();
    return true;
}

void Menu::touchMoved(Touch& touch)
{
    if (!tracking_) return;
    auto item = itemForTouch(touch.location());
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    // This may become null while tracking_ stays true, so sliding back onto an item, even a
    // different one, selects it again.
    selectedItem_ = item;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::touchEnded(Touch& touch)
{
    if (!tracking_) return;
    tracking_ = false;
    std::shared_ptr<Node> keep = weak_from_this().lock(); // the call-back may remove the menu
    // The selection is emptied before activate, so a call-back that takes the menu off stage
    // doesn't make onExit unselect the item again.
    std::shared_ptr<MenuItem> item = std::move(selectedItem_);
    selectedItem_.reset();
    if (!item) return;
    item->unselected();
    // Released on the item it started on (or moved back onto), with the menu still live.
    if (enabled_ && itemForTouch(touch.location()) == item) item->activate();
}

void Menu::touchCancelled(Touch& touch)
{
    (void)touch;
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_.reset();
}

void Menu::onExit()
{
    // Leaving mid-touch drops the highlight and the tracking; otherwise the menu would come back
    // refusing new touches.
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_.reset();
    tracking_ = false;
    Layer::onExit();
}

} // namespace engine
