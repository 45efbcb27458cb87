/*
 * Runs the map's shop dialog: it lays out the frame once, then swaps one of three pages in and out
 * of it. A new dialog is added to the map, gets its fixed parts, and only then has its first page
 * filled. A tab change tears the old page down and builds the next from the saved settings and the
 * map's completed levels. Drags and taps arrive as began, moved and ended calls, which act by the
 * open tab; the pressed pack row is carried between them by index. Purchases go through ShopRules,
 * after which the coin label is refreshed.
 */
#include "game/map/ShopDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Touch.h"
#include "game/app/AdsManager.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/app/MenuButtons.h"
#include "game/characters/AMMaskedSprite.h"
#include "game/characters/Character.h"
#include "game/map/DialogParts.h"
#include "game/map/PreGameItems.h"
#include "game/map/SelectLevelScene.h"
#include "game/map/ShopRules.h"

namespace game {

using namespace dialog;

namespace {

// Fills one number into a file-name pattern, so the pattern must hold exactly one integer
// placeholder. A name longer than 47 characters is cut to fit the buffer rather than overrunning
// it.
std::string numbered(const char* pattern, int n)
{
    char name[48];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// The scale of a cat at rest beside the centre. The cat in the centre is 1.5 times as large, 0.7 *
// 1.5 = 1.05, and the drag formula and the page's first layout both use that same 1.5, so these
// two constants must change together with it.
constexpr float kCatScale = 0.7f;
constexpr float kShownCatScale = 1.05f;
// The free-coin card stays inside the panel, clear of the close button in its corner (the
// card is a menu of its own over the dialog and would take the close button's taps).
constexpr float kFreeCoinScale = 0.4f;
// Separate tags for the move and the scale let a new snap stop both halves of an earlier one.
constexpr int kSnapMoveTag = 999;
constexpr int kSnapScaleTag = 998;
constexpr float kTopPack = 0.82f;    // the first pack row's y, of the container's height
constexpr float kBottomPack = 0.18f; // the last row's lowest resting y

} // namespace

// The dialog joins the map before it is built, and tab_ is set before the page is filled, because
// the keyboard targets read it. The page is chosen directly here; any tab other than the cats or
// the packs gives the free coins.
std::shared_ptr<ShopDialog> ShopDialog::open(SelectLevelScene& map, int tab)
{
    map.setDialogState(tab);
    map.setTouchEnabled(true);
    map.lockMap(true);
    auto shop = std::make_shared<ShopDialog>(map);
    map.addChild(shop, kZ, kTag);
    shop->build();
    shop->tab_ = tab;
    shop->showTabSelected(tab);
    switch (tab) {
    case kCatTab: shop->addPurchaseLayer1(); break;
    case kPackTab: shop->addPurchaseLayer2(); break;
    default: shop->addPurchaseLayer3(); break;
    }
    return shop;
}

ShopDialog::ShopDialog(SelectLevelScene& map)
    : map_(map)
{}

Character* ShopDialog::cat(int index) const
{
    return index >= 0 && index < int(cats_.size()) ? cats_[std::size_t(index)].get() : nullptr;
}

// Null for an index out of range, and also while another tab is open, since clearing the page
// empties the row list. Callers use that null as the sign that there is no row to point at.
engine::Sprite* ShopDialog::packRow(int k) const
{
    return k >= 0 && k < int(packs_.size()) ? packs_[std::size_t(k)].get() : nullptr;
}

// Tabs count from 1 and the array from 0, so tab 3 is element 2; anything outside 1 to 3 gives
// null.
engine::MenuItemSprite* ShopDialog::tabButton(int tab) const
{
    return tab >= 1 && tab <= 3 ? tabs_[std::size_t(tab - 1)].get() : nullptr;
}

void ShopDialog::build()
{
    setFocusScope(true); // the keyboard stays in the dialog
    setAnchorPoint({0, 0});
    // The layer covers the window from its lower left corner, so direct children such as the close
    // and buy buttons can be placed in window coordinates.
    setContentSize(winSize);
    setPosition(0, 0);
    panel_ = CommonUtiles::newSprite("background/dlg_bg.png", W() / 2, H() / 2, this, 0, true, 1.0f);
    engine::Sprite& bg = *panel_;
    const engine::Size b = bg.contentSize();

    container_ = addMaskedArea(*this, "background/dlg_bg_mask.png");

    auto tabMenu = engine::Menu::create();
    tabMenu->setPosition(0, 0);
    static const float kTabX[3] = {0.2f, 0.42f, 0.64f};
    // The loop number becomes the button's tag, and the click handler passes that tag on as the
    // tab to open. The buttons are children of the panel sprite, so their places are fractions of
    // the panel's size, just above its top edge.
    for (int t = 1; t <= 3; ++t) {
        auto item = makeMenuButton(ButtonSource::AtlasFrame, "btn_tab.png", "bts_tab.png", "btn_tab.png", 0,
                                   0, 1.0f, t, [this](engine::MenuItem& sender) {
                                       CommonUtiles::playBtnClkSound(5);
                                       purchaseBtnClick(sender.tag());
                                   });
        item->setPosition(kTabX[t - 1] * b.width, b.height + 0.45f * item->contentSize().height);
        putAt(*item, frame(numbered("pTitle%d.png", t)), 0.5f, 0.5f, 1);
        tabs_[std::size_t(t - 1)] = item;
        tabMenu->addItem(item);
    }
    bg.addChild(tabMenu, 1);

    // The close button holds the map weakly: it neither keeps the map alive nor calls into one
    // that is already gone.
    std::weak_ptr<SelectLevelScene> weak =
        std::static_pointer_cast<SelectLevelScene>(map_.shared_from_this());
    close_ = makeMenuButton(ButtonSource::AtlasFrame, "btn_dlg_close.png", "btn_dlg_close.png",
                            "btn_dlg_close.png", 0.89f * W(), 0.82f * H(), fN(),
                            SelectLevelScene::kCloseDialogTag, [weak](engine::MenuItem& sender) {
                                if (auto map = weak.lock()) map->backCallBack(sender);
                            });
    auto closeMenu = engine::Menu::create(close_);
    closeMenu->setPosition(0, 0);
    addChild(closeMenu, kCloseZ);

    decoratePanel(bg);

    // The packs' buy buttons are hit-tested by the list: the keyboard gets items over them.
    keyboard_ = std::make_unique<KeyboardTargets>(
        *this, kCloseZ, ShopRules::kPackCount,
        [this](int k) -> std::optional<engine::Rect> {
            // No rectangle is given when another tab is open or the row's item is closed, as
            // neither has a buy button. The button's box is measured in the row's own units, so it
            // is multiplied by the row's scale: a button 100 wide in a row scaled 0.5 gives a
            // target 50 wide, starting 25 left of its centre.
            const engine::Sprite* row = tab_ == kPackTab ? packRow(k) : nullptr;
            const engine::Node* button = row ? row->getChildByTag(kPackButtonTag) : nullptr;
            if (!button) return std::nullopt;
            const engine::Size size = button->boundingBox().size;
            const float sx = row->scaleX(), sy = row->scaleY();
            const engine::Vec2 c = packButtonOnScreen(k);
            return engine::Rect{c.x - size.width * sx / 2, c.y - size.height * sy / 2, size.width * sx,
                                size.height * sy};
        },
        [this](engine::Vec2 p) { return container_.contains(p); });
    // The targets are placed again as time runs because the rows move under a drag and vanish with
    // a tab change.
    schedule([this](float) { keyboard_->follow(); }, "ShopDialog::keyboardTargets");
}

bool ShopDialog::scrollsByDrag(bool horizontal) const
{
    // The cats' carousel turns across, the packs' list runs up and down.
    return horizontal ? tab_ == kCatTab && cats_.size() > 1 : tab_ == kPackTab && !packs_.empty();
}

// The container is centred in the window, so its lower left corner lies half its size back from
// the window's middle.
engine::Rect ShopDialog::dragArea() const
{
    return {W() / 2 - container_.width / 2, H() / 2 - container_.height / 2, container_.width,
            container_.height};
}

void ShopDialog::showTabSelected(int tab)
{
    // All three buttons are set, not just the new one, so the tab left behind loses its selected
    // look.
    for (int t = 1; t <= 3; ++t) {
        engine::MenuItemSprite& item = *tabs_[std::size_t(t - 1)];
        const char* name = t == tab ? "bts_tab.png" : "btn_tab.png";
        item.setNormalImage(frame(name));
        item.setDisabledImage(frame(name));
    }
}

void ShopDialog::purchaseBtnClick(int tab)
{
    if (tab < 1 || tab > 3) return;
    // The look is refreshed before the early return, so a tap on the tab already open keeps its
    // picture right without rebuilding the page or losing its scroll position.
    showTabSelected(tab);
    if (tab == tab_) return;
    tab_ = tab;
    map_.setDialogState(tab);
    switch (tab) {
    case kCatTab: addPurchaseLayer1(); break;
    case kPackTab: addPurchaseLayer2(); break;
    default: addPurchaseLayer3(); break;
    }
}

void ShopDialog::clearContainer()
{
    // Removing the children is not enough, as the members below share ownership of them; both have
    // to go for the old page's nodes to be freed. The buy and free-coin buttons hang outside the
    // container and have removal methods of their own.
    if (container_.sprite) container_.sprite->removeAllChildren();
    cats_.clear();
    packs_.clear();
    title_.reset();
    bottomTitle_.reset();
    itemBox_.reset();
    bar_.reset();
    raiseText_.reset();
    selected_ = -1;
}

void ShopDialog::removeBuyButton()
{
    // This menu is a child of the dialog, so clearing the container does not reach it. The null
    // buy_ left here is what the cat page's methods test before they touch the button.
    if (buyMenu_) buyMenu_->removeFromParent();
    buyMenu_.reset();
    buy_.reset();
}

void ShopDialog::removeFreeCoinButton()
{
    // The menu belongs to the map, not to the dialog, so it has to be taken out by hand on a tab
    // change and on closing. Left behind, it would stay on the map with a callback that points to
    // this dialog.
    map_.removeChildByTag(kFreeCoinTag);
    freeCoinMenu_.reset();
    freeCoin_.reset();
}

// ---- the cats ------------------------------------------------------------------------------

void ShopDialog::addPurchaseLayer1()
{
    if (!container_.sprite) return;
    // The free-coin page hides the container, so a page that uses it must show it again.
    container_.sprite->setVisible(true);
    removeBuyButton();
    clearContainer();
    freeCoinPage_ = false;
    map_.setFreeCoinPage(false);
    removeFreeCoinButton();

    GameSettings s = settings();
    // A saved index outside the five cats is pulled to the nearest end, so 7 opens on cat 4. The
    // index counts from 0, while character numbers and file names count from 1.
    shown_ = std::clamp(s.lastCharacter(), 0, 4);
    for (int i = 0; i < 5; ++i) {
        auto figure = Character::createCharacter(i + 1, false, Character::kModeFollowLock);
        if (!figure) continue;
        // Neighbours stand a third of the container apart, with the shown cat in the middle. With
        // index 2 shown and a container 300 wide, cat 1 stands at 150 - 100 = 50 and cat 0 at -50,
        // outside the left edge.
        figure->setPosition(0.5f * container_.width + float(i - shown_) * container_.width / 3,
                            0.4f * container_.height);
        figure->setScale(kCatScale * fN() * (i == shown_ ? 1.5f : 1.0f));
        if (i == shown_) figure->setMark(true);
        container_.sprite->addChild(figure, 0);
        cats_.push_back(figure);
    }

    title_ = frame(numbered("title%d.png", shown_ + 1));
    title_->setScale(fN());
    title_->setPosition(0.5f * container_.width, 0.9f * container_.height);
    container_.sprite->addChild(title_, 1);
    bar_ = frame("bar3.png");
    bar_->setScale(fN());
    bar_->setPosition(0.5f * container_.width, 0.27f * container_.height);
    container_.sprite->addChild(bar_, 1);
    // The item box, caption and raise text are placed around the bar from its scaled size. Each
    // sprite's scale is set before its position, because the position uses its scaled width or
    // height.
    const engine::Vec2 barAt = bar_->position();
    const float barW = scaledWidth(*bar_), barH = scaledHeight(*bar_);
    itemBox_ = frame("btn_itembuy.png");
    itemBox_->setScale(0.77f * fN());
    itemBox_->setPosition(barAt.x - 0.6f * barW - 0.5f * scaledWidth(*itemBox_), barAt.y);
    putAt(*itemBox_, frame(numbered("bubble_%d.png", characterSpecialBall(shown_ + 1))), 0.5f, 0.5f, 1,
          kBallTag);
    container_.sprite->addChild(itemBox_);
    bottomTitle_ = frame(numbered("bottom_title%d.png", shown_ + 1));
    bottomTitle_->setScale(fN());
    bottomTitle_->setPosition(barAt.x, barAt.y + 0.6f * barH + 0.5f * scaledHeight(*bottomTitle_));
    container_.sprite->addChild(bottomTitle_, 1);
    raiseText_ = frame("raise_text.png");
    raiseText_->setScale(0.8f * fN());
    raiseText_->setPosition(barAt.x, barAt.y - 0.6f * barH - 0.5f * scaledHeight(*raiseText_));
    container_.sprite->addChild(raiseText_, 1);

    auto pressed = frame("btn_dlg_ok.png");
    // The pressed picture is scaled inside the button, which is itself squeezed to 0.87 in height.
    // Dividing by 0.87 cancels that: the pressed height comes out at 0.95 * fN() and the width at
    // 1.1 * fN().
    pressed->setScale(1.1f, 0.95f / 0.87f);
    buy_ = engine::MenuItemSprite::create(frame("btn_dlg_ok.png"), pressed, frame("btn_dlg_ok.png"),
                                          [this](engine::MenuItem&) { getOrRaiseCharacter1(); });
    buy_->setPreferredFocus(true);
    buy_->setScale(fN(), 0.87f * fN());
    buy_->setPosition(0.5f * W(), 0.5f * H() - 0.38f * container_.height);
    putAt(*buy_, frame("coin.png"), 0.17f, 0.5f, 0, kCoinTag);
    // The price starts empty; showCatPage finds it and the caption by tag and fills them in.
    putAt(*buy_, label("", 0.8f), 0.41f, 0.66f, 0, kPriceTag);
    putAt(*buy_, frame("txt_btn_buy.png"), 0.71f, 0.5f, 0, kCaptionTag);
    buyMenu_ = engine::Menu::create(buy_);
    buyMenu_->setPosition(0, 0);
    addChild(buyMenu_, 2);

    // Reaching the needed level does not unlock a cat by itself; that happens here or in snapCats,
    // when the cat is shown. It has to come before showCatPage, which picks its layout from the
    // unlocked state.
    if (Character* c = cat(shown_);
        c && !c->isUnlocked() && map_.completedLevels() >= characterUnlockLevel(shown_ + 1))
        c->unlockCharacter();
    showCatPage(shown_);
}

void ShopDialog::showCatPage(int index)
{
    // Picks one of four layouts: locked, unlocked but not bought (level 0), raisable (levels 1 and
    // 2), and fully raised (3 and up). It runs again after each purchase and snap, so each layout
    // sets the visibility of every part it depends on.
    Character* c = cat(index);
    if (!c || !buy_) return;
    auto* price = buy_->getChildByTag<engine::LabelBMFont>(kPriceTag);
    auto* caption = buy_->getChildByTag<engine::Sprite>(kCaptionTag);
    auto showBuy = [&](bool shown) {
        buy_->setEnabled(shown);
        buy_->setVisible(shown);
    };
    // The button remembers which cat it sells; getOrRaiseCharacter1 reads the number back from
    // this tag.
    buy_->setTag(c->number());
    if (!c->isUnlocked()) {
        bar_->setVisible(false);
        itemBox_->setVisible(false);
        raiseText_->setVisible(false);
        // The old number label goes first, or a second visit to a locked cat would draw two
        // numbers on top of each other.
        bottomTitle_->removeAllChildren();
        setFrame(*bottomTitle_, "unlock_text.png");
        bottomTitle_->setVisible(true);
        putAt(*bottomTitle_, label(std::to_string(characterUnlockLevel(c->number())), 0.8f), 0.325f, 0.85f, 0,
              kBallTag);
        showBuy(false);
        return;
    }
    const int level = c->level();
    setFrame(*bar_, level == 0 ? "bar.png" : numbered("bar%d.png", level));
    if (level == 0) {
        bar_->setVisible(false);
        itemBox_->setVisible(false);
        raiseText_->setVisible(false);
        bottomTitle_->setVisible(false);
        showBuy(true);
        if (price) price->setString(std::to_string(c->nextPrice()));
        if (caption) setFrame(*caption, "txt_btn_buy.png");
    } else if (level >= 3) {
        bar_->setVisible(true);
        itemBox_->setVisible(true);
        bottomTitle_->setVisible(true);
        raiseText_->setVisible(false);
        showBuy(false);
    } else {
        bar_->setVisible(true);
        itemBox_->setVisible(true);
        bottomTitle_->setVisible(true);
        raiseText_->setVisible(true);
        showBuy(true);
        if (price) price->setString(std::to_string(c->nextPrice()));
        if (caption) setFrame(*caption, "txt_btn_levelup.png");
    }
}

void ShopDialog::getOrRaiseCharacter1()
{
    if (!buy_) return;
    CommonUtiles::playBtnClkSound(5);
    Character* c = cat(buy_->tag() - 1);
    if (!c) return;
    GameSettings s = settings();
    const ShopRules::CatPurchase result = ShopRules::buyOrRaise(s, *c);
    // Any other result leaves the page and the coin label untouched. After a success both are
    // redrawn, since the cat's level and its next price have changed.
    if (result != ShopRules::CatPurchase::Bought && result != ShopRules::CatPurchase::LevelledUp) return;
    map_.refreshCoinLabel();
    showCatPage(c->number() - 1);
}

void ShopDialog::setCatTitles(int index)
{
    // Changes just the name and the ball; the caption under the cat is handled by snapCats,
    // because it depends on whether the cat is unlocked.
    setFrame(*title_, numbered("title%d.png", index + 1));
    if (auto* ball = itemBox_->getChildByTag<engine::Sprite>(kBallTag))
        setFrame(*ball, numbered("bubble_%d.png", characterSpecialBall(index + 1)));
}

void ShopDialog::snapCats()
{
    if (cats_.empty()) return;
    // Finds the cat closest to the middle; on a tie the lower index wins, as the test is strict.
    // In a container 300 wide with cats at 130 and 230, the distances are 20 and 80, so the first
    // is chosen and the whole row moves by +20.
    int nearest = 0;
    float best = 0;
    for (int i = 0; i < int(cats_.size()); ++i) {
        const float d = std::fabs(cats_[std::size_t(i)]->positionX() - 0.5f * container_.width);
        if (i == 0 || d < best) {
            nearest = i;
            best = d;
        }
    }
    shown_ = nearest;
    GameSettings s = settings();
    // The centred cat is saved even when it is locked or not bought, and the cat page opens on it
    // next time.
    s.setLastCharacter(nearest);
    s.flush();
    // A snap still under way stops; the new one starts from where the cats are.
    for (const auto& c : cats_) {
        c->stopActionByTag(kSnapMoveTag);
        c->stopActionByTag(kSnapScaleTag);
    }
    // Measured after the old moves have stopped. Every cat gets the same shift, which keeps the
    // spacing of a third between them.
    const float dx = 0.5f * container_.width - cats_[std::size_t(nearest)]->positionX();
    for (int i = 0; i < int(cats_.size()); ++i) {
        Character& c = *cats_[std::size_t(i)];
        c.runAction(engine::MoveBy::create(0.5f, {dx, 0}))->setTag(kSnapMoveTag);
        c.setMark(i == nearest);
        c.runAction(engine::EaseSineInOut::create(
                        engine::ScaleTo::create(0.5f, (i == nearest ? kShownCatScale : kCatScale) * fN())))
            ->setTag(kSnapScaleTag);
    }
    setCatTitles(nearest);
    Character& shown = *cats_[std::size_t(nearest)];
    if (!shown.isUnlocked() && map_.completedLevels() >= characterUnlockLevel(nearest + 1))
        shown.unlockCharacter();
    // Showing a locked cat replaced the caption's frame and hung a number on it, and showCatPage
    // only makes the caption visible for unlocked ones. So the frame is restored here first, and
    // placed anew because its height may differ.
    if (shown.isUnlocked()) {
        bottomTitle_->removeAllChildren();
        setFrame(*bottomTitle_, numbered("bottom_title%d.png", nearest + 1));
        bottomTitle_->setPosition(bar_->positionX(), bar_->positionY() + 0.6f * scaledHeight(*bar_) +
                                                         0.5f * scaledHeight(*bottomTitle_));
    }
    showCatPage(nearest);
}

// ---- the packs -----------------------------------------------------------------------------

void ShopDialog::addPurchaseLayer2()
{
    if (!container_.sprite) return;
    removeBuyButton();
    clearContainer();
    container_.sprite->setVisible(true);
    freeCoinPage_ = false;
    map_.setFreeCoinPage(false);
    removeFreeCoinButton();

    const int completed = map_.completedLevels();
    for (int k = 0; k < ShopRules::kPackCount; ++k) {
        const ShopRules::Pack pack = ShopRules::pack(k);
        auto row = frame("btn_board.png");
        row->setScale(fN());
        row->setUserObject(k);
        // Rows run downward from the top one, with a gap of a twentieth of a row. In a container
        // 400 high with rows of 60, the first is at 328 and the second at 328 - 63 = 265.
        row->setPosition(0.5f * container_.width,
                         kTopPack * container_.height - float(k) * 1.05f * scaledHeight(*row));
        putAt(*row, frame(numbered("item%d.png", k + 1)), 0.4f, 0.5f);
        const engine::Size rs = row->contentSize();
        // Item numbers count from 1 here, while k counts from 0. A closed item's row gets no child
        // with kPackButtonTag, and that absence is how the hit test, the keyboard targets and the
        // state output know it is closed.
        if (!PreGameItems::isOpen(k + 1, completed)) {
            putAt(*row, frame(numbered("bubble_%d_mask.png", k + 31)), 0.1f, 0.5f);
        } else {
            auto ball = frame(numbered("bubble_%d.png", k + 31));
            putAt(*ball, label(std::to_string(pack.uses), 0.6f), 0.8f, 0.5f);
            putAt(*row, ball, 0.1f, 0.5f);
            auto buy = frame("btn_buy.png");
            const engine::Size bs = buy->contentSize();
            buy->setPosition(0.65f * rs.width + 0.5f * bs.width, 0.5f * rs.height);
            auto coin = frame("coin.png");
            coin->setScale(0.8f);
            putAt(*buy, coin, 0.25f, 0.5f);
            auto price = label(std::to_string(pack.price), 0.6f);
            price->setColor({255, 255, 0});
            putAt(*buy, price, 0.6f, 0.7f);
            row->addChild(buy, 1, kPackButtonTag);
        }
        container_.sprite->addChild(row, 0);
        packs_.push_back(row);
    }
}

int ShopDialog::packButtonUnder(engine::Vec2 p) const
{
    for (int k = 0; k < int(packs_.size()); ++k) {
        const engine::Sprite& row = *packs_[std::size_t(k)];
        const engine::Node* button = row.getChildByTag(kPackButtonTag);
        if (!button) continue;
        // The point comes in container coordinates and is turned into the row's own, where the
        // button's box is measured. This way the row's scale and scroll position are already
        // accounted for.
        if (button->boundingBox().containsPoint(row.parentToNodeTransform().apply(p))) return k;
    }
    return -1;
}

engine::Vec2 ShopDialog::packButtonOnScreen(int k) const
{
    const engine::Sprite* row = packRow(k);
    const engine::Node* button = row ? row->getChildByTag(kPackButtonTag) : nullptr;
    if (!button) return {};
    // The hit test's path in reverse: the button's centre goes from the row to the container and
    // from there to the scene.
    const engine::Rect r = button->boundingBox();
    const engine::Vec2 inContainer =
        row->nodeToParentTransform().apply({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    return container_.toScene(inContainer);
}

void ShopDialog::getMachine(int k)
{
    GameSettings s = settings();
    if (!ShopRules::buyPack(s, k)) {
        // Too few coins: the free coins instead, nothing charged.
        purchaseBtnClick(kFreeCoinTab);
        // listTouchEnded switched touches off before calling, and no animation will follow to
        // switch them on again, so it is done at once.
        map_.setTouchEnabled(true);
        selected_ = -1;
        return;
    }
    s.flush();
    map_.refreshCoinLabel();
    const engine::Sprite* row = packRow(k);
    auto rising = frame(numbered("machine%d.png", k + 1));
    rising->setScale(fN());
    // The sprite is a child of the map, so the row's height in the container is converted to the
    // window's: with a window 640 high, a container 400 high and a row at 328, it starts at 320 +
    // 328 - 200 = 448. Without a row it starts at the window's middle.
    rising->setPosition(W() / 2, H() / 2 + (row ? row->positionY() : 0.5f * container_.height) -
                                     0.5f * container_.height);
    // The shop may be closed during the one-second flight, so it is held weakly. The sprite is the
    // map's child, so the map is a plain pointer, and the sprite is one too, because an action
    // owning its own sprite would keep it alive.
    std::weak_ptr<ShopDialog> weak = std::static_pointer_cast<ShopDialog>(shared_from_this());
    SelectLevelScene* map = &map_;
    engine::Node* node = rising.get();
    rising->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::EaseSineInOut::create(engine::MoveBy::create(1.0f, {0, H() / 6})),
                              engine::EaseSineInOut::create(engine::FadeOut::create(1.0f))),
        engine::CallFunc::create([weak, map, node] {
            node->removeFromParent();
            if (auto shop = weak.lock()) shop->selected_ = -1;
            // If the dialog has been closed meanwhile, the map's touch setting is left as it is.
            if (map->dialogState() != SelectLevelScene::kNoDialog) map->setTouchEnabled(true);
        })));
    map_.addChild(rising, kRisingPackZ);
}

// ---- free coins ----------------------------------------------------------------------------

void ShopDialog::addPurchaseLayer3()
{
    if (!container_.sprite) return;
    clearContainer();
    removeBuyButton();
    container_.sprite->setVisible(false);
    freeCoinPage_ = true;
    map_.setFreeCoinPage(true);
    // Clears any earlier button before a new one is made, so the map never holds two under the
    // same tag.
    removeFreeCoinButton();
    freeCoin_ = makeMenuButton(
        ButtonSource::ImageFile, "common/btn_freeCoin.png", "common/btn_freeCoin_pressed.png",
        "common/btn_freeCoin.png", W() / 2, H() / 2, kFreeCoinScale * fN(), kFreeCoinTag,
        [this](engine::MenuItem&) { showVideoAd(); }, 1.0f);
    freeCoinMenu_ = engine::Menu::create(freeCoin_);
    freeCoinMenu_->setPosition(0, 0);
    map_.addChild(freeCoinMenu_, kFreeCoinTag, kFreeCoinTag);
}

void ShopDialog::showVideoAd()
{
    CommonUtiles::playBtnClkSound(5);
    // This only starts the video; no coins are added and nothing on the page changes here.
    AdsManager::showUnityAd();
}

// ---- touches -------------------------------------------------------------------------------

void ShopDialog::listTouchBegan(engine::Touch& touch)
{
    // start_ stays where the finger went down, to tell a tap from a drag at the end; previous_
    // moves along, to give each step's shift.
    start_ = previous_ = touch.location();
    // The container check keeps rows scrolled out beyond the mask from being pressed. The press
    // only marks the row; the purchase waits for the release.
    if (tab_ == kPackTab && container_.contains(start_)) {
        if (const int hit = packButtonUnder(container_.toLocal(start_)); hit >= 0) selected_ = hit;
    }
}

void ShopDialog::listTouchMoved(engine::Touch& touch)
{
    const engine::Vec2 current = touch.location();
    if (tab_ == kCatTab) {
        if (cats_.empty()) return;
        const float third = container_.width / 3;
        // Once the first cat is more than a third right of the centre, or the last more than a
        // third left of it, the row stops following the finger until the release snaps it back.
        if (cats_.front()->positionX() > 0.5f * container_.width + third ||
            cats_.back()->positionX() < 0.5f * container_.width - third)
            return;
        const float dx = current.x - previous_.x;
        for (const auto& c : cats_) {
            c->setPositionX(c->positionX() + dx);
            // Size falls off with distance from the centre: in the middle k is 1.5 (scale 1.05),
            // half a third away 1.25 (0.875), a full third away 1 (0.7). Further out k would go on
            // shrinking, to 0.5 at two thirds, so the clamp holds those cats at 0.7. All are then
            // multiplied by fN().
            const float k = 1 + 0.5f * (third - std::fabs(0.5f * container_.width - c->positionX())) / third;
            c->setScale(std::clamp(kCatScale * fN() * k, kCatScale * fN(), kShownCatScale * fN()));
        }
        previous_ = current;
    } else if (tab_ == kPackTab) {
        // Outside the container previous_ is not updated, so when the finger comes back the rows
        // catch up with it in one step.
        if (!container_.contains(current)) return;
        for (const auto& row : packs_) row->setPositionY(row->positionY() + current.y - previous_.y);
        previous_ = current;
    }
}

void ShopDialog::listTouchEnded(engine::Touch& touch)
{
    if (tab_ == kCatTab) {
        snapCats();
        return;
    }
    if (tab_ != kPackTab || packs_.empty()) return;
    // A release more than 2 units from the press counts as a drag and cancels the purchase. Only
    // the two end points are compared, not the path between them.
    if ((touch.location() - start_).length() > 2.0f) selected_ = -1;
    if (selected_ >= 0) {
        // Blocks a second tap while the purchase runs. getMachine turns touches on again, at once
        // when coins are short or else when the rising pack has faded.
        map_.setTouchEnabled(false);
        const int k = selected_;
        if (engine::Node* button = packs_[std::size_t(k)]->getChildByTag(kPackButtonTag)) {
            button->runAction(
                engine::Sequence::create(engine::EaseSineInOut::create(engine::ScaleTo::create(0.2f, 1.2f)),
                                         engine::EaseSineInOut::create(engine::ScaleTo::create(0.1f, 1.0f))));
        }
        CommonUtiles::playBtnClkSound(5);
        getMachine(k);
        return;
    }
    // Pulls an overscrolled list back to its limits. In a container 400 high the first row may not
    // rest below 328 nor the last above 72: a first row at 300 gives a shift of +28, a last row at
    // 100 gives -28. If both limits are broken, the second test wins.
    const float firstY = packs_.front()->positionY(), lastY = packs_.back()->positionY();
    float d = firstY < kTopPack * container_.height ? kTopPack * container_.height - firstY : 0.0f;
    if (lastY > kBottomPack * container_.height) d = kBottomPack * container_.height - lastY;
    if (d != 0)
        for (const auto& row : packs_) row->runAction(engine::MoveBy::create(0.3f, {0, d}));
}

void ShopDialog::close()
{
    // The buttons go at once, ahead of the animation: the free-coin menu is not the dialog's child
    // and would neither shrink nor leave with it. The dialog itself stays on the map for the 0.3
    // seconds it takes to shrink.
    removeFreeCoinButton();
    removeBuyButton();
    freeCoinPage_ = false;
    runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.3f, 0.0f),
                              engine::MoveTo::create(0.3f, {0.9f * W(), 0.9f * H()})),
        engine::RemoveSelf::create()));
}

void ShopDialog::writeState(nlohmann::json& out) const
{
    // Needs a built dialog, since the tab and close buttons are read without a check. Page details
    // are written just for the open tab, with cats and items numbered from 1.
    out["tab"] = tab_;
    out["free_coin_page"] = freeCoinPage_;
    nlohmann::json tabs = nlohmann::json::array();
    for (const auto& t : tabs_) {
        const engine::Vec2 p = screenCentre(*t);
        tabs.push_back({p.x, p.y});
    }
    out["tab_buttons"] = tabs;
    const engine::Vec2 c = screenCentre(*close_);
    out["close_button"] = {c.x, c.y};
    if (tab_ == kCatTab) {
        out["shown_cat"] = shown_ + 1;
        nlohmann::json cats = nlohmann::json::array();
        for (const auto& figure : cats_) {
            cats.push_back({{"number", figure->number()},
                            {"unlocked", figure->isUnlocked()},
                            {"level", figure->level()},
                            {"price", figure->nextPrice()},
                            {"x", figure->positionX()}});
        }
        out["cats"] = cats;
        if (buy_) {
            const engine::Vec2 b = screenCentre(*buy_);
            const auto* price = buy_->getChildByTag<engine::LabelBMFont>(kPriceTag);
            // The price is whatever text the label last held; a hidden button can still carry an
            // earlier cat's price, so read it together with the shown flag.
            out["buy_button"] = {{"shown", buy_->isVisible() && buy_->isEnabled()},
                                 {"cat", buy_->tag()},
                                 {"price", price ? price->getString() : ""},
                                 {"at", {b.x, b.y}}};
        }
        out["level_bar"] = bar_ && bar_->isVisible();
    }
    if (tab_ == kPackTab) {
        nlohmann::json packs = nlohmann::json::array();
        for (int k = 0; k < int(packs_.size()); ++k) {
            const ShopRules::Pack pack = ShopRules::pack(k);
            const bool open = packs_[std::size_t(k)]->getChildByTag(kPackButtonTag) != nullptr;
            nlohmann::json row = {
                {"item", k + 1}, {"uses", pack.uses}, {"price", pack.price}, {"open", open}};
            if (open) {
                const engine::Vec2 b = packButtonOnScreen(k);
                row["button"] = {b.x, b.y};
            }
            packs.push_back(row);
        }
        out["packs"] = packs;
    }
    if (freeCoin_) {
        const engine::Vec2 f = screenCentre(*freeCoin_);
        out["free_coin_button"] = {f.x, f.y};
    }
}

} // namespace game
