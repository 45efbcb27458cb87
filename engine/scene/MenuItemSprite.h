// A menu item drawn with three images (any nodes; render's Sprite is one): normal,
// selected (shown while the finger is down on it) and disabled. A missing selected or
// disabled image falls back to the normal one. The item takes the normal image's
// content size; images are placed at the item's origin with anchor (0, 0).
//
// An item "from image names" needs the render module's sprites; it is built there (or
// in the game's helpers) on top of this class: load three sprites, call create().
#pragma once

#include <memory>

#include "engine/scene/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    static std::shared_ptr<MenuItemSprite> create(std::shared_ptr<Node> normal,
                                                  std::shared_ptr<Node> selected,
                                                  std::shared_ptr<Node> disabled, Callback cb);
    static std::shared_ptr<MenuItemSprite> create(std::shared_ptr<Node> normal,
                                                  std::shared_ptr<Node> selected, Callback cb)
    {
        return create(std::move(normal), std::move(selected), nullptr, std::move(cb));
    }

    MenuItemSprite() = default;

    void setNormalImage(std::shared_ptr<Node> image);
    void setSelectedImage(std::shared_ptr<Node> image);
    void setDisabledImage(std::shared_ptr<Node> image);
    Node* normalImage() const { return normal_.get(); }
    Node* selectedImage() const { return selected_.get(); }
    Node* disabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // The colour passes on to the images. Opacity needs no passing on: the item's own
    // opacity already cascades to them when they are drawn (passing it on as well would
    // apply it twice, so an item at 220 would draw at 190).
    void setColor(Color3B c) override;

private:
    void replaceImage(std::shared_ptr<Node>& slot, std::shared_ptr<Node> image, int z);
    void updateImagesVisibility();

    std::shared_ptr<Node> normal_;
    std::shared_ptr<Node> selected_;
    std::shared_ptr<Node> disabled_;
};

} // namespace engine
