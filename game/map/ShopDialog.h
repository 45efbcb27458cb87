#pragma once
// The map's shop (tag and z-order 7002; dialog state = the open tab 1, 2 or 3): three tabs
// over one masked container. Cats: a carousel of the five cats, dragged and snapped, whose
// shown cat can be bought or levelled up with its page (title, level bar, special ball,
// caption, buy button). Packs: a dragged list of the seven item packs with buy buttons.
// Free coins: one button that asks the host for a rewarded video; the host's coins come
// back through the map, which opens the shop again on that tab.
//
// The map forwards its touches here while a tab with a list is open.

#include <array>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Vec2.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "game/map/DialogParts.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemSprite;
class Touch;
} // namespace engine

namespace game {

class AMMaskedSprite;
class Character;
class SelectLevelScene;

class ShopDialog : public engine::Layer {
public:
    static constexpr int kTag = 7002;
    static constexpr int kZ = 7002;
    static constexpr int kCatTab = 1;
    static constexpr int kPackTab = 2;
    static constexpr int kFreeCoinTab = 3;
    static constexpr int kCloseZ = 7007;
    static constexpr int kPackButtonTag = 100;
    static constexpr int kRisingPackZ = 1000000;
    static constexpr int kFreeCoinTag = 902929;
    // Children of the cat page's buy button, and of the item box.
    static constexpr int kCoinTag = 11;
    static constexpr int kPriceTag = 12;
    static constexpr int kCaptionTag = 13;
    static constexpr int kBallTag = 10;

    static std::shared_ptr<ShopDialog> open(SelectLevelScene& map, int tab);

    explicit ShopDialog(SelectLevelScene& map);

    // A tab button (also how a pack too dear switches to the free coins).
    void purchaseBtnClick(int tab);
    void addPurchaseLayer1();
    void addPurchaseLayer2();
    void addPurchaseLayer3();
    // The cat page's buy or level-up button.
    void getOrRaiseCharacter1();
    // Buys pack k (0..6).
    void getMachine(int k);
    void showVideoAd();

    void listTouchBegan(engine::Touch& touch);
    void listTouchMoved(engine::Touch& touch);
    void listTouchEnded(engine::Touch& touch);

    // Closes (the map's shared close path calls it).
    void close();

    void writeState(nlohmann::json& out) const;

    int tab() const { return tab_; }
    bool freeCoinPage() const { return freeCoinPage_; }
    int shownCat() const { return shown_; } // index 0..4
    Character* cat(int index) const;
    engine::Sprite* packRow(int k) const;
    engine::MenuItemSprite* tabButton(int tab) const;
    engine::MenuItemSprite* closeButton() const { return close_.get(); }
    engine::MenuItemSprite* buyButton() const { return buy_.get(); }
    engine::MenuItemSprite* freeCoinButton() const { return freeCoin_.get(); }
    AMMaskedSprite* container() const { return container_.sprite.get(); }
    float containerWidth() const { return container_.width; }
    float containerHeight() const { return container_.height; }
    // Where pack row k's buy button is on the screen (a zero point for a closed item).
    engine::Vec2 packButtonOnScreen(int k) const;

    // The keyboard turns the carousel and runs the packs' list as a finger does.
    bool scrollsByDrag(bool horizontal) const override;
    engine::Rect dragArea() const override;
    int selectedRow() const { return selected_; }

private:
    void build();
    void showTabSelected(int tab);
    void clearContainer();
    void removeBuyButton();
    void removeFreeCoinButton();
    void showCatPage(int index);
    void setCatTitles(int index);
    void snapCats();
    int packButtonUnder(engine::Vec2 containerPoint) const;

    SelectLevelScene& map_;
    int tab_ = 0;
    bool freeCoinPage_ = false;
    std::shared_ptr<engine::Sprite> panel_;
    dialog::MaskedArea container_;
    std::array<std::shared_ptr<engine::MenuItemSprite>, 3> tabs_{};
    std::shared_ptr<engine::MenuItemSprite> close_;
    // The open tab's items: the cat figures, or the pack rows.
    std::vector<std::shared_ptr<Character>> cats_;
    std::vector<std::shared_ptr<engine::Sprite>> packs_;
    std::unique_ptr<dialog::KeyboardTargets> keyboard_;
    // The cat page.
    int shown_ = 4;
    std::shared_ptr<engine::Sprite> title_, bottomTitle_, itemBox_, bar_, raiseText_;
    std::shared_ptr<engine::Menu> buyMenu_;
    std::shared_ptr<engine::MenuItemSprite> buy_;
    std::shared_ptr<engine::Menu> freeCoinMenu_;
    std::shared_ptr<engine::MenuItemSprite> freeCoin_;
    int selected_ = -1;
    engine::Vec2 start_, previous_;
};

} // namespace game
