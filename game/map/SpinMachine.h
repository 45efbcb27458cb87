#pragma once
// The prize wheel over the level map (tag and z-order 7004): a modal cover, the panel with
// the wheel and its needle, the spin button with the next price (or "free") and a close
// button. One spin per opening: the price is paid (SpinRules), the wheel turns ten whole
// times and eases onto the drawn sector, then the prize rises from the wheel and is
// granted when its flight ends. The prize flies on the map, so closing the machine does not
// stop it.
//
// Closing while the wheel still turns would throw away a paid spin, so the close button
// waits: the machine closes itself when the wheel stops, and the prize is shown and granted
// as usual (and granted at once if the map goes away first; see SelectLevelScene).

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItemSprite;
} // namespace engine

namespace game {

class SelectLevelScene;

class SpinMachine : public engine::Layer {
public:
    static constexpr int kTag = 7004;
    static constexpr int kZ = 7004;
    static constexpr int kSpinButtonTag = 5027;
    static constexpr int kButtonsZ = 7005;
    static constexpr int kPrizeZ = 7005;
    // Seconds from the spin to the wheel's stop: four whole-turn runs and five easing steps.
    static constexpr float kTurnSeconds = 4.0f + 5 * 0.2f;

    static std::shared_ptr<SpinMachine> open(SelectLevelScene& map);

    explicit SpinMachine(SelectLevelScene& map);

    void spinAction();
    // The wheel stopped on the drawn sector: show the prize.
    void spinAction1();
    void cancelSpin();

    void writeState(nlohmann::json& out) const;

    engine::MenuItemSprite* spinButton() const { return spin_.get(); }
    engine::MenuItemSprite* closeButton() const { return close_.get(); }
    engine::Sprite* wheel() const { return wheel_.get(); }
    bool turning() const { return turning_; }
    bool closeRequested() const { return closeRequested_; }
    // The drawn sector while the wheel turns or after it stopped; -1 before a spin.
    int drawn() const { return drawn_; }

private:
    void build();
    void showPrice(bool free, int price);

    SelectLevelScene& map_;
    std::shared_ptr<engine::Sprite> panel_, wheel_, coin_, text_;
    std::shared_ptr<engine::LabelBMFont> price_;
    std::shared_ptr<engine::MenuItemSprite> spin_, close_;
    bool turning_ = false;
    bool closeRequested_ = false;
    bool closed_ = false;
    int drawn_ = -1;
};

} // namespace game
