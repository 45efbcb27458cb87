#pragma once
// Pieces the map's dialogs share: atlas frames and labels made through the game's
// resources, children placed at fractions of their parent, the frame decoration of the big
// dialog panel, the transparent cover that keeps touches off the map, and where a node's
// centre is on the screen (what --dump-state tells a script to tap).

#include <memory>
#include <string>

#include "engine/base/Vec2.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"

namespace engine {
class Menu;
class Node;
} // namespace engine

namespace game::dialog {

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

// Where the node's centre is on the screen, in points.
engine::Vec2 screenCentre(const engine::Node& node);
// Scaled size of a node (its bounding box in the parent).
float scaledWidth(const engine::Node& node);
float scaledHeight(const engine::Node& node);

} // namespace game::dialog
