#pragma once
// The notice that the cat chosen in the start dialog must be bought first (tag and z-order
// 7001): its next price, OK and close. OK with more coins than the price only closes the
// notice (the cat's own button buys it); otherwise the start dialog goes too and the shop's
// free coins open.

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "game/map/MapNotice.h"

namespace game {

class PurchaseCatNotice : public MapNotice {
public:
    static constexpr int kTag = 7001;
    static constexpr int kZ = 7001;
    static constexpr int kCloseTag = 7007;
    static constexpr int kOkTag = 7005;

    static std::shared_ptr<PurchaseCatNotice> open(SelectLevelScene& map);

    using MapNotice::MapNotice;

    void okPurchaseCharacterLayer();
    void removePurchaseCharacterLayer();

    void writeState(nlohmann::json& out) const;

    int price() const { return price_; }

private:
    void build();
    void shrinkAway();

    int price_ = 0;
};

} // namespace game
