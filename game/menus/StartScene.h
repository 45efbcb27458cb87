#pragma once
// The start menu: the title, Play, the promoted game, and a row with the music and sound
// toggles, the rate link and the social link. Building it starts the music and loads the
// art every later screen draws from (LaunchSetup), and writes the start-up settings. The
// back key opens the exit dialog over it.

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Layer.h"
#include "game/app/MenuButtons.h"
#include "game/app/SceneFactory.h"
#include "game/app/StateSource.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemSprite;
} // namespace engine

namespace game {

class StartScene : public engine::Layer,
                   public SceneFactory<StartScene>,
                   public MenuButtons<StartScene>,
                   public StateSource {
public:
    using SceneFactory<StartScene>::create;
    using SceneFactory<StartScene>::scene;

    static constexpr int kPlayTag = 0;
    static constexpr int kMusicTag = 1;
    static constexpr int kSoundTag = 2;
    static constexpr int kSocialTag = 3;
    static constexpr int kPromotionTag = 5;
    static constexpr int kRateTag = 6;
    static constexpr int kExitDialogZ = 100;

    // Where the link buttons lead (chosen when the app is built).
    static constexpr const char* kSocialUrl = "https://www.example.com/fizzpaw-land/community";
    static constexpr const char* kPromotionUrl = "https://www.example.com/fizzpaw-land/more-games";
    static constexpr const char* kRateUrl = "https://www.example.com/fizzpaw-land/rate";

    bool init() override;
    void onEnter() override;
    void backCallBack(engine::MenuItem& sender);
    void keyBackClicked() override;
    void checkExitSceneOpen(float dt);
    void writeState(nlohmann::json& out) const override;

    // The exit dialog (ExitScene); null when it cannot be built, and then the back key does
    // nothing more than log.
    std::shared_ptr<engine::Node> createExitDialog();

    engine::Menu* playMenu() const { return playMenu_.get(); }
    engine::Menu* promotionMenu() const { return promotionMenu_.get(); }
    engine::Menu* bottomMenu() const { return bottomMenu_.get(); }
    engine::MenuItemSprite* musicToggle() const { return musicItem_.get(); }
    engine::MenuItemSprite* soundToggle() const { return soundItem_.get(); }

private:
    void setMenusEnabled(bool enabled);
    void setToggleImage(engine::MenuItemSprite& item, bool on);

    std::shared_ptr<engine::Menu> playMenu_, promotionMenu_, bottomMenu_;
    std::shared_ptr<engine::MenuItemSprite> musicItem_, soundItem_;
    bool leaving_ = false;
};

} // namespace game
