#include "game/map/ChallengeOffer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/MenuItemSprite.h"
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

ChallengeOffer::ChallengeOffer(SelectLevelScene& map)
    : map_(map)
{}

void ChallengeOffer::build()
{
    const OkCloseNotice notice = buildOkCloseNotice(
        *this, [this] { unlimitOk(); }, [this] { unlimitClose(); });
    ok_ = notice.ok;
    close_ = notice.close;
    putAt(*notice.panel, frame("unlimit_text.png"), 0.5f, 0.5f);
}

void ChallengeOffer::shrinkAway()
{
    runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.5f, 0.0f),
                              engine::MoveTo::create(0.5f, {0.9f * winSize.width, 0.1f * winSize.height})),
        engine::RemoveSelf::create()));
}

void ChallengeOffer::unlimitOk()
{
    if (closing_) return;
    closing_ = true;
    CommonUtiles::playBtnClkSound(5);
    shrinkAway();
    GameSettings s = settings();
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
    map_.onChallengeRunBought();
}

void ChallengeOffer::unlimitClose()
{
    if (closing_) return;
    closing_ = true;
    CommonUtiles::playBtnClkSound(5);
    shrinkAway();
    map_.onChallengeOfferClosed();
}

void ChallengeOffer::writeState(nlohmann::json& out) const
{
    out["closing"] = closing_;
    const engine::Vec2 ok = screenCentre(*ok_), close = screenCentre(*close_);
    out["ok_button"] = {ok.x, ok.y};
    out["close_button"] = {close.x, close.y};
}

} // namespace game
