#pragma once
// The pieces the play dialogs share: a button of one atlas frame whose press shows the same
// frame grown (the pause and save-me dialogs) or faded (success and fail), and the slide
// that brings a dialog down from above the screen.
#include <memory>
#include <string>

#include "engine/scene/MenuItem.h"

namespace engine {
class MenuItemSprite;
class Node;
} // namespace engine

namespace game {

enum class PressedLook { Grown, Faded };

// `scale` is the item's own scale (the uniform scale, times a factor where a dialog says so).
std::shared_ptr<engine::MenuItemSprite> dialogButton(const std::string& frame, float x, float y, float scale,
                                                     int tag, engine::MenuItem::Callback callback,
                                                     PressedLook look);
// Gives a button `frame` as its normal and pressed images (a switch that changed state).
void setButtonFrame(engine::MenuItemSprite& item, const std::string& frame, PressedLook look);

// Places `dialog` at (0, H), adds it to `layer` at z-order 15 and moves it to (0, 0) over
// 0.5 s with a back-in-out ease.
void slideDialogIn(engine::Node& layer, std::shared_ptr<engine::Node> dialog);

inline constexpr int kPlayDialogZ = 15;

} // namespace game
