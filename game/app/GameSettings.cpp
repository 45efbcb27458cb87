/*
 * Reads and writes settings by catalogue key, holding no values of its own besides the reference
 * to the store. Integer reads are bounded on the way out and the bounded value is not written
 * back; the generic setters store what they are given.
 */
#include "game/app/GameSettings.h"

#include <algorithm>

#include "engine/store/SettingsStore.h"

namespace game {

void GameSettings::flush() { store_.flush(); }

int GameSettings::get(const keys::Key<int>& key) const
{
    return std::clamp(store_.getIntegerForKey(key.name, key.def), key.range.lo, key.range.hi);
}

bool GameSettings::get(const keys::Key<bool>& key) const { return store_.getBoolForKey(key.name, key.def); }

int GameSettings::get(const keys::KeyFamily<int>& family, int n) const
{
    return std::clamp(store_.getIntegerForKey(family.name(n), family.def), family.range.lo, family.range.hi);
}

bool GameSettings::get(const keys::KeyFamily<bool>& family, int n) const
{
    return store_.getBoolForKey(family.name(n), family.def);
}

void GameSettings::set(const keys::Key<int>& key, int value) { store_.setIntegerForKey(key.name, value); }

void GameSettings::set(const keys::Key<bool>& key, bool value) { store_.setBoolForKey(key.name, value); }

void GameSettings::set(const keys::KeyFamily<int>& family, int n, int value)
{
    store_.setIntegerForKey(family.name(n), value);
}

void GameSettings::set(const keys::KeyFamily<bool>& family, int n, bool value)
{
    store_.setBoolForKey(family.name(n), value);
}

int GameSettings::coinShown() const { return std::min(coin(), keys::kMaxCoins); }

int GameSettings::completeLevelCapped() const { return std::min(completeLevel(), keys::kLevelCount); }

// A stored 0, which selects the challenge mode, reads as level 1 here.
int GameSettings::currentLevelForPlay() const { return std::clamp(currentLevel(), 1, keys::kLevelCount); }

// Only the upper end is bounded, so that 0 passes through as the challenge mode.
void GameSettings::setCurrentLevel(int level) { set(keys::currentLevel, std::min(level, keys::kLevelCount)); }

int GameSettings::starTotal() const
{
    int total = 0;
    // Each term is already clamped to the star range, so one bad entry can't push the total past
    // its own maximum.
    for (int n = keys::levelStar.first; n <= keys::levelStar.last; ++n) total += levelStar(n);
    return total;
}

int GameSettings::mapCenterLevel() const
{
    // The default is another setting's value and not the catalogue's constant, so the generic
    // get() can't serve and its clamp is repeated here.
    const keys::Range r = keys::mapCenterLevel.range;
    return std::clamp(store_.getIntegerForKey(keys::mapCenterLevel.name, completeLevel()), r.lo, r.hi);
}

int GameSettings::itemCount(int item) const
{
    return std::min(get(keys::itemCount, item), keys::kMaxItemCount);
}

void GameSettings::setItemCount(int item, int count)
{
    set(keys::itemCount, item, std::clamp(count, 0, keys::kMaxItemCount));
}

} // namespace game
