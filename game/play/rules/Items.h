// The seven items of the item pad, as rules: their counts, what pressing an item does,
// the three board tools dragged onto the board (hammer, brush, colour removal) with their
// cursor and highlights, the three item balls loaded into the shooter (bomb item,
// rainbow, piercing) with the touch rules of the bomb item ball and the piercing ball,
// the aiming guide, and the item packages sold for coins.
//
//   k  item            kind          unlocked after level
//   1  aiming guide    switch        0
//   2  hammer          board tool    2
//   3  bomb item ball  shooter ball  5
//   4  brush           board tool    9
//   5  rainbow ball    shooter ball  14
//   6  colour removal  board tool    20
//   7  piercing ball   shooter ball  27
//
// The item index of the loaded ball is the item number itself (3, 5 or 7; -1 for none),
// everywhere. The scene shows what the events report and keeps the counts saved
// (ItemCount); it spends the coins of a purchase and then calls addCount.
#pragma once

#include "engine/base/Vec2.h"
#include "game/play/Board.h"
#include "game/play/rules/FlightExtension.h"
#include "game/play/rules/ShooterExtension.h"

#include <array>
#include <memory>
#include <vector>

namespace game {

class PlayRules;

struct ItemShop {
    static constexpr int kPackages = 4;
    static constexpr int kMaxCount = 9999;
    static constexpr std::array<int, kPackages> kAmounts = {3, 10, 25, 50};
    // Package prices in coins, by item (1-7) and package (0-3).
    static constexpr std::array<std::array<int, kPackages>, 7> kPrices = {{
        {239, 539, 1079, 1839},
        {239, 539, 1079, 1839},
        {259, 589, 1179, 1999},
        {259, 589, 1179, 1999},
        {259, 589, 1179, 1999},
        {289, 649, 1299, 2209},
        {309, 699, 1399, 2379},
    }};
    static constexpr int amount(int package)
    {
        return package >= 0 && package < kPackages ? kAmounts[package] : 0;
    }
    static constexpr int price(int item, int package)
    {
        return item >= 1 && item <= 7 && package >= 0 && package < kPackages ? kPrices[item - 1][package] : 0;
    }
};

class Items : public ShooterExtension, public FlightExtension {
public:
    static constexpr int kNone = -1;
    static constexpr int kAimingGuide = 1;
    static constexpr int kHammer = 2;
    static constexpr int kBombItem = 3;
    static constexpr int kBrush = 4;
    static constexpr int kRainbow = 5;
    static constexpr int kColourRemoval = 6;
    static constexpr int kPiercing = 7;
    static constexpr std::array<int, 7> kUnlockLevel = {1, 3, 6, 10, 15, 21, 28};
    static constexpr int kColourChainTimer = 210;

    // counts: items 1-7; completedLevels: for the unlock rule; catItem: the item a full
    // power gauge grants (its glow hides when it is taken up).
    Items(const std::array<int, 7>& counts, int completedLevels, int catItem);
    std::unique_ptr<PlayExtension> clone() const override { return std::make_unique<Items>(*this); }

    static bool unlocked(int item, int completedLevels)
    {
        return item >= 1 && item <= 7 && completedLevels >= kUnlockLevel[item - 1] - 1;
    }
    // The button of item k can be pressed: unlocked, or some count left to spend.
    bool enabled(int item) const { return unlocked(item, completedLevels_) || count(item) != 0; }

    // ---- pressing an item (the item buttons) ----------------------------------------
    // Nothing happens without a loaded ball. A count of 0 opens the buy dialog.
    void press(PlayRules& rules, int item);

    // ---- counts ------------------------------------------------------------------------
    int count(int item) const { return item >= 1 && item <= 7 ? counts_[item - 1] : 0; }
    // Sets a count (at most 9999) and reports it to be shown and saved.
    void setCount(PlayRules& rules, int item, int n);
    void addCount(PlayRules& rules, int item, int n) { setCount(rules, item, count(item) + n); }
    // A full power gauge: one more use of the cat item (shown and saved at its next change).
    void grantCatItem();
    int catItem() const { return catItem_; }

    // ---- state -------------------------------------------------------------------------
    int selectedTool() const { return selected_; } // kNone, 2, 4 or 6
    bool aimingGuide() const { return aimingGuide_; }
    bool cursorShown() const { return cursor_ && cursorVisible_; }
    bool cursorExists() const { return cursor_; }
    engine::Vec2 cursorPoint() const { return cursorPoint_; }
    const std::vector<int>& highlights() const { return highlights_; }
    const CellList& colourList() const { return colourList_; }
    // A tool swing or the colour-removal chain still runs.
    bool busy(PlayRules& rules) const;

    // ---- hooks -------------------------------------------------------------------------
    bool ownsTouches(const Shooter&) const override { return selected_ != kNone; }
    void onTouch(Shooter& shooter, TouchPhase phase, engine::Vec2 p) override;
    TouchResult onBallTouched(Flight& flight, int cell, engine::Vec2 ballPoint) override;

    // ---- the tools' effects (after the swing) and the chain ---------------------------
    void strikeHammer(PlayRules& rules);
    void paintBrush(PlayRules& rules);
    void startColourChain(PlayRules& rules);
    void tickColourChain(PlayRules& rules);

private:
    void pressAimingGuide(PlayRules& rules);
    void pressTool(PlayRules& rules, int item);
    void pressItemBall(PlayRules& rules, int item);
    void hideGlowFor(PlayRules& rules, int item);
    void resetOthers(PlayRules& rules, int item);
    engine::Vec2 cursorFor(engine::Vec2 touch, bool began) const;
    void highlight(PlayRules& rules, int cell);
    void setHighlights(PlayRules& rules, std::vector<int> cells);
    void useTool(PlayRules& rules, int cell);
    void removeWithScore(PlayRules& rules, int cell);
    void pierce(PlayRules& rules, int cell);

    std::array<int, 7> counts_{};
    int completedLevels_ = 0;
    int catItem_ = 1;
    int selected_ = kNone;
    bool aimingGuide_ = false;
    bool cursor_ = false;
    bool cursorVisible_ = false;
    engine::Vec2 cursorPoint_{};
    std::vector<int> highlights_;
    int target_ = Board::kNoCell; // the hammer's, brush's or colour removal's cell
    CellList colourList_;
    int colourStep_ = 0;
    bool swinging_ = false;
    float cursorScale_ = 1.0f; // fScaleX: the cursors' offsets from the finger
};

} // namespace game
