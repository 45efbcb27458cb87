/*
 * Shows the next price of the chosen cat in a small panel and turns OK or close into a callback on
 * the map. open builds the panel, hangs it on the map and grows it in; both answers pass
 * takeAnswer, start the shrinking and then tell the map what follows.
 */
#include "game/map/PurchaseCatNotice.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/app/MenuButtons.h"
#include "game/characters/CharacterProgress.h"
#include "game/map/DialogParts.h"
#include "game/map/SelectLevelScene.h"

namespace game {

using namespace dialog;

std::shared_ptr<PurchaseCatNotice> PurchaseCatNotice::open(SelectLevelScene& map)
{
    auto notice = std::make_shared<PurchaseCatNotice>(map);
    notice->build();
    map.addChild(notice, kZ, kTag);
    growIn(*notice, 0.5f);
    return notice;
}

void PurchaseCatNotice::build()
{
    engine::Sprite* bg =
        &buildPanel([this] { okPurchaseCharacterLayer(); }, [this] { removePurchaseCharacterLayer(); });
    putAt(*bg, frame("purchase_character.png"), 0.5f, 1.06f, 1);
    putAt(*bg, frame("purchase_character_text.png"), 0.5f, 0.65f);
    putAt(*bg, frame("coin.png"), 0.4f, 0.45f);
    // The stored id counts from 0 and the cats from 1: id 2 loads cat 3, and an id of 9 is held at
    // 4 and loads cat 5.
    const int number = std::clamp(settings().characterId(), 0, 4) + 1;
    GameSettings s = settings();
    price_ = CharacterProgress::load(&s, number).nextPrice();
    putAt(*bg, label(std::to_string(price_), 1.0f), 0.6f, 0.49f);
}

void PurchaseCatNotice::shrinkAway()
{
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, 0.0f), engine::RemoveSelf::create()));
}

void PurchaseCatNotice::okPurchaseCharacterLayer()
{
    if (!takeAnswer()) return;
    const int coins = std::min(settings().coin(), keys::kMaxCoins);
    // The map lets go of its pointer in the callback below, so the notice stays alive as the map's
    // child until RemoveSelf, half a second later.
    shrinkAway();
    if (coins > price_) {
        map_.onPurchaseNoticeClosed();
        return;
    }
    // Too few coins (or just the price): the start dialog goes too, and the free coins open.
    map_.onPurchaseNoticeSentToShop();
}

void PurchaseCatNotice::removePurchaseCharacterLayer()
{
    if (!takeAnswer()) return;
    shrinkAway();
    map_.onPurchaseNoticeClosed();
}

void PurchaseCatNotice::writeState(nlohmann::json& out) const
{
    out["price"] = price_;
    writeButtons(out);
}

} // namespace game
