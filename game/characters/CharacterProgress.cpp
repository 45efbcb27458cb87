/*
 * Models one cat's progress as a number, an unlocked flag and a level, with the prices and play
 * values looked up from small tables. load builds the object from the settings; unlock, buy and
 * increaseLevel then change the fields in memory first and, when there is a store, write and flush
 * the same values. None of them checks a price or takes coins, so payment is up to the caller. Cat
 * 1 keeps its default fields and never reaches the store.
 */
#include "game/characters/CharacterProgress.h"

#include <algorithm>

#include "game/app/GameSettings.h"
#include "game/app/SettingsRules.h"

namespace game {

namespace {

constexpr int kUnlockLevels[5] = {0, 6, 15, 30, 50};
// Three prices per cat for cats 2..5: buy, level 1 -> 2, level 2 -> 3.
constexpr int kPrices[12] = {79, 99, 198, 399, 199, 398, 599, 299, 598, 799, 399, 798};
constexpr int kSpecialOffset[5] = {0, 2, 4, 5, 6};
constexpr int kLevelUpMission = 3; // the daily mission "level a cat up"

bool validNumber(int number) { return number >= 1 && number <= 5; }

} // namespace

int characterUnlockLevel(int number) { return validNumber(number) ? kUnlockLevels[number - 1] : 0; }

int characterPrice(int number, int level)
{
    if (number < 2 || number > 5 || level < 0 || level >= kCharacterMaxLevel) return 0;
    // Three prices per cat, starting at cat 2: cat 3 at level 1 reads index (3 - 2) * 3 + 1 = 4,
    // which is 199.
    return kPrices[(number - 2) * 3 + level];
}

int characterSpecialBall(int number) { return 31 + (validNumber(number) ? kSpecialOffset[number - 1] : 0); }

int characterItem(int number) { return 1 + (validNumber(number) ? kSpecialOffset[number - 1] : 0); }

int characterPowerNeeded(int level)
{
    switch (level) {
    case 2: return 150;
    case 3: return 100;
    default: return 180;
    }
}

CharacterProgress CharacterProgress::load(GameSettings* settings, int number)
{
    CharacterProgress p;
    p.number_ = number;
    // Cat 1 keeps the member defaults, unlocked at level 3, so stored values cannot lower it.
    if (p.fixed()) return p;
    p.unlocked_ = settings && p.storable() ? settings->characterUnlocked(number) : false;
    // The clamp keeps a stored level in 0..3; a stored 7 loads as 3.
    p.level_ =
        settings && p.storable() ? std::clamp(settings->characterLevel(number), 0, kCharacterMaxLevel) : 0;
    return p;
}

bool CharacterProgress::storable() const { return validNumber(number_) && !fixed(); }

void CharacterProgress::unlock(GameSettings* settings)
{
    if (fixed()) return;
    unlocked_ = true;
    level_ = 0;
    if (settings && storable()) {
        settings->setCharacterUnlocked(number_, true);
        settings->setCharacterLevel(number_, 0);
        settings->flush();
    }
}

void CharacterProgress::buy(GameSettings* settings)
{
    if (fixed()) return;
    level_ = 1;
    if (settings && storable()) {
        settings->setCharacterLevel(number_, 1);
        settings->setCharacterTaken(number_);
        settings->flush();
    }
}

bool CharacterProgress::increaseLevel(GameSettings* settings)
{
    // At the top level this returns before the mission advances or anything is written; cat 1,
    // loaded at level 3, always ends here.
    if (level_ + 1 > kCharacterMaxLevel) {
        level_ = kCharacterMaxLevel;
        return false;
    }
    ++level_;
    if (settings && storable()) {
        advanceDailyMission(*settings, kLevelUpMission);
        settings->setCharacterLevel(number_, level_);
        settings->flush();
    }
    return true;
}

} // namespace game
