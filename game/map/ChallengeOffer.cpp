/*
 * Runs the dialog that sells a challenge run for coins. open builds the panel, adds it to the map
 * and grows it in; either button then shrinks it away and tells the map it has closed. The OK
 * button goes on to the shop or to the purchase, depending on the balance.
 */
#include "game/map/ChallengeOffer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/map/DialogParts.h"
#include "game/map/SelectLevelScene.h"

namespace game {

using namespace dialog;

std::shared_ptr<ChallengeOffer> ChallengeOffer::open(SelectLevelScene& map)
{
    auto offer = std::make_shared<ChallengeOffer>(map);
    offer->build();
    map.addChild(offer, kZ, kTag);
    growIn(*offer, 0.5f);
    return offer;
}

void ChallengeOffer::build()
{
    engine::Sprite& panel = buildPanel([this] { unlimitOk(); }, [this] { unlimitClose(); });
    putAt(panel, frame("unlimit_text.png"), 0.5f, 0.5f);
}

void ChallengeOffer::shrinkAway()
{
    // The shrink and the move run together for half a second, and only then does the node remove
    // itself.
    runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.5f, 0.0f),
                              engine::MoveTo::create(0.5f, {0.9f * winSize.width, 0.1f * winSize.height})),
        engine::RemoveSelf::create()));
}

void ChallengeOffer::unlimitOk()
{
    if (!takeAnswer()) return;
    shrinkAway();
    GameSettings s = settings();
    // A balance above kMaxCoins counts as kMaxCoins, and the price is taken from that capped
    // figure.
    const int coins = std::min(s.coin(), keys::kMaxCoins);
    map_.onChallengeOfferClosed();
    if (coins <= kPrice) {
        // Nothing is bought: the shop's free coins open instead.
        map_.showShopDlg2(3);
        return;
    }
    s.setCoin(coins - kPrice);
    s.setUnlimitCount(0);
    s.flush();
    // The map hears of the purchase only after the new balance and count are flushed.
    map_.onChallengeRunBought();
}

void ChallengeOffer::unlimitClose()
{
    if (!takeAnswer()) return;
    shrinkAway();
    map_.onChallengeOfferClosed();
}

} // namespace game
