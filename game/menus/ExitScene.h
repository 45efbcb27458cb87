#pragma once
// The quit question over the start menu: Yes, No and More games. It answers only through
// the globals isExitSceneOpen and isExitGame, which the start menu watches every frame;
// the answers are hit-tested on the pictures themselves, in the order Yes, No, More games.

#include <memory>

#include "engine/scene/Layer.h"
#include "game/app/SceneFactory.h"

namespace engine {
class Sprite;
}

namespace game {

class ExitScene : public engine::Layer, public SceneFactory<ExitScene, BuildFailure::Dropped> {
public:
    using SceneFactory<ExitScene, BuildFailure::Dropped>::create;

    static constexpr int kZ = 100;
    static constexpr int kTouchPriority = 1000;
    // Where More games leads (chosen when the app is built).
    static constexpr const char* kMoreGamesUrl = "https://www.example.com/fizzpaw-land/more-games";

    bool init() override;
    void touchesBegan(const std::vector<engine::Touch*>& touches) override;

    void onExitYes();
    void onExitNo();
    void onMoreGames();

    engine::Sprite* yes() const { return yes_.get(); }
    engine::Sprite* no() const { return no_.get(); }
    engine::Sprite* moreGames() const { return moreGames_.get(); }
    engine::Sprite* panel() const { return panel_.get(); }

private:
    void close(bool quit);
    void addKeyboardTargets();

    std::shared_ptr<engine::Sprite> panel_, yes_, no_, moreGames_;
};

} // namespace game
