#pragma once
// The bars and frames laid around a dialog's panel picture: each piece an atlas frame
// placed by the panel's size and its own, so the same table fits any panel scale.
#include <span>

namespace engine {
class Sprite;
}

namespace game {

struct PanelPiece {
    const char* frame;
    float bx, dx, by, dy; // x = bx * panel width + dx * piece width, y likewise
    int z;
    bool flipX, flipY;
};

// Adds the pieces to `panel` in the table's order.
void addPanelPieces(engine::Sprite& panel, std::span<const PanelPiece> pieces);

} // namespace game
