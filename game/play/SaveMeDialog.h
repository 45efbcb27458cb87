#pragma once
// The save-me offer after a lost level: continue with 9 more shots for 200 coins, skip the
// level for 500, or give up (close). It grows in from the middle of the screen; its buttons
// go to the play scene's button dispatcher (tags 9, 10 and 11), which also disables them
// while the free-coin offer is open over it.
#include <functional>
#include <memory>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class MenuItemSprite;
}

namespace game {

class SaveMeDialog : public engine::Layer {
public:
    static constexpr int kTag = 31;
    static constexpr int kContinueTag = 9;
    static constexpr int kSkipTag = 10;
    static constexpr int kCloseTag = 11;
    static constexpr int kContinuePrice = 200;
    static constexpr int kSkipPrice = 500;
    static constexpr int kContinueShots = 9;

    explicit SaveMeDialog(engine::MenuItem::Callback press)
        : press_(std::move(press))
    {}
    // Builds it and adds it to `layer` (z-order 15, tag 31), growing from 0.1 over 0.3 s.
    static std::shared_ptr<SaveMeDialog> open(engine::Node& layer, engine::MenuItem::Callback press);

    bool init() override;
    void setButtonsEnabled(bool on);
    engine::MenuItemSprite* button(int tag) const;

private:
    engine::MenuItem::Callback press_;
    std::shared_ptr<engine::MenuItemSprite> close_, continue_, skip_;
};

} // namespace game
