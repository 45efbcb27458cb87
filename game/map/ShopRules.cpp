/*
 * Checks and takes shop payments against the stored coins. buyPack decides and pays in one call,
 * while for a cat catStep just decides and chargeCat takes the price afterwards.
 */
#include "game/map/ShopRules.h"

#include <algorithm>

#include "game/app/GameSettings.h"
#include "game/app/SettingsRules.h"
#include "game/characters/CharacterProgress.h"

namespace game {

bool ShopRules::buyPack(GameSettings& settings, int k)
{
    if (k < 0 || k >= kPackCount) return false;
    const Pack p = pack(k);
    const int coins = settings.coin();
    // Coins equal to the price are enough: 239 coins buy pack 0 and leave 0.
    if (coins < p.price) return false;
    if (p.mission >= 0) advanceDailyMission(settings, p.mission);
    settings.setCoin(coins - p.price);
    settings.setItemCount(k + 1, settings.itemCount(k + 1) + p.uses);
    return true;
}

ShopRules::CatPurchase ShopRules::catStep(const GameSettings& settings, const CharacterProgress& cat)
{
    if (!cat.isUnlocked() || cat.level() >= kCharacterMaxLevel || cat.nextPrice() <= 0)
        return CatPurchase::NothingToBuy;
    if (std::min(settings.coin(), keys::kMaxCoins) < cat.nextPrice()) return CatPurchase::TooFewCoins;
    return cat.level() == 0 ? CatPurchase::Bought : CatPurchase::LevelledUp;
}

void ShopRules::chargeCat(GameSettings& settings, int price)
{
    // With 1200000 coins stored and a price of 500, the new count is 999499.
    settings.setCoin(std::max(std::min(settings.coin(), keys::kMaxCoins) - price, 0));
}

} // namespace game
