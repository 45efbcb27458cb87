#pragma once
// Static helpers every scene uses: scaling nodes to the screen, sprites made already
// scaled, placed and attached, frame animations from numbered images, and the game's
// sound effects by number. Positions are never scaled here: callers pass screen points.

#include <memory>
#include <string>

#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"

namespace engine {
class Node;
}

namespace game {

class CommonUtiles {
public:
    // x by fScaleX, y by fScaleY (stretched to the screen's proportions).
    static void setNormalScale(engine::Node* node);
    // Both axes by fScaleN (uniform, fits the smaller factor).
    static void setAdjustScale(engine::Node* node);
    static void setWidthScale(engine::Node* node);
    static void setHeightScale(engine::Node* node);

    // An image file stretched to fill the window.
    static std::shared_ptr<engine::Sprite> newBgSprite(const std::string& name, float x, float y,
                                                       engine::Node* parent, int z);
    // An image file scaled uniformly by fScaleN (or per axis) times k.
    static std::shared_ptr<engine::Sprite> newSprite(const std::string& name, float x, float y,
                                                     engine::Node* parent, int z, bool uniform, float k);
    // An image file scaled by fScaleX (byWidth) or fScaleY times k.
    static std::shared_ptr<engine::Sprite> newSpriteWidth(const std::string& name, float x, float y,
                                                          engine::Node* parent, int z, bool byWidth, float k);
    // An atlas frame scaled by fScaleX (byWidth) or fScaleN times k.
    static std::shared_ptr<engine::Sprite> newSpriteFrame(const std::string& name, float x, float y,
                                                          engine::Node* parent, int z, bool byWidth, float k);

    // Frames "<prefix><i>.png" for i = first .. first + count - 1, from image files
    // (newAnimation) or from the loaded atlases (newAnimationCache).
    static engine::AnimationPtr newAnimation(const char* prefix, int first, int count, float delay,
                                             bool restore);
    static engine::AnimationPtr newAnimationCache(const char* prefix, int first, int count, float delay,
                                                  bool restore);

    // Plays sound effect n (1..21) once, when sound effects are on.
    static void playBtnClkSound(int n);
    // The file of sound n, or nullptr outside 1..21.
    static const char* soundFile(int n);
    static constexpr int kSoundCount = 21;
};

} // namespace game
