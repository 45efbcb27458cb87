// A stand-in first screen: a marker that glides to and fro, and one button that logs
// "placeholder button pressed". It draws nothing until the game has sprites and labels.
#pragma once

#include <memory>

#include "engine/scene/Scene.h"

namespace fizz {

class PlaceholderScene : public engine::Scene {
 public:
  static constexpr int kMarkerTag = 1;
  static constexpr int kMenuTag = 2;
  static constexpr int kButtonTag = 3;

  static std::shared_ptr<engine::Scene> scene();
  bool init() override;
  void update(float dt) override;

 private:
  float phase_ = 0.0f;
};

}  // namespace fizz
