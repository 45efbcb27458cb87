#pragma once
// The first screen: the background, the logo and the loading picture; after 3.5 s it
// gives way to the start menu.

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Layer.h"
#include "game/app/SceneFactory.h"
#include "game/app/StateSource.h"

namespace game {

class SplashScene : public engine::Layer, public SceneFactory<SplashScene>, public StateSource {
public:
    using SceneFactory<SplashScene>::create;
    using SceneFactory<SplashScene>::scene;

    static constexpr float kSeconds = 3.5f;

    bool init() override;
    void writeState(nlohmann::json& out) const override;
};

} // namespace game
