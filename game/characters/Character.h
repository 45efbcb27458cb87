#pragma once
// A cat figure: the body sprite with head, ears, eyes, arms, tail (and caps for cats 4 and
// 5) as child sprites, each turning about its own anchor, moved by endless idle
// animations and by the poses level play asks for (freeze, aim, throw, win, defeat).
// A locked cat is drawn with the silhouette frames of the same parts.
//
// The figure also carries the cat's progression (CharacterProgress): it reads the state
// when made and writes every change at once. Figures made earlier do not follow changes
// made through other figures.
//
//   auto cat = Character::createCharacter(2, false, 0);   // through gameContext()
//   cat->stopCharacterAction();          // touch began
//   cat->readyAction(aimDegrees);        // finger moves; 90 is straight up
//   cat->shootCharacterAction();         // ball shot; back to idle by itself
#include <array>
#include <memory>
#include <string>

#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "game/characters/CharacterProgress.h"

namespace engine {
class Resources;
class SettingsStore;
} // namespace engine

namespace game {

// The frame animation of a tear: "<prefix>1.png" .. "<prefix>4.png" from the frame cache,
// 0.2 s each, not restoring the first frame.
engine::AnimationPtr createTearAnimation(engine::Resources& resources, const char* prefix);

class Character : public engine::Sprite {
public:
    // What the figure follows: the cat's lock state, or always in colour (display only).
    static constexpr int kModeFollowLock = 0;
    static constexpr int kModeDisplay = 1;

    // Through gameContext()'s resources and settings (null settings: defaults, no writes).
    static std::shared_ptr<Character> createCharacter(int number, bool showBall, int mode);
    static std::shared_ptr<Character> createCharacter(engine::Resources& resources,
                                                      engine::SettingsStore* settings, int number,
                                                      bool showBall, int mode);

    Character();
    ~Character() override;

    // Stores the arguments, loads the cat's state, builds the figure and starts the idle
    // animations. False when the resources are missing (the figure stays empty).
    virtual bool init(int number, bool showBall, int mode);

    // --- progression ------------------------------------------------------------------
    int number() const { return number_; }
    bool showsBall() const { return showBall_; }
    int displayMode() const { return mode_; }
    bool isUnlocked() const { return progress_.isUnlocked(); }
    int level() const { return progress_.level(); }
    const CharacterProgress& progress() const { return progress_; }
    // The level play numbers: hits that fill the gauge, the special ball, the cat item.
    int powerNeeded() const { return progress_.powerNeeded(); }
    int specialBallNumber() const { return progress_.specialBall(); }
    int characterItem() const { return progress_.item(); }
    int nextPrice() const { return progress_.nextPrice(); }

    // Locked: every part becomes its silhouette; the mark and the special ball hide.
    void checkCharacter();
    // Unlocks (level 0, stored) and gives the parts back their colours.
    void unlockCharacter();
    // Buys the cat: level 1, stored.
    void getCharacter();
    // One level up (stored, daily mission 3 advanced); nothing at level 3.
    void increaseCharacterLevel();
    // Shows or hides the "chosen" check mark; nothing on a locked cat.
    void setMark(bool shown);

    // --- poses ------------------------------------------------------------------------
    // Freeze for aiming: head, ears, arms and eyes stop (the tail keeps swinging), eyes
    // open, arms raised to -40 / 40.
    void stopCharacterAction();
    // Freeze, then tilt the head towards the aim (degrees, 90 = up) when within 75 of up.
    void readyAction(float angle);
    // The throw; the arms end where they started and the idle animations start again.
    void shootCharacterAction();
    // The idle animations of head, ears, arms and eyes again.
    void resumeCharacterAction();
    // Bounces forever (a second call changes nothing).
    void winCharacterAction();
    // Cries forever: crying head, animated tears, shaking arms.
    void defeatCharacterAction();

    // --- parts (null when the figure has no such part) ---------------------------------
    engine::Sprite* head() const { return head_.get(); }
    engine::Sprite* cap() const { return cap_.get(); }
    engine::Sprite* capBack() const { return capBack_.get(); }
    engine::Sprite* leftEye() const { return leftEye_.get(); }
    engine::Sprite* rightEye() const { return rightEye_.get(); }
    engine::Sprite* rightArm() const { return rightArm_.get(); }
    engine::Sprite* leftArm() const { return leftArm_.get(); }
    engine::Sprite* rightEar() const { return rightEar_.get(); }
    engine::Sprite* leftEar() const { return leftEar_.get(); }
    engine::Sprite* checkMark() const { return checkMark_.get(); }
    engine::Sprite* tail() const { return tail_.get(); }
    engine::Sprite* specialBall() const { return specialBall_.get(); }
    engine::Sprite* leftTears() const { return leftTears_.get(); }
    engine::Sprite* rightTears() const { return rightTears_.get(); }

    using engine::Sprite::init;

private:
    enum Part { kHead, kCap, kCapBack, kEarL, kEarR, kEyeL, kEyeR, kArmL, kArmR, kTail, kPartCount };

    std::string frameName(const char* part, bool silhouette) const;
    engine::SpritePtr& partSprite(Part part);
    void buildFigure();
    // Every part (and the body) from its coloured or silhouette frame, with its anchor.
    void applyFrames(bool silhouette);
    void startIdle(bool withTail);
    void finishThrow();

    engine::Resources* resources_ = nullptr;
    engine::SettingsStore* settings_ = nullptr;

    engine::SpritePtr head_, cap_, capBack_, leftEye_, rightEye_, rightArm_, leftArm_, rightEar_, leftEar_;
    engine::SpritePtr checkMark_;
    engine::SpritePtr tail_;
    engine::SpritePtr specialBall_;
    engine::SpritePtr leftTears_, rightTears_;
    int number_ = 1;
    bool showBall_ = false;
    int mode_ = kModeFollowLock;
    CharacterProgress progress_;

    // Arm angles at the start of the throw under way (a second throw keeps them).
    bool throwing_ = false;
    float throwStartLeft_ = 0.0f, throwStartRight_ = 0.0f;
    engine::Vec2 jumpBase_;
};

} // namespace game
