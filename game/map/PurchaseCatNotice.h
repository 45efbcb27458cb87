#pragma once
// The notice that the cat chosen in the start dialog must be bought first (tag and z-order
// 7001): its next price, OK and close. OK with more coins than the price only closes the
// notice (the cat's own button buys it); otherwise the start dialog goes too and the shop's
// free coins open.

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Layer.h"

namespace engine {
class MenuItemSprite;
}

namespace game {

class SelectLevelScene;

class PurchaseCatNotice : public engine::Layer {
public:
    static constexpr int kTag = 7001;
    static constexpr int kZ = 7001;
    static constexpr int kCloseTag = 7007;
    static constexpr int kOkTag = 7005;

    static std::shared_ptr<PurchaseCatNotice> open(SelectLevelScene& map);

    explicit PurchaseCatNotice(SelectLevelScene& map);

    void okPurchaseCharacterLayer();
    void removePurchaseCharacterLayer();

    void writeState(nlohmann::json& out) const;

    int price() const { return price_; }
    engine::MenuItemSprite* okButton() const { return ok_.get(); }
    engine::MenuItemSprite* closeButton() const { return close_.get(); }

private:
    void build();
    void shrinkAway();

    SelectLevelScene& map_;
    int price_ = 0;
    bool closing_ = false;
    std::shared_ptr<engine::MenuItemSprite> ok_, close_;
};

} // namespace game
