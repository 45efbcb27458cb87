#pragma once
// What the shop sells, without any drawing: the seven item packs (uses, price, the daily
// mission a pack advances) and the payment for buying or levelling a cat, whether in the
// shop or from the start dialog. Every payment checks the coins first and writes nothing
// when they are too few.

#include <array>

#include "game/app/GameSettings.h"

namespace game {

class CharacterProgress;

struct ShopRules {
    static constexpr int kPackCount = 7;
    struct Pack {
        int uses;
        int price;
        int mission; // the daily mission a purchase advances, -1 for none
    };
    static constexpr std::array<Pack, kPackCount> kPacks = {{
        {3, 239, -1},
        {3, 239, 1},
        {3, 259, 2},
        {3, 259, 3},
        {3, 259, 4},
        {2, 209, -1},
        {1, 139, -1},
    }};
    // Pack k (0..6) holds item k + 1.
    static Pack pack(int k) { return kPacks[std::size_t(k)]; }

    // Buys pack k: the price off "coin" (default 200), the item count up by its uses (at most
    // 9999), its daily mission advanced. False, writing nothing, with too few coins. No flush.
    static bool buyPack(GameSettings& settings, int k);

    enum class CatPurchase { Bought, LevelledUp, TooFewCoins, NothingToBuy };
    // What the next step of a cat would be: buying it (level 0) or raising its level, for
    // its next price out of the coins taken as at most 999999. A locked cat or one at
    // level 3 has nothing to buy.
    static CatPurchase catStep(const GameSettings& settings, const CharacterProgress& cat);
    // Takes `price` from the coins taken as at most 999999 (the stored count after a
    // purchase is based on that). No flush.
    static void chargeCat(GameSettings& settings, int price);

    // Buys or raises a cat figure (Character: its progression writes itself; levelling
    // advances daily mission 3) and charges it. With too few coins nothing is written.
    // Flushes after a purchase.
    template <class Cat> static CatPurchase buyOrRaise(GameSettings& settings, Cat& cat)
    {
        const int price = cat.nextPrice();
        const CatPurchase step = catStep(settings, cat.progress());
        if (step == CatPurchase::Bought) cat.getCharacter();
        if (step == CatPurchase::LevelledUp) cat.increaseCharacterLevel();
        if (step == CatPurchase::Bought || step == CatPurchase::LevelledUp) {
            chargeCat(settings, price);
            settings.flush();
        }
        return step;
    }
};

} // namespace game
