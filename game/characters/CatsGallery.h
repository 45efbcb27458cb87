#pragma once
// A review screen for the cats (`fizzpaw-land --gallery cats`): the five figures idle in
// the top row; below them the same five cycle through the poses (aim left, aim right,
// throw, win, defeat, locked), two seconds each, rebuilt at every change as play
// rebuilds a figure; at the bottom a masked carousel slides the cats behind its window.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
class LabelTTF;
class Resources;
class SettingsStore;
} // namespace engine

namespace game {

class AMMaskedSprite;
class Character;

class CatsGallery : public engine::Scene {
public:
    static constexpr float kPoseSeconds = 2.0f;
    static constexpr int kPoseCount = 6;
    enum Pose { kAimLeft, kAimRight, kThrow, kWin, kDefeat, kLocked };
    static const char* poseName(int pose);

    // Through gameContext() (its resources, the atlases loaded here).
    static std::shared_ptr<engine::Scene> scene();

    explicit CatsGallery(engine::Resources& resources);
    ~CatsGallery() override;
    bool init() override;
    void update(float dt) override;

    int pose() const { return pose_; }
    const std::vector<std::shared_ptr<Character>>& posed() const { return posed_; }
    AMMaskedSprite* carousel() const { return carousel_.get(); }

private:
    void showPose(int pose);
    void placeCarousel();
    engine::Vec2 at(float x, float y) const;

    engine::Resources& resources_;
    // The gallery's own cat states (never the player's): a store in a temporary file.
    std::unique_ptr<engine::SettingsStore> store_;
    std::string storeFile_;
    float fN_ = 1, fR_ = 1, fX_ = 1, fY_ = 1;
    std::vector<std::shared_ptr<Character>> posed_;
    std::shared_ptr<engine::LabelTTF> poseLabel_;
    std::shared_ptr<AMMaskedSprite> carousel_;
    std::vector<std::shared_ptr<Character>> carouselCats_;
    float carouselWidth_ = 0;
    float elapsed_ = 0;
    float throwClock_ = 0;
    int pose_ = -1;
};

} // namespace game
