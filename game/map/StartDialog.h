#pragma once
// The start dialog over the level map: which level is about to be played (or the
// challenge tab), the five cats in a masked carousel that slides by arrows or by a drag
// and snaps to the nearest cat, the cats' buy buttons, the seven pre-game items with their
// prices (a second press gives one back), and Start and Close. Everything chosen reaches
// play through the settings store: "current_level", "character_id", "item_count" + n and
// "coin".
//
// The dialog is a layer on the map scene (z-order and tag 7000); the map's own touch
// handlers forward to it while it is open (the carousel drag).

#include <array>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "game/map/PreGameItems.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemSprite;
class Sprite;
class Touch;
} // namespace engine

namespace game {

class AMMaskedSprite;
class Character;
class SelectLevelScene;

class StartDialog : public engine::Layer {
public:
    static constexpr int kTag = 7000;
    static constexpr int kZ = 7000;
    static constexpr int kCatAreaZ = 7002;
    static constexpr int kCarouselZ = 7003;
    static constexpr int kMenuZ = 7004;
    // Children of an item button, and of a cat's buy button.
    static constexpr int kItemCoinTag = 10;
    static constexpr int kItemPriceTag = 20;
    static constexpr int kItemCheckTag = 30;
    static constexpr int kBuyButtonTag = 100;
    static constexpr int kStartTag = 201;
    static constexpr int kCloseTag = 202;
    static constexpr int kLeftTag = 203;
    static constexpr int kRightTag = 204;
    // Item marks (the button's user object).
    static constexpr int kNotChosen = 1;
    static constexpr int kChosen = 0;

    // Builds the dialog for `level` (0 = challenge, above 130 = 130), stores the level,
    // adds the dialog to the map and lets it grow in.
    static std::shared_ptr<StartDialog> open(SelectLevelScene& map, int level);

    explicit StartDialog(SelectLevelScene& map);

    void onClickStartItem(engine::MenuItem& sender);
    void startLeftClick();
    void startRightClick();
    void onClickStart();
    void onClickStartClose();
    void onClickStartCloseAction();

    // The map forwards its touches here while the dialog is open.
    void carouselTouchBegan(engine::Touch& touch);
    void carouselTouchMoved(engine::Touch& touch);
    void carouselTouchEnded(engine::Touch& touch);

    void writeState(nlohmann::json& out) const;

    // ---- state --------------------------------------------------------------------
    int level() const { return level_; }
    engine::Menu* menu() const { return menu_.get(); }
    engine::MenuItemSprite* itemButton(int item) const;
    engine::MenuItemSprite* startButton() const { return start_.get(); }
    engine::MenuItemSprite* closeButton() const { return close_.get(); }
    engine::MenuItemSprite* leftArrow() const { return left_.get(); }
    engine::MenuItemSprite* rightArrow() const { return right_.get(); }
    AMMaskedSprite* carousel() const { return carousel_.get(); }
    Character* cat(int number) const;
    float carouselWidth() const { return cw_; }
    float carouselHeight() const { return ch_; }
    int selectedIndex() const { return selectedIndex_; }
    // Where the carousel's slot (the chosen cat's x, in carousel coordinates) is.
    float slotX() const { return 0.3f * cw_; }

private:
    void build();
    void buildBackground();
    void buildButtons();
    void buildCats();
    void addCatLabels(Character& cat);
    void moveCats(float dx, float seconds);
    void showArrowsFor(int characterId);
    bool inCarouselArea(engine::Vec2 p) const;
    int buyButtonUnder(engine::Vec2 scenePoint) const;

    SelectLevelScene& map_;
    int level_ = 1;
    std::shared_ptr<engine::Sprite> background_;
    std::shared_ptr<engine::Sprite> catArea_;
    std::shared_ptr<engine::Menu> menu_;
    std::shared_ptr<engine::MenuItemSprite> start_, close_, left_, right_;
    std::array<std::shared_ptr<engine::MenuItemSprite>, 7> items_{};
    // Each chosen item's daily mission as it was, so giving the item back restores it.
    std::array<PreGameItems::MissionBefore, 7> missionBefore_{};
    std::shared_ptr<AMMaskedSprite> carousel_;
    std::array<std::shared_ptr<Character>, 5> cats_{};
    float cw_ = 0, ch_ = 0;
    int selectedIndex_ = -1;
    engine::Vec2 touchStart_, previous_, current_;
    bool closing_ = false;
};

} // namespace game
