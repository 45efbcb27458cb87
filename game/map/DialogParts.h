#pragma once
// Pieces the map's dialogs share: atlas frames and labels made through the game's
// resources, children placed at fractions of their parent, the frame decoration of the big
// dialog panel, the transparent cover that keeps touches off the map, the masked area the
// lists scroll in, and where a node's centre is on the screen (what --dump-state tells a
// script to tap).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Rect.h"

#include "engine/base/Vec2.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/app/GameSettings.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemSprite;
class Node;
} // namespace engine

namespace game {
class AMMaskedSprite;
}

namespace game::dialog {

// The settings store seen through the game's keys.
GameSettings settings();
// The window in points, and the scale of a picture drawn for the normal window.
float W();
float H();
float fN();

engine::SpritePtr frame(const std::string& name);
engine::SpritePtr image(const std::string& file);
std::shared_ptr<engine::LabelBMFont> label(const std::string& text, float scale,
                                           const char* font = "fonts/white.fnt");

// Shows another atlas frame on the sprite (nothing when the frame is missing).
void setFrame(engine::Sprite& sprite, const std::string& name);

// Adds `child` to `parent` at (fx, fy) of the parent's content size.
void putAt(engine::Node& parent, std::shared_ptr<engine::Node> child, float fx, float fy, int z = 0,
           int tag = -1);

// The bars and frames around the big dialog panel ("background/dlg_bg.png"), as the start
// dialog and the shop wear them.
void decoratePanel(engine::Sprite& panel);
// The top frame, a title picture over it and the two bottom frames (one mirrored), as the
// daily missions and the prize wheel wear them.
void crownPanel(engine::Sprite& panel, const std::string& title, int z);

// A menu with one see-through button over the whole window that does nothing: it takes
// every touch the dialog's own buttons leave, so nothing under the dialog reacts.
std::shared_ptr<engine::Menu> modalCover();
// Makes `dialog` a window-sized layer anchored in its middle, with the modal cover under
// everything else (how the dialogs that grow from the middle of the screen start).
void coverWindow(engine::Node& dialog);
// Empty menu items that give the keyboard's focus the pictures a dialog hit-tests itself
// (a list's row buttons): every step they move to where the pictures show, and only those
// inside `area` (the list's mask) can take the focus. A press is a tap at a picture's
// centre, which the dialog answers as a finger's; their menu takes touches without keeping
// them from the dialog, and the items do nothing themselves.
class KeyboardTargets {
public:
    // The box of picture `index` on the screen (window points), or nothing.
    using Where = std::function<std::optional<engine::Rect>(int index)>;
    // Adds the menu to `dialog` at `z`; up to `count` pictures.
    KeyboardTargets(engine::Node& dialog, int z, int count, Where where,
                    std::function<bool(engine::Vec2)> area);
    // Moves the items to the pictures (the dialog calls it every step).
    void follow();

private:
    std::shared_ptr<engine::Menu> menu_;
    std::vector<std::shared_ptr<engine::MenuItem>> items_;
    Where where_;
};

// The small notice over the map (the cat to buy first, the further challenge run): the
// modal cover, the panel "background/bg_contact.png" at 0.8 in the middle with its top
// frame, the close button (tag 7007) at its top right and OK (tag 7005) low in the middle.
struct OkCloseNotice {
    engine::SpritePtr panel;
    std::shared_ptr<engine::MenuItemSprite> ok, close;
};
OkCloseNotice buildOkCloseNotice(engine::Node& dialog, std::function<void()> onOk,
                                 std::function<void()> onClose);

// Starts the dialog at nothing and lets it grow to full size over `seconds`.
void growIn(engine::Node& dialog, float seconds);

// A masked area in the middle of the window, the size of its mask picture scaled by fN().
struct MaskedArea {
    std::shared_ptr<AMMaskedSprite> sprite; // null when the mask could not be made
    float width = 0, height = 0;
    // Whether a point of the scene is inside the area, and that point in the area's own
    // coordinates (origin at its bottom left).
    bool contains(engine::Vec2 scenePoint) const;
    engine::Vec2 toLocal(engine::Vec2 scenePoint) const;
    engine::Vec2 toScene(engine::Vec2 localPoint) const;
};
// Makes the area from `maskFile` and adds it to `dialog` (z-order 1) when it could be made.
MaskedArea addMaskedArea(engine::Node& dialog, const std::string& maskFile);

// Where the node's centre is on the screen, in points.
engine::Vec2 screenCentre(const engine::Node& node);
// Scaled size of a node (its bounding box in the parent).
float scaledWidth(const engine::Node& node);
float scaledHeight(const engine::Node& node);

} // namespace game::dialog
