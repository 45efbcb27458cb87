#pragma once
// The item shop of level play: a panel that slides up over the bottom bar with the item's
// ball and description, a close button and four packages (3, 10, 25 and 50 uses) with
// their prices in coins. Its buttons go to the scene's button call-back (close 12,
// packages 13-16); the scene spends the coins and adds the uses. It stays open for more
// purchases until it is closed.
#include <array>
#include <memory>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "game/app/StateSource.h"

namespace engine {
class MenuItemSprite;
} // namespace engine

namespace game {

class ItemBuyDialog : public engine::Layer, public StateSource {
public:
    static constexpr int kTag = 32;
    static constexpr int kCloseTag = 12;
    static constexpr int kFirstPackageTag = 13; // 13-16

    ItemBuyDialog(int item, float panelBottom, engine::MenuItem::Callback press)
        : item_(item)
        , panelBottom_(panelBottom)
        , press_(std::move(press))
    {}
    // Opens the dialog for `item` on `layer` (z-order 15, tag 32), its panel standing on
    // `panelBottom` (the top edge of the bottom bar).
    static std::shared_ptr<ItemBuyDialog> open(engine::Node& layer, int item, float panelBottom,
                                               engine::MenuItem::Callback press);

    bool init() override;
    void writeState(nlohmann::json& out) const override;

    int item() const { return item_; }
    engine::MenuItemSprite* closeButton() const { return close_.get(); }
    engine::MenuItemSprite* packageButton(int i) const
    {
        return i >= 0 && i < 4 ? packages_[i].get() : nullptr;
    }

private:
    int item_;
    float panelBottom_;
    engine::MenuItem::Callback press_;
    std::shared_ptr<engine::MenuItemSprite> close_;
    std::array<std::shared_ptr<engine::MenuItemSprite>, 4> packages_{};
};

} // namespace game
