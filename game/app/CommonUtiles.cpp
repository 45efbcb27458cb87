/*
 * Builds sprites and animations scaled to the screen, and plays the numbered sound effects. The
 * sprite makers share one path: create the sprite from a file or a cached frame, scale it by the
 * global screen factors, then let place() position and attach it. Both animation makers go through
 * buildAnimation() and differ only in where the frames come from. Resources and audio are taken
 * from the shared game context, so the sprite and animation makers work only after launch has
 * filled it.
 */
#include "game/app/CommonUtiles.h"

#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/render/Resources.h"
#include "engine/scene/Node.h"
#include "game/app/GameContext.h"
#include "game/app/Globals.h"

namespace game {

namespace {

// Dereferences without a check: calling this while the context has no resources is undefined
// behaviour.
engine::Resources& resources() { return *gameContext().resources; }

// With a null parent the sprite is positioned but left unattached, and the returned pointer is
// then what keeps it alive.
std::shared_ptr<engine::Sprite> place(std::shared_ptr<engine::Sprite> sprite, float x, float y,
                                      engine::Node* parent, int z)
{
    sprite->setPosition(x, y);
    if (parent) parent->addChild(sprite, z);
    return sprite;
}

// The sound table: what plays when is documented where each sound is played.
constexpr const char* kSoundFiles[CommonUtiles::kSoundCount] = {
    "sound/sound_amazing.mp3",            // 1  praise, third tier
    "sound/sound_awecome.mp3",            // 2  praise, top tier
    "sound/sound_bomb_effect.mp3",        // 3  a bomb explodes
    "sound/sound_brush_effect.mp3",       // 4  the brush paints a ball
    "sound/sound_click_button.mp3",       // 5  any button
    "sound/sound_game_success.mp3",       // 6  level or run won
    "sound/sound_gameover.mp3",           // 7  level or run lost
    "sound/sound_good.mp3",               // 8  praise, first tier
    "sound/sound_great.mp3",              // 9  praise, second tier
    "sound/sound_lightning_effect.mp3",   // 10 lightning row, hammer, bomb removal
    "sound/sound_ready_go.mp3",           // 11 ready-go
    "sound/sound_same_color_remove.mp3",  // 12 colour removal
    "sound/sound_shoot.mp3",              // 13 a ball is shot
    "sound/sound_two_ball_hit.mp3",       // 14 each ball of a step-by-step burst
    "sound/sound_wall_reflect.mp3",       // 15 wall bounce
    "sound/sound_water_changecolour.mp3", // 16 water recolours; success stars
    "sound/sound_boss_alarm.mp3",         // 17 boss alarm
    "sound/sound_boss_kill.mp3",          // 18 a shot hits the boss's cover
    "sound/sound_boss_spread.mp3",        // 19 the boss throws balls
    "sound/sound_hammer.mp3",             // 20 hammer item
    "sound/sound_boss_kill2.mp3",         // 21 a shot hits the uncovered boss
};

// Frames are numbered from first to first + count - 1, with no zero padding: prefix "a", first 3
// and count 2 give a3.png and a4.png. A count of zero or less gives an animation with no frames.
engine::AnimationPtr buildAnimation(const char* prefix, int first, int count, float delay, bool restore,
                                    bool fromCache)
{
    auto animation = engine::Animation::create({}, delay, restore);
    char name[256];
    for (int i = first; i < first + count; ++i) {
        std::snprintf(name, sizeof name, "%s%d.png", prefix, i);
        // A cached frame needs its atlas loaded beforehand; the other branch takes each name as an
        // image file of its own.
        if (fromCache) {
            animation->addSpriteFrame(resources().spriteFrames().spriteFrameByName(name));
        } else {
            animation->addSpriteFrameWithFileName(resources(), name);
        }
    }
    return animation;
}

} // namespace

void CommonUtiles::setNormalScale(engine::Node* node)
{
    // The two axes scale separately, so the node's proportions change whenever fScaleX and fScaleY
    // differ. The three helpers below use one factor for both axes and keep them.
    node->setScale(fScaleX * fScaleRetina, fScaleY * fScaleRetina);
}
void CommonUtiles::setAdjustScale(engine::Node* node) { node->setScale(fScaleN * fScaleRetina); }
void CommonUtiles::setWidthScale(engine::Node* node) { node->setScale(fScaleX * fScaleRetina); }
void CommonUtiles::setHeightScale(engine::Node* node) { node->setScale(fScaleY * fScaleRetina); }

std::shared_ptr<engine::Sprite> CommonUtiles::newBgSprite(const std::string& name, float x, float y,
                                                          engine::Node* parent, int z)
{
    auto sprite = engine::Sprite::create(resources(), name);
    const engine::Size size = sprite->contentSize();
    // An empty sprite keeps scale 1 rather than dividing by zero.
    if (size.width > 0 && size.height > 0) {
        // Stretches the image to the window on each axis by itself, without keeping its
        // proportions. With fScaleRetina at 1, a 400 by 400 image in an 800 by 600 window gets
        // scales of 2 and 1.5.
        sprite->setScale(winSize.width / size.width * fScaleRetina,
                         winSize.height / size.height * fScaleRetina);
    }
    return place(sprite, x, y, parent, z);
}

std::shared_ptr<engine::Sprite> CommonUtiles::newSprite(const std::string& name, float x, float y,
                                                        engine::Node* parent, int z, bool uniform, float k)
{
    auto sprite = engine::Sprite::create(resources(), name);
    // Uniform scaling keeps the image's shape through fScaleN; otherwise each axis follows its own
    // screen factor. In both cases k is an extra multiplier on top.
    if (uniform) {
        sprite->setScale(fScaleN * fScaleRetina * k);
    } else {
        sprite->setScale(fScaleX * fScaleRetina * k, fScaleY * fScaleRetina * k);
    }
    return place(sprite, x, y, parent, z);
}

std::shared_ptr<engine::Sprite> CommonUtiles::newSpriteWidth(const std::string& name, float x, float y,
                                                             engine::Node* parent, int z, bool byWidth,
                                                             float k)
{
    auto sprite = engine::Sprite::create(resources(), name);
    // One factor serves both axes, so the shape is kept while the size follows either the screen's
    // width or its height.
    sprite->setScale((byWidth ? fScaleX : fScaleY) * fScaleRetina * k);
    return place(sprite, x, y, parent, z);
}

std::shared_ptr<engine::Sprite> CommonUtiles::newSpriteFrame(const std::string& name, float x, float y,
                                                             engine::Node* parent, int z, bool byWidth,
                                                             float k)
{
    auto sprite = engine::Sprite::createWithSpriteFrameName(resources(), name);
    // When byWidth is false this uses fScaleN, unlike newSpriteWidth(), which uses fScaleY, so the
    // two are not interchangeable.
    sprite->setScale((byWidth ? fScaleX : fScaleN) * fScaleRetina * k);
    return place(sprite, x, y, parent, z);
}

engine::AnimationPtr CommonUtiles::newAnimation(const char* prefix, int first, int count, float delay,
                                                bool restore)
{
    return buildAnimation(prefix, first, count, delay, restore, false);
}

engine::AnimationPtr CommonUtiles::newAnimationCache(const char* prefix, int first, int count, float delay,
                                                     bool restore)
{
    return buildAnimation(prefix, first, count, delay, restore, true);
}

const char* CommonUtiles::soundFile(int n)
{
    // Sound numbers start at 1 and the array at 0, so 1 reads entry 0. Numbers outside 1 to
    // kSoundCount give null, which callers must check before playing.
    return n >= 1 && n <= kSoundCount ? kSoundFiles[n - 1] : nullptr;
}

void CommonUtiles::playBtnClkSound(int n)
{
    // Does nothing while effects are switched off or when the context has no audio engine.
    if (!sound_effect) return;
    engine::AudioEngine* audio = gameContext().audio;
    if (!audio) return;
    // Sets the volume for effects in general, not just this sound, and does so even when n turns
    // out to have no file.
    audio->setEffectsVolume(1.0f);
    if (const char* file = soundFile(n)) audio->playEffect(file, false);
}

} // namespace game
