/*
 * Assembles a cat from a body sprite and child parts, then animates the parts and the body
 * separately. The factory functions set resources and store before init(), which loads the
 * progression first because buildFigure() needs it for the special ball and the lock state. Idle
 * turns and blinks run as endless actions on the parts, while the hop and the win bounce run on
 * the body under tags. Each pose first stops what it would clash with; a throw ends in
 * finishThrow(), which restores the arms and restarts the idle. A null head_ marks a figure that
 * was not built, and the pose methods return at once on it.
 */
#include "game/characters/Character.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/Resources.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"

namespace game {

using engine::Vec2;

namespace {

// Where each part sits and turns, per cat (index number - 1). Positions are in the
// parent's unscaled coordinates; "fraction" entries are of the body's content size.
struct CatLayout {
    // The head is placed by fractions of the body's size. Cap, ear and eye positions below are in
    // the head's coordinates, as those parts are its children; arm positions are in the body's.
    Vec2 headFraction;
    Vec2 cap, capBack; // (0, 0) when the cat has none
    Vec2 earL, earR, eyeL, eyeR, armL, armR;
    Vec2 tailFraction;
    // An anchor is the point a part turns about. Left and right anchors mirror each other: their x
    // values add up to 1 and their y values are equal.
    Vec2 earLAnchor, earRAnchor, armLAnchor, armRAnchor, tailAnchor;
};

// Entries are filled by position in the order of CatLayout's fields, so a field added in the
// middle there needs a value at the same place in all five rows. The empty cap entries of cats 1
// to 3 are not used, because buildFigure() makes no cap for them.
const CatLayout kLayout[5] = {
    {{0.48f, 0.85f},
     {},
     {},
     {58, 88},
     {117, 88},
     {58, 60},
     {119, 60},
     {25, 83},
     {94, 83},
     {0.08f, 0.6f},
     {0.8f, 0.5f},
     {0.2f, 0.5f},
     {0.8f, 0.8f},
     {0.2f, 0.8f},
     {0.8f, 0.3f}},
    {{0.35f, 0.84f},
     {},
     {},
     {35, 104},
     {120, 104},
     {49, 85},
     {104, 85},
     {15, 85},
     {50, 85},
     {0.16f, 0.52f},
     {0.7f, 0.35f},
     {0.3f, 0.35f},
     {0.92f, 0.72f},
     {0.08f, 0.72f},
     {0.8f, 0.3f}},
    {{0.5f, 0.85f},
     {},
     {},
     {45, 88},
     {104, 86},
     {40, 52},
     {104, 52},
     {32, 90},
     {89, 90},
     {0.16f, 0.52f},
     {0.76f, 0.4f},
     {0.24f, 0.4f},
     {0.88f, 0.76f},
     {0.12f, 0.76f},
     {0.8f, 0.3f}},
    {{0.5f, 0.7f},
     {80, 174},
     {},
     {34, 136},
     {135, 136},
     {55, 110},
     {115, 110},
     {25, 76},
     {90, 76},
     {0.18f, 0.35f},
     {0.75f, 0.58f},
     {0.25f, 0.58f},
     {0.9f, 0.85f},
     {0.1f, 0.85f},
     {0.9f, 0.12f}},
    {{0.5f, 0.7f},
     {80, 118},
     {29, 135},
     {45, 95},
     {135, 123},
     {46, 64},
     {108, 64},
     {12, 65},
     {63, 65},
     {0.18f, 0.5f},
     {0.63f, 0.45f},
     {0.37f, 0.45f},
     {0.83f, 0.7f},
     {0.17f, 0.7f},
     {0.8f, 0.3f}},
};

// The crying pose: tear positions in the head's coordinates, which tear frames run on
// the left tear, and the tears' width.
struct TearLayout {
    Vec2 left, right;
    bool swapped; // left tear runs "character_cryR", right tear "character_cryL"
    float scaleX;
};

// Indexed by number - 1 like kLayout, so both tables must keep one row per cat in the same order.
const TearLayout kTears[5] = {
    {{58, 37}, {118, 37}, false, 1.0f}, {{48, 56}, {108, 56}, true, 0.8f}, {{38, 38}, {101, 38}, true, 1.0f},
    {{57, 82}, {121, 82}, true, 1.0f},  {{47, 37}, {104, 37}, true, 0.8f},
};

constexpr Vec2 kDefaultAnchor{0.5f, 0.5f};
constexpr Vec2 kBodyAnchor{0.5f, 0.0f};
// The tags are how a later call finds out whether a bounce or hop is running on the body. They
// have to differ from each other and from the tag of any other action run on the figure.
constexpr int kWinTag = 0x6a7;
constexpr int kJumpTag = 0x6a8;

struct Turn {
    float degrees;
    float seconds;
};

// Endless sequence of rotations to absolute angles (RotateTo) or by amounts (RotateBy).
std::shared_ptr<engine::Action> turnsForever(std::initializer_list<Turn> turns, bool relative, bool eased)
{
    // With relative turns the amounts must add up to zero, or the part creeps further round on
    // every repeat. Absolute turns have no such need and also bring a part back from whatever
    // angle a pose left it at.
    std::vector<engine::ActionIntervalPtr> steps;
    for (const Turn& t : turns) {
        engine::ActionIntervalPtr step =
            relative ? engine::ActionIntervalPtr(engine::RotateBy::create(t.seconds, t.degrees))
                     : engine::ActionIntervalPtr(engine::RotateTo::create(t.seconds, t.degrees));
        if (eased) step = engine::EaseSineInOut::create(step);
        steps.push_back(step);
    }
    return engine::RepeatForever::create(engine::Sequence::create(std::move(steps)));
}

std::shared_ptr<engine::Action> blinkForever()
{
    // One blink takes a second: 0.2 s to close, 0.01 s to open and 0.79 s of rest. It works on the
    // eye's vertical scale, so stopping it midway leaves the eye partly shut until the scale is
    // reset.
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::ScaleTo::create(0.2f, 1.0f, 0.0f)),
        engine::ScaleTo::create(0.01f, 1.0f, 1.0f), engine::DelayTime::create(0.79f)));
}

void run(const engine::SpritePtr& part, std::shared_ptr<engine::Action> action)
{
    if (part) part->runAction(std::move(action));
}

void stop(const engine::SpritePtr& part)
{
    if (part) part->stopAllActions();
}

// Runs a progression step over the store's typed view, or in memory when there is no store.
template <class Step> void withSettings(engine::SettingsStore* store, Step&& step)
{
    // The settings view lives only for the length of the step, so a step must not keep the pointer
    // it is given.
    if (!store) return step(nullptr);
    GameSettings settings(*store);
    step(&settings);
}

} // namespace

engine::AnimationPtr createTearAnimation(engine::Resources& resources, const char* prefix)
{
    // Frame 0 is not part of the loop; defeatCharacterAction() uses it as the still picture a tear
    // sprite starts with.
    auto animation = engine::Animation::create({}, 0.2f, false);
    char name[64];
    for (int i = 1; i <= 4; ++i) {
        std::snprintf(name, sizeof name, "%s%d.png", prefix, i);
        animation->addSpriteFrame(resources.spriteFrames().spriteFrameByName(name));
    }
    return animation;
}

std::shared_ptr<Character> Character::createCharacter(int number, bool showBall, int mode)
{
    GameContext& ctx = gameContext();
    if (!ctx.resources) return nullptr;
    return createCharacter(*ctx.resources, ctx.settings, number, showBall, mode);
}

std::shared_ptr<Character> Character::createCharacter(engine::Resources& resources,
                                                      engine::SettingsStore* settings, int number,
                                                      bool showBall, int mode)
{
    auto cat = std::make_shared<Character>();
    cat->resources_ = &resources;
    cat->settings_ = settings;
    // A number without a layout does not fail here: the caller gets a figure with no parts, not
    // null.
    if (!cat->init(number, showBall, mode)) return nullptr;
    return cat;
}

Character::Character() = default;
Character::~Character() = default;

bool Character::init(int number, bool showBall, int mode)
{
    if (!resources_) resources_ = gameContext().resources;
    // A null store is replaced by the context's store. Only when that is null too does progression
    // stay in memory.
    if (!settings_) settings_ = gameContext().settings;
    if (!resources_) return false;
    number_ = number;
    showBall_ = showBall;
    mode_ = mode;
    // This has to come before buildFigure(), which picks the ball's frame from progress_ and
    // checks whether the cat is locked.
    withSettings(settings_, [&](GameSettings* s) { progress_ = CharacterProgress::load(s, number); });
    buildFigure();
    return true;
}

std::string Character::frameName(const char* part, bool silhouette) const
{
    char name[64];
    // Cat 2's left ear, for example, is "character2_earL.png" in colour and
    // "character2_earL_Mask.png" as a silhouette.
    std::snprintf(name, sizeof name, "character%d_%s%s.png", number_, part, silhouette ? "_Mask" : "");
    return name;
}

// Returns the member itself by reference, which may be null for a part this cat lacks. Callers
// test it before use.
engine::SpritePtr& Character::partSprite(Part part)
{
    switch (part) {
    case kHead: return head_;
    case kCap: return cap_;
    case kCapBack: return capBack_;
    case kEarL: return leftEar_;
    case kEarR: return rightEar_;
    case kEyeL: return leftEye_;
    case kEyeR: return rightEye_;
    case kArmL: return leftArm_;
    case kArmR: return rightArm_;
    default: return tail_;
    }
}

void Character::buildFigure()
{
    engine::SpriteFramePtr body = resources_->spriteFrames().find(frameName("body", false));
    // The range check comes before kLayout is indexed. Returning here leaves head_ null, which the
    // pose methods and applyFrames() rely on.
    if (!body || number_ < 1 || number_ > 5) return; // an unknown cat stays an empty figure
    setDisplayFrame(body);
    setAnchorPoint(kBodyAnchor);
    const CatLayout& l = kLayout[number_ - 1];
    // The size is read after the body frame has been set, since the head, tail, mark and ball are
    // placed by fractions of it.
    const float w = contentSize().width, h = contentSize().height;
    auto make = [&](const char* part) {
        return engine::Sprite::createWithSpriteFrameName(*resources_, frameName(part, false));
    };

    head_ = make("head");
    head_->setAnchorPoint(kBodyAnchor);
    head_->setPosition(l.headFraction.x * w, l.headFraction.y * h);
    // Parts hung on the head follow its tilt. Within it the ears and the back of the cap lie
    // behind at -1, the eyes at 1, tears at 3 and the cap on top at 5.
    addChild(head_, 2);
    if (number_ >= 4) {
        cap_ = make("cap");
        cap_->setPosition(l.cap);
        head_->addChild(cap_, 5);
    }
    if (number_ == 5) {
        capBack_ = make("cap_back");
        capBack_->setPosition(l.capBack);
        head_->addChild(capBack_, -1);
    }
    leftEar_ = make("earL");
    leftEar_->setAnchorPoint(l.earLAnchor);
    leftEar_->setPosition(l.earL);
    head_->addChild(leftEar_, -1);
    rightEar_ = make("earR");
    rightEar_->setAnchorPoint(l.earRAnchor);
    rightEar_->setPosition(l.earR);
    head_->addChild(rightEar_, -1);
    // The ear is hidden rather than left out, so code that handles both ears needs no special case
    // for cat 5.
    if (number_ == 5) rightEar_->setVisible(false); // under the hat
    leftEye_ = make("eyeL");
    leftEye_->setPosition(l.eyeL);
    head_->addChild(leftEye_, 1);
    rightEye_ = make("eyeR");
    rightEye_->setPosition(l.eyeR);
    head_->addChild(rightEye_, 1);
    leftArm_ = make("armL");
    leftArm_->setAnchorPoint(l.armLAnchor);
    leftArm_->setPosition(l.armL);
    addChild(leftArm_, 2);
    rightArm_ = make("armR");
    rightArm_->setAnchorPoint(l.armRAnchor);
    rightArm_->setPosition(l.armR);
    addChild(rightArm_, 2);
    tail_ = make("tail");
    tail_->setAnchorPoint(l.tailAnchor);
    tail_->setPosition(l.tailFraction.x * w, l.tailFraction.y * h);
    addChild(tail_, -1);

    checkMark_ = engine::Sprite::createWithSpriteFrameName(*resources_, "icon_check.png");
    checkMark_->setPosition(0.75f * w, 0.5f * h);
    checkMark_->setVisible(false);
    addChild(checkMark_, 7);
    // In display mode no ball is made even when it was asked for, so specialBall_ can be null
    // while showsBall() is true.
    if (showBall_ && mode_ == kModeFollowLock) {
        char name[32];
        std::snprintf(name, sizeof name, "bubble_%d.png", progress_.specialBall());
        specialBall_ = engine::Sprite::createWithSpriteFrameName(*resources_, name);
        specialBall_->setPosition(0.5f * w, 0.5f * h);
        specialBall_->setScale(1.5f);
        addChild(specialBall_, 7);
    }

    // Head, cap, ears, arms and tail reach well beyond the body, the more as they turn: a
    // box three bodies wide on every side holds them in every pose (a carousel's figures
    // far off its window are then left out of its walk).
    setDrawBounds(engine::Rect{{-3 * w, -3 * h}, {7 * w, 7 * h}});
    // This is the one place that starts the tail. Its turns are relative, so a second copy would
    // add its swing to the first.
    startIdle(true);
    // Silhouettes are swapped in last because the parts must already exist. The idle animations
    // keep running on them.
    if (mode_ == kModeFollowLock) checkCharacter();
}

void Character::applyFrames(bool silhouette)
{
    if (!head_) return;
    auto& frames = resources_->spriteFrames();
    setDisplayFrame(frames.spriteFrameByName(frameName("body", silhouette)));
    setAnchorPoint(kBodyAnchor);
    const CatLayout& l = kLayout[number_ - 1];
    struct Entry {
        Part part;
        const char* name;
        Vec2 anchor;
    };
    const Entry entries[] = {
        {kHead, "head", kBodyAnchor},           {kCap, "cap", kDefaultAnchor},
        {kCapBack, "cap_back", kDefaultAnchor}, {kEarL, "earL", l.earLAnchor},
        {kEarR, "earR", l.earRAnchor},          {kEyeL, "eyeL", kDefaultAnchor},
        {kEyeR, "eyeR", kDefaultAnchor},        {kArmL, "armL", l.armLAnchor},
        {kArmR, "armR", l.armRAnchor},          {kTail, "tail", l.tailAnchor},
    };
    // Parts this cat does not have are skipped before their frame is looked up. Each anchor
    // repeats the value buildFigure() gave the part, so a changed pivot has to be changed in both
    // places.
    for (const Entry& e : entries) {
        engine::SpritePtr& sprite = partSprite(e.part);
        if (!sprite) continue;
        sprite->setDisplayFrame(frames.spriteFrameByName(frameName(e.name, silhouette)));
        sprite->setAnchorPoint(e.anchor);
    }
}

void Character::startIdle(bool withTail)
{
    // The loops differ in length: 2 s for the head, 1.3 s for the ears, 1.04 s for the arms and
    // 1.4 s for the tail. The parts therefore drift out of step and the whole movement seldom
    // looks repeated.
    run(head_, turnsForever({{-5, 0.5f}, {5, 1.0f}, {0, 0.5f}}, false, false));
    run(leftEar_, turnsForever({{-15, 0.2f}, {7, 0.2f}, {-15, 0.4f}, {0, 0.5f}}, false, false));
    run(rightEar_, turnsForever({{15, 0.2f}, {7, 0.2f}, {15, 0.4f}, {0, 0.5f}}, false, false));
    run(leftEye_, blinkForever());
    run(rightEye_, blinkForever());
    run(leftArm_, turnsForever({{-8, 0.18f}, {7, 0.35f}, {0, 0.17f}, {-5, 0.09f}, {4, 0.17f}, {0, 0.08f}},
                               false, true));
    run(rightArm_, turnsForever({{8, 0.18f}, {-7, 0.35f}, {0, 0.17f}, {5, 0.09f}, {-4, 0.17f}, {0, 0.08f}},
                                false, true));
    if (withTail)
        run(tail_,
            turnsForever({{8, 0.18f}, {-15, 0.35f}, {7, 0.17f}, {15, 0.18f}, {-30, 0.35f}, {15, 0.17f}}, true,
                         true));
}

// --- progression -------------------------------------------------------------------------

void Character::checkCharacter()
{
    // This only ever turns a figure into a silhouette. The way back to colour is
    // unlockCharacter().
    if (mode_ != kModeFollowLock || progress_.isUnlocked()) return;
    applyFrames(true);
    if (checkMark_) checkMark_->setVisible(false);
    if (specialBall_) specialBall_->setVisible(false);
}

void Character::unlockCharacter()
{
    // The state changes before the sprites do, and setMark() works from then on because it asks
    // progress_ for the lock state.
    withSettings(settings_, [this](GameSettings* s) { progress_.unlock(s); });
    applyFrames(false);
    if (checkMark_) checkMark_->setVisible(true);
    if (specialBall_) specialBall_->setVisible(true);
}

void Character::getCharacter()
{
    withSettings(settings_, [this](GameSettings* s) { progress_.buy(s); });
}

void Character::increaseCharacterLevel()
{
    // Only progress_ changes. The ball sprite keeps the frame it was given when the figure was
    // built.
    withSettings(settings_, [this](GameSettings* s) { progress_.increaseLevel(s); });
}

void Character::setMark(bool shown)
{
    // A locked cat keeps its mark as it is, even when asked to hide it; checkCharacter() has
    // already hidden it.
    if (!progress_.isUnlocked() || !checkMark_) return;
    checkMark_->setVisible(shown);
}

// --- poses ---------------------------------------------------------------------------------

void Character::stopCharacterAction()
{
    if (!head_) return;
    // The tail is left out on purpose, and so is the body: a hop or bounce under way carries on.
    for (const auto* part : {&head_, &leftEar_, &rightEar_, &leftArm_, &rightArm_, &leftEye_, &rightEye_})
        stop(*part);
    // Stopping the right arm also discards the callback that would end a throw. Without this reset
    // the next throw would snap the arms back to the angles of the abandoned one.
    throwing_ = false;
    // A blink may have been cut off half closed, so both eyes are opened again.
    leftEye_->setScale(1.0f);
    rightEye_->setScale(1.0f);
    leftArm_->setRotation(-40.0f);
    rightArm_->setRotation(40.0f);
}

void Character::readyAction(float angle)
{
    if (!head_) return;
    stopCharacterAction();
    const float offUp = 90.0f - angle;
    // The head follows a third of the aim: 60 degrees is 30 off straight up and gives a tilt of
    // 10. At 75 or more off, so at 15 degrees or less and at 165 or more, the head keeps the angle
    // it has.
    if (std::fabs(offUp) < 75.0f) head_->setRotation(offUp / 3.0f);
}

void Character::shootCharacterAction()
{
    if (!head_) return;
    head_->setRotation(0.0f);
    if (!throwing_) {
        // The starting angles are read before the arms are stopped and turned. After readyAction()
        // they are -40 and 40; straight out of the idle they are whatever the swing had reached.
        throwStartLeft_ = leftArm_->rotation();
        throwStartRight_ = rightArm_->rotation();
        throwing_ = true;
    } else {
        // A throw during a throw starts from where the first one began.
        leftArm_->setRotation(throwStartLeft_);
        rightArm_->setRotation(throwStartRight_);
    }
    // The arms answer to the throw alone until it ends.
    stop(leftArm_);
    stop(rightArm_);
    const bool first = number_ == 1;
    // For cat 1 the left arm goes from -40 to -270, then to -240, and the last step of 200 in no
    // time brings it back to -40. For the others the amounts are -200, 30 and 170, which also add
    // up to zero.
    const float swing = first ? 230.0f : 200.0f;
    const float back = 30.0f;
    // The last step undoes the first two, so the arm is where it started.
    auto wind = [&](float sign) -> engine::ActionIntervalPtr {
        engine::ActionIntervalPtr s = engine::RotateBy::create(0.15f, sign * swing);
        if (!first) s = engine::EaseSineInOut::create(s);
        return s;
    };
    leftArm_->runAction(engine::Sequence::create(wind(-1.0f), engine::RotateBy::create(0.2f, back),
                                                 engine::RotateBy::create(0.0f, swing - back)));
    // Only the right arm carries the callback. Both sequences last 0.35 s, so one end serves for
    // the two arms.
    rightArm_->runAction(engine::Sequence::create(wind(1.0f), engine::RotateBy::create(0.2f, -back),
                                                  engine::RotateBy::create(0.0f, back - swing),
                                                  engine::CallFunc::create([this] { finishThrow(); })));
    // The win bounce moves the body by relative steps, and a hop on top of it would mix two
    // movements of the same position.
    if (getActionByTag(kWinTag)) return; // bouncing already
    // A hop during a hop starts again from the ground, so the cat never drifts upwards.
    if (getActionByTag(kJumpTag)) {
        stopActionByTag(kJumpTag);
        setPosition(jumpBase_);
    }
    // The base is taken when no hop is running, so it is the ground position. It has meaning only
    // while an action tagged kJumpTag exists.
    jumpBase_ = position();
    auto jump = engine::JumpBy::create(0.3f, Vec2{0, 0}, 10.0f, 1);
    jump->setTag(kJumpTag);
    runAction(jump);
}

void Character::finishThrow()
{
    // Exactly where the throw began (no rounding left over from the turns).
    stop(leftArm_);
    leftArm_->setRotation(throwStartLeft_);
    rightArm_->setRotation(throwStartRight_);
    throwing_ = false;
    resumeCharacterAction();
}

void Character::resumeCharacterAction()
{
    // This restarts turning and blinking but does not undo the crying head frame or the tears of
    // defeatCharacterAction(). The gallery leaves that pose by building new figures.
    if (!head_) return;
    // Restarting never doubles an animation that still runs.
    for (const auto* part : {&head_, &leftEar_, &rightEar_, &leftArm_, &rightArm_, &leftEye_, &rightEye_})
        stop(*part);
    throwing_ = false;
    // The tail was not stopped, so it must not be started again.
    startIdle(false);
}

void Character::winCharacterAction()
{
    if (!head_ || getActionByTag(kWinTag)) return; // asking twice does not bounce twice
    // The bounce moves relative to where it starts. Begun in the middle of a hop, it would keep
    // the cat above the ground for good, so the hop is ended and the cat put back first.
    if (getActionByTag(kJumpTag)) {
        stopActionByTag(kJumpTag);
        setPosition(jumpBase_);
    }
    auto bounce = engine::RepeatForever::create(
        engine::Sequence::create(engine::EaseInOut::create(engine::MoveBy::create(0.3f, Vec2{0, 15}), 1.5f),
                                 engine::EaseInOut::create(engine::MoveBy::create(0.3f, Vec2{0, -15}), 0.6f),
                                 engine::DelayTime::create(0.5f)));
    bounce->setTag(kWinTag);
    runAction(bounce);
}

void Character::defeatCharacterAction()
{
    if (!head_) return;
    // This ends idle turns, a running throw and earlier arm shakes, so a second call does not
    // stack them. It also raises the arms, which is why the rotations are zeroed after it.
    stopCharacterAction();
    for (const auto* part : {&head_, &leftEar_, &rightEar_, &leftArm_, &rightArm_})
        (*part)->setRotation(0.0f);
    leftEye_->setScale(1.0f);
    rightEye_->setScale(1.0f);

    // Only the frame changes; the eyes, ears and cap stay attached to the same head sprite.
    head_->setDisplayFrame(resources_->spriteFrames().spriteFrameByName(frameName("cry", false)));
    head_->setAnchorPoint(kBodyAnchor);
    if (number_ == 1 || number_ == 4) {
        leftEye_->setScaleY(0.7f);
        rightEye_->setScaleY(0.7f);
    }

    // Crying again replaces the tears rather than stacking them.
    if (leftTears_) head_->removeChild(leftTears_);
    if (rightTears_) head_->removeChild(rightTears_);
    leftTears_ = engine::Sprite::createWithSpriteFrameName(*resources_, "character_cryL0.png");
    rightTears_ = engine::Sprite::createWithSpriteFrameName(*resources_, "character_cryR0.png");
    head_->addChild(leftTears_, 3);
    head_->addChild(rightTears_, 3);
    const TearLayout& t = kTears[number_ - 1];
    auto cryL = createTearAnimation(*resources_, "character_cryL");
    auto cryR = createTearAnimation(*resources_, "character_cryR");
    leftTears_->setPosition(t.left);
    rightTears_->setPosition(t.right);
    leftTears_->setScaleX(t.scaleX);
    rightTears_->setScaleX(t.scaleX);
    // The swap exchanges the two animations but not the positions. Cat 2's left tear, for example,
    // runs the "character_cryR" frames at (48, 56).
    leftTears_->runAction(engine::RepeatForever::create(engine::Animate::create(t.swapped ? cryR : cryL)));
    rightTears_->runAction(engine::RepeatForever::create(engine::Animate::create(t.swapped ? cryL : cryR)));

    if (number_ == 1 || number_ == 3 || number_ == 5) {
        // The arm angle must be set before the shake starts, because the shake swings around
        // whatever angle it finds.
        leftArm_->setRotation(95.0f);
        rightArm_->setRotation(-95.0f);
    }
    auto shake = [](float sign) {
        // The turns 3, -6 and 3 cancel out, so each 1.4 s round ends where it began. Cat 1's left
        // arm goes from 95 to 98, 92 and back to 95, while the right arm mirrors it.
        return engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateBy::create(0.2f, 3 * sign), engine::RotateBy::create(0.5f, -6 * sign),
            engine::RotateBy::create(0.2f, 3 * sign), engine::DelayTime::create(0.5f)));
    };
    leftArm_->runAction(shake(1.0f));
    rightArm_->runAction(shake(-1.0f));
}

} // namespace game
