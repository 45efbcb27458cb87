#pragma once
// The base of the small notices over the map (the cat to buy first, the further challenge
// run): the OK / close panel of DialogParts, the answer taken once (a second press while
// it shrinks away does nothing), and where its buttons are for --dump-state.

#include <functional>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"

namespace engine {
class MenuItemSprite;
}

namespace game {

class SelectLevelScene;

class MapNotice : public engine::Layer {
public:
    explicit MapNotice(SelectLevelScene& map)
        : map_(map)
    {}

    engine::MenuItemSprite* okButton() const { return ok_.get(); }
    engine::MenuItemSprite* closeButton() const { return close_.get(); }
    // closing, ok_button, close_button.
    void writeButtons(nlohmann::json& out) const;

protected:
    // The panel with its OK and close buttons, which call onOk / onClose.
    engine::Sprite& buildPanel(std::function<void()> onOk, std::function<void()> onClose);
    // The first answer plays the button sound and returns true; later ones return false.
    bool takeAnswer();

    SelectLevelScene& map_;
    bool closing_ = false;

private:
    std::shared_ptr<engine::MenuItemSprite> ok_, close_;
    engine::SpritePtr panel_;
};

} // namespace game
