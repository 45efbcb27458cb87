// A layer of menu items that takes touches before ordinary layers (priority -128,
// swallowing). A touch that begins on an enabled, visible item selects it; moving
// off unselects it, moving back on selects it again; releasing on it activates it.
// Default position (0, 0): items are placed in the menu's space.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class Menu : public Layer {
public:
    static constexpr int kHandlerPriority = -128;

    template <class... Items> static std::shared_ptr<Menu> create(std::shared_ptr<Items>... items)
    {
        return createWithItems({std::static_pointer_cast<MenuItem>(items)...});
    }
    static std::shared_ptr<Menu> createWithItems(const std::vector<std::shared_ptr<MenuItem>>& items);

    Menu();
    bool init() override;

    void addItem(std::shared_ptr<MenuItem> item) { addChild(std::move(item)); }
    // Lays the items out in a row centred on the menu's origin, `padding` points apart.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }
    // A column centred on the origin, first item at the top.
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }

    // A disabled menu ignores touches (its items keep their own enabled flags).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The item being pressed, if any.
    MenuItem* selectedItem() const { return selectedItem_.get(); }

    // Whether a touch beginning now would be looked at: enabled, on stage and shown.
    bool answersTouches() const { return enabled_ && isRunning() && visibleOnStage(); }
    // The enabled, shown item a touch at this window point would press (topmost first).
    MenuItem* itemAt(Vec2 world) const { return itemForTouch(world).get(); }
    // A menu whose screen has keys of its own (level play's buttons) keeps out of the
    // keyboard focus; its items still take touches.
    void setKeyboardFocusable(bool focusable) { keyboardFocusable_ = focusable; }
    bool isKeyboardFocusable() const { return keyboardFocusable_; }
    // Where the keyboard may focus this menu's items: only those whose centre (a window
    // point) passes, e.g. the rows a masked list shows. Unset: anywhere in the window.
    using FocusArea = std::function<bool(Vec2 world)>;
    void setKeyboardArea(FocusArea area) { keyboardArea_ = std::move(area); }
    bool inKeyboardArea(Vec2 world) const { return !keyboardArea_ || keyboardArea_(world); }

    bool touchBegan(Touch& touch) override;
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    void touchCancelled(Touch& touch) override;
    void onExit() override;

private:
    std::shared_ptr<MenuItem> itemForTouch(Vec2 world) const;
    bool visibleOnStage() const;

    bool enabled_ = true;
    bool keyboardFocusable_ = true;
    FocusArea keyboardArea_;
    bool tracking_ = false;
    std::shared_ptr<MenuItem> selectedItem_;
};

} // namespace engine
