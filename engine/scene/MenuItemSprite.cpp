/*
 * Keeps up to three image nodes as children of a menu item and shows one of them at a time. The
 * image setters swap a child through replaceImage, while selected, unselected and setEnabled
 * change the base class's flags. Both routes end in updateImagesVisibility, which picks the image
 * from those flags.
 */
#include "engine/scene/MenuItemSprite.h"

#include "engine/base/Log.h"

namespace engine {

std::shared_ptr<MenuItemSprite> MenuItemSprite::create(std::shared_ptr<Node> normal,
                                                       std::shared_ptr<Node> selected,
                                                       std::shared_ptr<Node> disabled, Callback cb)
{
    auto item = Node::create<MenuItemSprite>();
    item->setNormalImage(std::move(normal));
    item->setSelectedImage(std::move(selected));
    item->setDisabledImage(std::move(disabled));
    item->setCallback(std::move(cb));
    return item;
}

// The old image leaves, with its actions and timers stopped, before the new one is examined, so an
// image that is null or already has a parent leaves the slot empty.
void MenuItemSprite::replaceImage(std::shared_ptr<Node>& slot, std::shared_ptr<Node> image, int z)
{
    if (slot == image) return;
    if (slot) removeChild(slot.get(), true);
    slot.reset();
    if (image && image->parent()) {
        log("MenuItemSprite: image already has a parent; ignored");
        image.reset();
    }
    if (image) {
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image, z);
    }
    slot = std::move(image);
}

void MenuItemSprite::setNormalImage(std::shared_ptr<Node> image)
{
    replaceImage(normal_, std::move(image), 0);
    // A null normal image leaves the content size, and with it the hit area, as it was.
    if (normal_) setContentSize(normal_->contentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(std::shared_ptr<Node> image)
{
    replaceImage(selected_, std::move(image), 0);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(std::shared_ptr<Node> image)
{
    replaceImage(disabled_, std::move(image), 0);
    updateImagesVisibility();
}

void MenuItemSprite::selected()
{
    // The base flag must change first, because updateImagesVisibility reads it through isSelected.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::setColor(Color3B c)
{
    Node::setColor(c);
    for (Node* n : {normal_.get(), selected_.get(), disabled_.get()})
        if (n) n->setColor(c);
}

void MenuItemSprite::updateImagesVisibility()
{
    Node* shown = normal_.get();
    // Disabled wins over selected: an item that is both shows its disabled image.
    if (!isEnabled()) {
        if (disabled_) shown = disabled_.get();
    } else if (isSelected() && selected_) {
        shown = selected_.get();
    }
    for (Node* n : {normal_.get(), selected_.get(), disabled_.get()})
        if (n) n->setVisible(n == shown);
}

} // namespace engine
