#pragma once
// The offer of a further challenge run once today's has been started (tag and z-order
// 7002): OK buys it for 300 coins when the coins are more than that (the run is then open
// again, with the badge, and the challenge button starts it), else the shop's free coins
// open; close just closes.

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "game/map/MapNotice.h"

namespace game {

class ChallengeOffer : public MapNotice {
public:
    static constexpr int kTag = 7002;
    static constexpr int kZ = 7002;
    static constexpr int kPrice = 300;

    static std::shared_ptr<ChallengeOffer> open(SelectLevelScene& map);

    using MapNotice::MapNotice;

    void unlimitOk();
    void unlimitClose();

    void writeState(nlohmann::json& out) const { writeButtons(out); }

private:
    void build();
    void shrinkAway();
};

} // namespace game
