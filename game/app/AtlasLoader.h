#pragma once
// The sprite atlases and the four shared effect animations every scene after the start
// menu draws from. The start menu loads them; a run that skips the menus (--level, tests)
// calls these itself. Loading an atlas that is already loaded loads it again, harmlessly.
namespace engine {
class Resources;
}

namespace game {

// The seven atlases, each a property list with its texture, into the sprite-frame cache.
void loadGameAtlases(engine::Resources& resources);
// "bomb_effect_animation", "light_removecolor_animation", "lightning_line_animation" and
// "ball_effect_animation" into the animation cache (needs the atlases).
void buildSharedAnimations(engine::Resources& resources);
// True once the ball atlas is in the cache (what play needs first).
bool gameAtlasesLoaded(engine::Resources& resources);

} // namespace game
