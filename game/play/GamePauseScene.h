#pragma once
// The pause dialog of level play: home, restart and resume, and the music and sound
// switches. While it is open the play scene stands still (its update, touches and buttons
// are off); resume slides the dialog away and gives play back.
#include <memory>
#include <string>

#include "engine/scene/Layer.h"
#include "game/app/SceneFactory.h"

namespace engine {
class MenuItem;
class MenuItemSprite;
class Menu;
} // namespace engine

namespace game {

class GameScene;

class GamePauseScene : public engine::Layer, public SceneFactory<GamePauseScene, BuildFailure::Dropped> {
public:
    using SceneFactory<GamePauseScene, BuildFailure::Dropped>::create;
    using SceneFactory<GamePauseScene, BuildFailure::Dropped>::scene;

    static constexpr int kHomeTag = 1;
    static constexpr int kRestartTag = 2;
    static constexpr int kResumeTag = 3;
    static constexpr int kMusicTag = 4;
    static constexpr int kSoundTag = 5;

    bool init() override;
    void setGameScene(GameScene* scene) { scene_ = scene; }

    // One button: the frame, the same frame at 1.1 when pressed.
    std::shared_ptr<engine::MenuItemSprite> newMenuSprite(const std::string& normal,
                                                          const std::string& pressed,
                                                          const std::string& disabled, float x, float y,
                                                          float scale, int tag);
    virtual void backCallBack(engine::MenuItem& sender);
    // The end of resume: play goes on, the dialog goes.
    void removeNode();

    engine::MenuItemSprite* button(int tag) const;
    engine::Menu* menu() const { return menu_.get(); }

private:
    static std::string switchFrame(bool on) { return on ? "btn_circle.png" : "btd_circle.png"; }

    GameScene* scene_ = nullptr;
    std::shared_ptr<engine::Menu> menu_;
    std::shared_ptr<engine::MenuItemSprite> home_, restart_, resume_, music_, sound_;
    bool leaving_ = false;
};

} // namespace game
