#pragma once
// The loading screen between the menus and the map or level play: after 2.5 s it shows
// the screen next_screen names (1 the level map, 2 level play); any other value leaves it
// up.

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Layer.h"
#include "game/app/SceneFactory.h"
#include "game/app/StateSource.h"

namespace game {

class LoadingScene : public engine::Layer, public SceneFactory<LoadingScene>, public StateSource {
public:
    using SceneFactory<LoadingScene>::create;
    using SceneFactory<LoadingScene>::scene;

    static constexpr float kSeconds = 2.5f;

    bool init() override;
    void onLoadingEnd();
    void writeState(nlohmann::json& out) const override;
};

} // namespace game
