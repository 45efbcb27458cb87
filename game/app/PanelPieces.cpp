/*
 * Attaches a list of atlas frames to a panel, placed relative to its size.
 */
#include "game/app/PanelPieces.h"

#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "game/app/GameContext.h"

namespace game {

void addPanelPieces(engine::Sprite& panel, std::span<const PanelPiece> pieces)
{
    const engine::Size b = panel.contentSize();
    for (const PanelPiece& d : pieces) {
        auto sprite = engine::Sprite::createWithSpriteFrameName(*gameContext().resources, d.frame);
        const engine::Size ds = sprite->contentSize();
        sprite->setFlipX(d.flipX);
        sprite->setFlipY(d.flipY);
        // With bx 0.5, dx -0.5, a panel 400 wide and a piece 100 wide, x is 200 - 50 = 150.
        sprite->setPosition(d.bx * b.width + d.dx * ds.width, d.by * b.height + d.dy * ds.height);
        panel.addChild(sprite, d.z);
    }
}

} // namespace game
