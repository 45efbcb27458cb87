#pragma once
// A cat's progression without any drawing: whether it is unlocked, the level it is owned
// at, what the next step costs and what the level does in play. `Character` (the figure)
// holds one of these; the shop, the start dialog and level play can use it on its own.
//
// Cat 1 is always unlocked at level 3 whatever the store holds. Every change is written
// to the store at once (and flushed); with no store the model still works in memory.

namespace game {

class GameSettings;

inline constexpr int kCharacterMaxLevel = 3;

// Completed levels at which cat n (1..5) unlocks: 0, 6, 15, 30, 50 (0 outside 1..5).
int characterUnlockLevel(int number);
// Coins the next step of cat n costs at its current level: buying (level 0) or levelling
// up (1, 2). 0 when there is nothing to pay: cat 1, level 3, or a number outside 2..5.
int characterPrice(int number, int level);
// The cat's special ball image number "bubble_%d.png": 31, 33, 35, 36, 37.
int characterSpecialBall(int number);
// The item (1..7) a full power gauge grants for cat n: 1, 3, 5, 6, 7.
int characterItem(int number);
// Hit balls that fill the power gauge at a level: 180 at 1 (and 0), 150 at 2, 100 at 3.
int characterPowerNeeded(int level);

class CharacterProgress {
public:
    // Reads the cat's state ("Locked" + n, "character_level" + n); settings may be null.
    static CharacterProgress load(GameSettings* settings, int number);

    int number() const { return number_; }
    bool isUnlocked() const { return unlocked_; }
    bool isOwned() const { return level_ >= 1; }
    int level() const { return level_; }
    // What the next step costs (characterPrice at the current level).
    int nextPrice() const { return characterPrice(number_, level_); }
    int specialBall() const { return characterSpecialBall(number_); }
    int item() const { return characterItem(number_); }
    int powerNeeded() const { return characterPowerNeeded(level_); }

    // Unlocked, level 0 (an older stored level is overwritten).
    void unlock(GameSettings* settings);
    // Owned at level 1 (and the "character_taken" flag).
    void buy(GameSettings* settings);
    // One level up, advancing daily mission 3. At level 3 nothing changes: returns false.
    bool increaseLevel(GameSettings* settings);

private:
    bool fixed() const { return number_ == 1; }
    bool storable() const;

    int number_ = 1;
    bool unlocked_ = true;
    int level_ = kCharacterMaxLevel;
};

} // namespace game
