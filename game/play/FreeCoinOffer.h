#pragma once
// The free-coin offer: opened by the save-me dialog when the coins do not cover a continue
// or a skip. A panel with a close button, and over the play layer a button that asks the
// host for a rewarded video; the coins come later, if at all, through the reward
// notification. Closing it removes both and gives the save-me dialog its buttons back.
#include <memory>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class Menu;
class MenuItemSprite;
} // namespace engine

namespace game {

class FreeCoinOffer : public engine::Layer {
public:
    static constexpr int kTag = 33;
    static constexpr int kCloseTag = 17;
    static constexpr int kVideoTag = 902929;
    static constexpr int kVideoZ = 902929;

    explicit FreeCoinOffer(engine::MenuItem::Callback press)
        : press_(std::move(press))
    {}
    // The panel on `layer` (z-order 15, tag 33) and the video button's menu on `layer`
    // (z-order and tag 902929). The close button goes to `press` (tag 17).
    static std::shared_ptr<FreeCoinOffer> open(engine::Node& layer, engine::MenuItem::Callback press);
    // Removes the panel and the video button from `layer`.
    static void close(engine::Node& layer);

    bool init() override;
    engine::MenuItemSprite* closeButton() const { return close_.get(); }

    // Asks the host for level play's rewarded video.
    static void showVideoAd();

private:
    engine::MenuItem::Callback press_;
    std::shared_ptr<engine::MenuItemSprite> close_;
};

} // namespace game
