#pragma once
// The fail dialog: shown when the player gives up after a lost level (or after a challenge
// run). Home leads to the level map; the second button retries the level, or after a
// challenge run ("current_level" 0) leads to the map as well.
#include <memory>

#include "engine/scene/Layer.h"
#include "game/app/SceneFactory.h"

namespace engine {
class MenuItem;
class MenuItemSprite;
} // namespace engine

namespace game {

class GameFailScene : public engine::Layer, public SceneFactory<GameFailScene, BuildFailure::Dropped> {
public:
    using SceneFactory<GameFailScene, BuildFailure::Dropped>::create;
    using SceneFactory<GameFailScene, BuildFailure::Dropped>::scene;

    static constexpr int kHomeTag = 1;
    static constexpr int kRetryTag = 2;

    bool init() override;
    void backCallBack(engine::MenuItem& sender);

    engine::MenuItemSprite* homeButton() const { return home_.get(); }
    engine::MenuItemSprite* retryButton() const { return retry_.get(); }
    int level() const { return level_; }

private:
    int level_ = 0;
    std::shared_ptr<engine::MenuItemSprite> home_, retry_;
    bool leaving_ = false;
};

} // namespace game
