#pragma once
// The level-play screen around the board: the top bar (coins, rescued cats, score bar and
// stars, pause button), the shots pad, the bottom bar with the seven item buttons, their
// icons, locks and counts, the guide mark, and the cat item's power ring and glow.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Vec2.h"
#include "engine/render/Sprite.h"

namespace engine {
class LabelBMFont;
class Menu;
class MenuItem;
class MenuItemSprite;
class Node;
class ProgressTimer;
class Resources;
class Sprite;
} // namespace engine

namespace game {

class PlayHud {
public:
    static constexpr int kPauseTag = 8;
    static constexpr int kItemCount = 7;

    // The scene's newMenuSprite: (normal, selected, disabled, x, y, scale, tag).
    using ButtonMaker = std::function<std::shared_ptr<engine::MenuItemSprite>(
        const std::string&, const std::string&, const std::string&, float, float, float, int)>;

    struct ItemState {
        int count = 0;
        bool unlocked = false;
    };

    PlayHud(engine::Node& layer, engine::Node& topBatch, engine::Resources& resources)
        : layer_(layer)
        , topBatch_(topBatch)
        , resources_(resources)
    {}

    // The top bar and its pieces, the shots pad and label, the progress pad, score bar and
    // stars, and the pause button (disabled), in that order.
    void buildTop(int coins, int shots, engine::Vec2 nextBallPoint, const ButtonMaker& makeButton);
    // The bottom bar and the item pad; `catItem` (1-7) gets the selected pad, the power ring
    // and the glow. Then the guide mark.
    void buildBottom(const std::array<ItemState, kItemCount>& items, int catItem,
                     const ButtonMaker& makeButton);

    void setCoins(int coins);
    void setCatsRescued(int n);
    void setCatTotal(int n);
    void setShots(int n);
    // setStarValue: stars at 1, 1.5 and 2 targets, the score bar at 50 % for the target.
    // Returns the star (1-3) that has just appeared, or 0.
    int setStarValue(int target, int score);
    void setPowerPercent(float percent);
    void showPowerGlow(bool on);
    bool powerGlowVisible() const;

    void setPauseEnabled(bool on);
    void setItemEnabled(int item, bool on);
    bool itemEnabled(int item) const;
    void setItemCount(int item, int count, bool shown);
    // A selected board tool: its icon grows to 1.2 times; false puts it back.
    void setItemIconSelected(int item, bool selected);
    engine::Node* itemIcon(int item) const;
    void showGuideMark()
    {
        if (guideMark_) guideMark_->setVisible(true);
    }
    // The top edge of the bottom bar (the item shop's panel stands on it).
    float bottomBarTop() const;

    engine::MenuItemSprite* pauseButton() const { return pause_.get(); }
    engine::MenuItemSprite* itemButton(int item) const;
    engine::Node* itemLock(int item) const;
    engine::LabelBMFont* itemCountLabel(int item) const;
    engine::LabelBMFont* coinLabel() const { return coinLabel_.get(); }
    engine::LabelBMFont* shotsLabel() const { return shotsLabel_.get(); }
    engine::LabelBMFont* rescuedLabel() const { return rescuedLabel_.get(); }
    engine::LabelBMFont* catTotalLabel() const { return catTotalLabel_.get(); }
    engine::ProgressTimer* scoreBar() const { return scoreBar_.get(); }
    engine::ProgressTimer* powerRing() const { return powerRing_.get(); }
    engine::Node* star(int i) const; // 1-3
    engine::Node* guideMark() const { return guideMark_.get(); }
    engine::Node* topBar() const { return topBar_.get(); }
    // Where coin flights and rescued cats end, and the pad under the shots counter.
    engine::Node* coinIcon() const { return coinIcon_.get(); }
    engine::Node* catIcon() const { return catIcon_.get(); }
    engine::Node* slash() const { return slash_.get(); }
    engine::Node* shotsPad() const { return shotsPad_.get(); }

private:
    std::shared_ptr<engine::LabelBMFont> label(const std::string& font, float x, float y, float widthScale,
                                               int z);

    engine::Node& layer_;
    engine::Node& topBatch_;
    engine::Resources& resources_;

    std::shared_ptr<engine::Sprite> topBar_, coinIcon_, catIcon_, slash_, shotsPad_;
    std::shared_ptr<engine::LabelBMFont> coinLabel_, rescuedLabel_, catTotalLabel_, shotsLabel_;
    std::shared_ptr<engine::ProgressTimer> scoreBar_, powerRing_;
    std::array<std::shared_ptr<engine::Sprite>, 3> stars_{};
    std::shared_ptr<engine::MenuItemSprite> pause_;
    std::array<std::shared_ptr<engine::MenuItemSprite>, kItemCount> items_{};
    std::array<std::shared_ptr<engine::Sprite>, kItemCount> locks_{};
    std::array<std::shared_ptr<engine::Sprite>, kItemCount> icons_{};
    std::shared_ptr<engine::Sprite> bottomBar_;
    std::array<std::shared_ptr<engine::LabelBMFont>, kItemCount> counts_{};
    std::shared_ptr<engine::Sprite> guideMark_, powerGlow_;
};

} // namespace game
