/*
 * Fills the engine's caches with the sprite frames and animations that scenes share, driven by two
 * constant tables. The atlases must be loaded before the animations are built, because each
 * animation looks its frames up by name in the sprite-frame cache. Finished animations are then
 * stored under the names in the second table.
 */
#include "game/app/AtlasLoader.h"

#include <cstdio>

#include "engine/render/Animation.h"
#include "engine/render/Resources.h"

namespace game {

namespace {

struct Atlas {
    const char* plist;
    const char* texture;
};

constexpr Atlas kAtlases[] = {
    {"common/common1.plist", "common/common1.png"},
    {"common/character.plist", "common/character.png"},
    {"common/common2.plist", "common/common2.png"},
    {"common/button.plist", "common/button.png"},
    {"common/animation1.plist", "common/animation1.pvr.ccz"},
    {"common/bubble.plist", "common/bubble.png"},
    {"common/top.plist", "common/top.png"},
};

struct SharedAnimation {
    const char* prefix;
    int first;
    int count;
    float delay;
    const char* name;
};

constexpr SharedAnimation kAnimations[] = {
    {"bomb_effect", 2, 10, 0.04f, "bomb_effect_animation"},
    {"light_removecolor", 1, 6, 0.05f, "light_removecolor_animation"},
    {"lightning_effect", 1, 7, 0.06f, "lightning_line_animation"},
    {"water_ball_effect", 2, 10, 0.06f, "ball_effect_animation"},
};

} // namespace

void loadGameAtlases(engine::Resources& resources)
{
    for (const Atlas& atlas : kAtlases)
        resources.spriteFrames().addSpriteFramesWithFile(atlas.plist, atlas.texture);
}

void buildSharedAnimations(engine::Resources& resources)
{
    char name[256];
    for (const SharedAnimation& a : kAnimations) {
        auto animation = engine::Animation::create({}, a.delay, false);
        // Frame numbers run from first to first + count - 1: the bomb_effect row (2, 10) asks for
        // bomb_effect2.png up to bomb_effect11.png.
        for (int i = a.first; i < a.first + a.count; ++i) {
            std::snprintf(name, sizeof name, "%s%d.png", a.prefix, i);
            animation->addSpriteFrame(resources.spriteFrames().spriteFrameByName(name));
        }
        resources.animations().addAnimation(animation, a.name);
    }
}

// Tests a single frame name, so a true result says nothing about the other atlases or the shared
// animations.
bool gameAtlasesLoaded(engine::Resources& resources) { return resources.spriteFrames().has("bubble_1.png"); }

} // namespace game
