/*
 * Builds a self-running scene of cat figures on a settings store of its own and drives it from one
 * clock. scene() loads the atlases before it creates the gallery; init() then reads the screen
 * scales, seeds the store and builds the figures, in that order, because figures load their state
 * once, when made. From then on update() adds to elapsed_, and both the pose and the carousel's
 * offset are worked out from that sum. A change of pose goes through showPose(), which drops the
 * middle row and makes a new one.
 */
#include "game/characters/CatsGallery.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "engine/render/Image.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/store/SettingsStore.h"
#include "game/app/AtlasLoader.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/characters/AMMaskedSprite.h"
#include "game/characters/Character.h"

namespace game {

namespace {

constexpr float kCatScale = 0.46f;
constexpr float kCarouselScale = 0.5f;
constexpr float kWindowW = 330, kWindowH = 190; // design points
constexpr float kSlideSpeed = 50;               // design points per second

// Zero, negative and NaN scales all become 1, so the factors that init() stores can be multiplied
// in without making figures or positions collapse to zero.
float orOne(float v) { return v > 0 ? v : 1.0f; }

// The window the carousel is seen through, made to this screen's panel (the start
// dialog's own mask fits its stage instead): transparent inside, opaque at the rounded
// corners and fading in over the left and right ends, so figures slide in and out of sight.
engine::SpritePtr windowMask(engine::Resources& resources, float scale)
{
    const int w = int(kWindowW * 2), h = int(kWindowH * 2), fade = 70, corner = 36;
    engine::Image image = engine::Image::filled(w, h, 0, 0, 0, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int edge = std::min(x, w - 1 - x);
            // Opacity falls in a straight line over the outer 70 pixels: edge 0 gives 1.0, edge 35
            // gives 0.5 (stored as 128) and edge 70 or more gives 0.
            float a = edge < fade ? 1.0f - float(edge) / fade : 0.0f;
            // (cx, cy) is the nearest point of the rectangle inset by 36 pixels, so the distance
            // to it exceeds 36 only outside the rounded corners. Pixel (0, 0) lies about 51 from
            // (36, 36) and turns opaque; pixel (0, 100) lies exactly 36 from (36, 100) and keeps
            // its fade value.
            const int cx = std::clamp(x, corner, w - 1 - corner), cy = std::clamp(y, corner, h - 1 - corner);
            if (std::hypot(float(x - cx), float(y - cy)) > corner) a = 1.0f;
            image.pixels[std::size_t(y * w + x) * 4 + 3] = std::uint8_t(std::lround(a * 255));
        }
    }
    auto texture = resources.textures().addImage("gallery/window_mask", image, 2.0f * resources.pixelRatio());
    auto mask = engine::Sprite::createWithTexture(texture);
    mask->setScale(scale);
    return mask;
}

} // namespace

const char* CatsGallery::poseName(int pose)
{
    // The names are in the order of the Pose enum, since the pose is the index. Any other number,
    // such as the initial pose_ of -1, gives an empty string.
    static const char* kNames[kPoseCount] = {"aim left", "aim right", "throw", "win", "defeat", "locked"};
    return pose >= 0 && pose < kPoseCount ? kNames[pose] : "";
}

std::shared_ptr<engine::Scene> CatsGallery::scene()
{
    engine::Resources* resources = gameContext().resources;
    if (!resources) return engine::Node::create<engine::Scene>();
    // Figures find their frames by name while they are being built, so the atlases have to be
    // loaded before the gallery is created.
    loadGameAtlases(*resources);
    buildSharedAnimations(*resources);
    return engine::Node::create<CatsGallery>(*resources);
}

CatsGallery::CatsGallery(engine::Resources& resources)
    : resources_(resources)
{}

CatsGallery::~CatsGallery()
{
    // Figures hold a pointer to the store: let them go first.
    removeAllChildren();
    // These members share ownership with the scene graph, so removing the children alone would
    // leave the figures alive while the store goes.
    posed_.clear();
    carouselCats_.clear();
    carousel_.reset();
    store_.reset();
    // The path is still empty if init() stopped before choosing one, and then there is no file to
    // remove. The store is closed first.
    if (!storeFile_.empty()) engine::SettingsStore::removeFiles(storeFile_);
}

// Turns design coordinates into scene coordinates with separate factors for x and y. It needs fX_
// and fY_, which init() sets before the first call.
engine::Vec2 CatsGallery::at(float x, float y) const { return {x * fX_, y * fY_}; }

bool CatsGallery::init()
{
    if (!engine::Scene::init()) return false;
    fN_ = orOne(fScaleN);
    fR_ = orOne(fScaleRetina);
    fX_ = orOne(fScaleX);
    fY_ = orOne(fScaleY);
    const engine::Size win = winSize.width > 0 ? winSize : engine::Size(480, 800);

    storeFile_ = (std::filesystem::temp_directory_path() /
                  ("fizzpaw-cats-gallery-" + std::to_string(::getpid()) + ".db"))
                     .string();
    store_ = engine::SettingsStore::open(storeFile_);
    {
        // Cats 2 and 3 owned (levels 3 and 1), cat 4 unlocked but not bought, cat 5 locked.
        GameSettings s(*store_);
        s.setCharacterUnlocked(2, true);
        s.setCharacterLevel(2, 3);
        s.setCharacterUnlocked(3, true);
        s.setCharacterLevel(3, 1);
        s.setCharacterUnlocked(4, true);
        s.setCharacterLevel(4, 0);
        // The states have to be in the store before the first createCharacter() below, as a figure
        // does not look at the store again for later changes.
        s.flush();
    }

    auto bg = engine::Sprite::create(resources_, "background/bg_game.png");
    // A background without a width is left unscaled, which avoids dividing by zero. Otherwise x
    // and y are stretched separately to cover the whole window.
    if (bg->contentSize().width > 0)
        bg->setScale(win.width / bg->contentSize().width, win.height / bg->contentSize().height);
    bg->setPosition(win.width / 2, win.height / 2);
    addChild(bg, -10);

    auto label = [&](const std::string& text, float y, float size) {
        auto l = engine::LabelTTF::create(resources_, text, fontList, size * fN_);
        l->setAnchorPoint({0.5f, 0.5f});
        l->setPosition(at(240, y));
        addChild(l, 5);
        return l;
    };
    label("idle", 772, 22);
    poseLabel_ = label(poseName(0), 528, 22);
    label("carousel", 282, 22);

    // Top row: idle figures, all in colour (display only).
    for (int i = 1; i <= 5; ++i) {
        // Display mode shows the colour frames whatever the store says, so cat 5 appears in colour
        // here although it is locked. The x positions run 56, 148, 240, 332, 424, centred on 240.
        auto cat = Character::createCharacter(resources_, store_.get(), i, false, Character::kModeDisplay);
        if (!cat) continue;
        cat->setScale(kCatScale * fN_ * fR_);
        cat->setPosition(at(56 + 92 * (i - 1), 566));
        addChild(cat, 1);
    }

    // The carousel behind its window, over a panel that shows where the window is.
    const float maskScale = fN_ * fR_;
    auto panel = engine::Sprite::create(resources_, "background/dlg_bg.png");
    if (panel->contentSize().width > 0)
        panel->setScale((kWindowW + 24) * fN_ / panel->contentSize().width,
                        (kWindowH + 24) * fN_ / panel->contentSize().height);
    panel->setPosition(at(240, 140));
    addChild(panel, 2);
    carousel_ = AMMaskedSprite::initWithMaskSpite(resources_, windowMask(resources_, maskScale));
    if (carousel_) {
        // The width is taken after the mask has been scaled, and placeCarousel() measures its
        // spacing in it, so it must be set before that call.
        carouselWidth_ = carousel_->mask()->boundingBox().size.width;
        for (int i = 1; i <= 5; ++i) {
            // Follow-lock mode with the ball switched on lets the carousel show the special balls
            // of unlocked cats and the silhouette of locked ones.
            auto cat =
                Character::createCharacter(resources_, store_.get(), i, true, Character::kModeFollowLock);
            if (!cat) continue;
            cat->setScale(kCarouselScale * fN_ * fR_);
            cat->setMark(i == 2);
            carouselCats_.push_back(cat);
            carousel_->addChild(cat, 0, i);
        }
        placeCarousel();
        carousel_->setPosition(at(240, 140));
        addChild(carousel_, 3);
    }

    // The first pose is set up here rather than on the first update, so the middle row is filled
    // from the start.
    showPose(kAimLeft);
    scheduleUpdate();
    return true;
}

void CatsGallery::placeCarousel()
{
    if (!carousel_) return;
    const float spacing = 0.5f * carouselWidth_;
    const float period = spacing * float(carouselCats_.size());
    const float h = carousel_->mask()->boundingBox().size.height;
    // The place comes from the total time, not from steps added to the last position, so rounding
    // does not pile up in the gaps between cats.
    const float offset = std::fmod(elapsed_ * kSlideSpeed * fN_, period);
    for (std::size_t i = 0; i < carouselCats_.size(); ++i) {
        // Adding period keeps the left operand of fmod positive, as offset is below period. With a
        // width of 330, spacing is 165 and period 825; at offset 200 the third cat gets fmod(330 -
        // 200 + 825, 825) - 165 = -35, while the first gets 625 - 165 = 460. A cat that passes
        // -spacing reappears one period further right.
        float x = std::fmod(float(i) * spacing - offset + period, period) - spacing;
        carouselCats_[i]->setPosition(x + 0.3f * carouselWidth_, 0.12f * h);
    }
}

void CatsGallery::showPose(int pose)
{
    pose_ = pose;
    if (poseLabel_) poseLabel_->setString(poseName(pose));
    // The old figures leave the scene before posed_ lets go of them; clearing the vector alone
    // would leave them on screen as children.
    for (auto& cat : posed_) removeChild(cat);
    posed_.clear();
    // The clock restarts with the pose, so a throw pose begins with its full waiting time.
    throwClock_ = 0;
    for (int i = 1; i <= 5; ++i) {
        // Locked shows the figures as a fresh install has them (no store: cats 2-5 locked).
        auto cat = Character::createCharacter(resources_, pose == kLocked ? nullptr : store_.get(), i, false,
                                              pose == kLocked ? Character::kModeFollowLock
                                                              : Character::kModeDisplay);
        if (!cat) continue;
        cat->setScale(kCatScale * fN_ * fR_);
        cat->setPosition(at(56 + 92 * (i - 1), 330));
        addChild(cat, 1);
        posed_.push_back(cat);
        switch (pose) {
        // 135 degrees is 45 to the left of straight up and tilts the head by -15; 45 degrees gives
        // the mirrored 15.
        case kAimLeft: cat->readyAction(135); break;
        case kAimRight: cat->readyAction(45); break;
        case kThrow: cat->stopCharacterAction(); break;
        case kWin: cat->winCharacterAction(); break;
        case kDefeat: cat->defeatCharacterAction(); break;
        default: break;
        }
    }
}

void CatsGallery::update(float dt)
{
    elapsed_ += dt;
    // Six poses of two seconds make a 12 second cycle: at 7 s the quotient is 3, which is kWin,
    // and at 12 s it is back to 0.
    const int pose = int(elapsed_ / kPoseSeconds) % kPoseCount;
    if (pose != pose_) showPose(pose);
    if (pose_ == kThrow) {
        // A throw every 0.7 s: aim a little, then shoot, as a player would.
        throwClock_ += dt;
        if (throwClock_ >= 0.7f) {
            // Subtracting instead of zeroing carries the remainder over, which keeps the average
            // rate when frames do not land on 0.7 s. At most one throw starts per update.
            throwClock_ -= 0.7f;
            for (auto& cat : posed_) {
                // readyAction() puts the arms at -40 and 40, and shootCharacterAction() records
                // those angles as the ones to return to, so the order matters.
                cat->readyAction(80);
                cat->shootCharacterAction();
            }
        }
    }
    placeCarousel();
}

} // namespace game
