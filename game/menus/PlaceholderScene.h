// A stand-in first screen until the splash exists: a ball that glides to and fro, and
// one button that logs "placeholder button pressed". With the game's resources it draws
// the play background, a ball, a title and a real button; without them (engine tests)
// the same nodes are plain boxes.
#pragma once

#include <memory>

#include "engine/scene/Scene.h"

namespace engine {
class Resources;
}

namespace game {

class PlaceholderScene : public engine::Scene {
public:
    static constexpr int kMarkerTag = 1;
    static constexpr int kMenuTag = 2;
    static constexpr int kButtonTag = 3;

    static std::shared_ptr<engine::Scene> scene(engine::Resources* resources = nullptr);
    explicit PlaceholderScene(engine::Resources* resources = nullptr)
        : resources_(resources)
    {}
    bool init() override;
    void update(float dt) override;

private:
    engine::Resources* resources_;
    float phase_ = 0.0f;
};

} // namespace game
