/*
 * Builds and runs the dialog shown before a level starts: the item buttons, the cat carousel and
 * the start button. open stores the level, builds the parts, then attaches the dialog to the map
 * and grows it. Choices are written to the settings as they are made: an item is paid for or given
 * back on its click, and the arrows and carousel drags store the cat's id. onClickStart therefore
 * reads the level and cat back from the settings before it asks the map to start the game.
 */
#include "game/map/StartDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Touch.h"
#include "game/app/ButtonsOnScreen.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/characters/AMMaskedSprite.h"
#include "game/characters/Character.h"
#include "game/map/DialogParts.h"
#include "game/map/PreGameItems.h"
#include "game/map/SelectLevelScene.h"

namespace game {

namespace {

engine::Resources& resources() { return *gameContext().resources; }
// The dialog keeps no settings object of its own; its methods make one over the context's store
// for the length of the call.
GameSettings settings() { return GameSettings(*gameContext().settings); }

float W() { return winSize.width; }
float H() { return winSize.height; }

engine::SpritePtr frame(const std::string& name)
{
    return engine::Sprite::createWithSpriteFrameName(resources(), name);
}

std::shared_ptr<engine::LabelBMFont> whiteLabel(const std::string& text, float scale)
{
    auto l = engine::LabelBMFont::create(resources(), text, "fonts/white.fnt", engine::TextAlign::Center);
    l->setScale(scale);
    return l;
}

// A child placed at a fraction of its parent's content size.
void putAt(engine::Node& parent, std::shared_ptr<engine::Node> child, float fx, float fy, int z = 0,
           int tag = -1)
{
    // Children are placed in the parent's unscaled space, so the fractions hold whatever scale the
    // parent has: 0.5, 0.5 is its middle.
    const engine::Size size = parent.contentSize();
    child->setPosition(fx * size.width, fy * size.height);
    parent.addChild(std::move(child), z, tag);
}

// The bounding box includes the node's own scale, which contentSize leaves out, so a scale must be
// set before measuring.
float scaledHeight(const engine::Node& node) { return node.boundingBox().size.height; }
float scaledWidth(const engine::Node& node) { return node.boundingBox().size.width; }

} // namespace

std::shared_ptr<StartDialog> StartDialog::open(SelectLevelScene& map, int level)
{
    auto dialog = std::make_shared<StartDialog>(map);
    map.setDialogState(SelectLevelScene::kStartDialogOpen);
    // Levels above 130 open as 130. Values below 1 pass through and select the challenge tab in
    // buildBackground.
    dialog->level_ = std::min(level, 130);
    GameSettings s = settings();
    // onClickStart takes the level from the settings, so the capped value has to be stored here.
    s.setCurrentLevel(dialog->level_);
    s.flush();
    dialog->build();
    map.addChild(dialog, kZ, kTag);
    dialog->setScale(0.0f);
    dialog->runAction(engine::ScaleTo::create(0.4f, 1.0f));
    map.setTouchEnabled(true);
    return dialog;
}

StartDialog::StartDialog(SelectLevelScene& map)
    : map_(map)
{}

engine::MenuItemSprite* StartDialog::itemButton(int item) const
{
    // Items count from 1 and the array from 0. A number outside 1 to 7 gives null, which callers
    // must test.
    return item >= 1 && item <= 7 ? items_[std::size_t(item - 1)].get() : nullptr;
}

Character* StartDialog::cat(int number) const
{
    // Takes the 1-based cat number, while the stored character id is 0-based, so callers add 1 to
    // an id. The result is also null for a cat whose figure could not be created.
    return number >= 1 && number <= 5 ? cats_[std::size_t(number - 1)].get() : nullptr;
}

void StartDialog::build()
{
    setFocusScope(true); // the keyboard stays in the dialog
    // The dialog grows from the middle of the screen.
    setContentSize(winSize);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(0, 0);
    // The order matters: buildButtons measures the background made here, and buildCats adds its
    // arrows to the menu that buildButtons makes.
    buildBackground();
    buildButtons();
    buildCats();
}

void StartDialog::buildBackground()
{
    background_ = CommonUtiles::newSprite("background/dlg_bg.png", W() / 2, H() / 2, this, 1, true, 1.0f);
    engine::Sprite& bg = *background_;
    dialog::decoratePanel(bg);

    auto tab = frame(level_ < 1 ? "tab_challenge.png" : "tab_level.png");
    // Called before the tab is placed, because the position below uses its scaled height.
    CommonUtiles::setAdjustScale(tab.get());
    // Adding half the tab's own height puts its lower edge 0.49 panel heights above the panel's
    // position. With z 0 it lies behind the panel, which has z 1.
    tab->setPosition(0.3f * W(), bg.positionY() + 0.49f * scaledHeight(bg) + 0.5f * scaledHeight(*tab));
    if (level_ >= 1) putAt(*tab, whiteLabel(std::to_string(level_), 0.7f), 0.7f, 0.75f);
    addChild(tab, 0);
}

void StartDialog::buildButtons()
{
    const float s = fScaleN * fScaleRetina;
    // Every button: its pressed image is the normal one, half see-through.
    auto button = [&](const std::string& name, engine::MenuItem::Callback cb, int tag) {
        auto pressed = frame(name);
        pressed->setOpacity(150);
        auto item = engine::MenuItemSprite::create(frame(name), pressed, frame(name), std::move(cb));
        item->setScale(s);
        item->setTag(tag);
        return item;
    };
    const float bgW = scaledWidth(*background_), bgH = scaledHeight(*background_);

    start_ = button(
        "btn_start.png", [this](engine::MenuItem&) { onClickStart(); }, kStartTag);
    putAt(*start_, frame("txt_btn_start.png"), 0.5f, 0.5f, 1);
    start_->setPosition(0.5f * W(), 0.5f * H() - 0.5f * bgH + 0.9f * scaledHeight(*start_));
    start_->setPreferredFocus(true);

    close_ = button(
        "btn_dlg_close.png", [this](engine::MenuItem&) { onClickStartClose(); }, kCloseTag);
    close_->setPosition(0.5f * W() + 0.5f * bgW - 0.5f * scaledWidth(*close_),
                        0.5f * H() + 0.5f * bgH - 0.3f * scaledHeight(*close_));

    menu_ = engine::Menu::create(start_, close_);
    menu_->setPosition(0, 0);

    const int completed = map_.completedLevels();
    // The item number doubles as the button's tag, which is how the one shared click handler tells
    // the items apart.
    for (int n = 1; n <= PreGameItems::kCount; ++n) {
        auto item = button(
            "btn_itembuy.png", [this](engine::MenuItem& sender) { onClickStartItem(sender); }, n);
        const float b = scaledWidth(*item);
        // Two centred rows: items 1 to 4 lie around 2.5, at -1.8, -0.6, 0.6 and 1.8 button widths
        // from the middle, and items 5 to 7 around 6, at -1.2, 0 and 1.2.
        if (n <= 4) {
            item->setPosition(0.5f * W() + 1.2f * b * (float(n) - 2.5f), 0.5f * H());
        } else {
            item->setPosition(0.5f * W() + 1.2f * b * (float(n) - 6.0f), 0.4f * H());
        }
        char name[32];
        // An item not yet open gets the mask picture and a disabled button, with no coin, price or
        // check child. onClickStartItem uses those children without a test, so the button must
        // stay disabled. Item 3 takes bubble_33_mask.png here and bubble_33.png when open.
        if (!PreGameItems::isOpen(n, completed)) {
            std::snprintf(name, sizeof name, "bubble_%d_mask.png", 30 + n);
            putAt(*item, frame(name), 0.5f, 0.5f, 1);
            item->setEnabled(false);
        } else {
            std::snprintf(name, sizeof name, "bubble_%d.png", 30 + n);
            putAt(*item, frame(name), 0.5f, 0.5f, 1);
            const engine::Size size = item->contentSize();
            auto coin = frame("coin.png");
            coin->setScale(0.7f);
            coin->setPosition(0.3f * size.width, 0.5f * scaledHeight(*coin));
            auto price = whiteLabel(std::to_string(PreGameItems::price(n)), 0.5f);
            price->setPosition(0.7f * size.width, coin->positionY() + 0.3f * scaledHeight(*coin));
            auto check = frame("icon_check.png");
            check->setScale(0.7f);
            check->setPosition(0.8f * size.width, 0.5f * scaledHeight(*check));
            check->setVisible(false);
            item->addChild(coin, 2, kItemCoinTag);
            item->addChild(price, 2, kItemPriceTag);
            item->addChild(check, 2, kItemCheckTag);
            // The user object is the chosen mark that clicks flip and writeState reads. It starts
            // as not chosen whenever the dialog is built.
            item->setUserObject(kNotChosen);
        }
        items_[std::size_t(n - 1)] = item;
        menu_->addItem(item);
    }
    addChild(menu_, kMenuZ);
}

void StartDialog::buildCats()
{
    const float fN = fScaleN * fScaleRetina;
    catArea_ =
        CommonUtiles::newSprite("background/bg_select_character.png", 0.5f * W(),
                                0.5f * H() + 0.25f * scaledHeight(*background_), this, kCatAreaZ, true, 1.0f);
    catArea_->setScaleY(0.8f * fN);

    auto mask = engine::Sprite::create(resources(), "background/play_mask.png");
    // Scaled before it is measured, so cw_ and ch_ are the carousel's size on screen. Cat spacing,
    // the touch area and the hit test are reckoned in these two values.
    mask->setScale(fN);
    const engine::Rect box = mask->boundingBox();
    cw_ = box.size.width;
    ch_ = box.size.height;
    carousel_ = AMMaskedSprite::initWithMaskSpite(resources(), mask);
    // Without a carousel the cats are still created and kept in cats_, so choosing one and
    // starting the game still work; they are just not drawn.
    if (carousel_) {
        carousel_->setContentSize({cw_, ch_});
        carousel_->setPosition(W() / 2, H() / 2);
        addChild(carousel_, kCarouselZ);
    }

    // A stored id outside 0 to 4 is pulled in, so one of the five places is in the middle of the
    // row.
    const int s = std::clamp(settings().characterId(), 0, 4);
    const int completed = map_.completedLevels();
    for (int i = 1; i <= 5; ++i) {
        auto figure = Character::createCharacter(i, true, Character::kModeFollowLock);
        if (!figure) continue;
        figure->setScale(0.65f * fN);
        // The chosen cat sits at 0.3 of the width and its neighbours 0.85 widths apart. With s at
        // 2, cat 3 is at 0.3, cat 2 at -0.55 and cat 4 at 1.15.
        figure->setPosition(0.3f * cw_ + float(i - 1 - s) * 0.85f * cw_, 0.6f * ch_);
        // Must come before addCatLabels, which picks the unlock text or the buy button by whether
        // the cat is unlocked.
        if (i >= 2 && !figure->isUnlocked() && completed >= characterUnlockLevel(i))
            figure->unlockCharacter();
        addCatLabels(*figure);
        cats_[std::size_t(i - 1)] = figure;
        if (carousel_) carousel_->addChild(figure, 0, i);
    }

    // Arrows on both sides of the cat area, blinking.
    auto arrow = [&](bool right) {
        auto make = [&] {
            auto sprite = frame("btn_dlg_lr.png");
            sprite->setFlipX(right);
            return sprite;
        };
        auto pressed = make();
        pressed->setOpacity(150);
        // The callback runs long after this lambda has returned, so it holds its own copy of
        // right.
        auto item = engine::MenuItemSprite::create(make(), pressed, make(), [this, right](engine::MenuItem&) {
            if (right) {
                startRightClick();
            } else {
                startLeftClick();
            }
        });
        item->setScale(fN);
        item->setTag(right ? kRightTag : kLeftTag);
        const float half = 0.5f * scaledWidth(*catArea_);
        item->setPosition(catArea_->position() + engine::Vec2{right ? half : -half, 0});
        item->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeTo::create(1.0f, 100), engine::FadeTo::create(0.5f, 255))));
        menu_->addItem(item);
        return item;
    };
    left_ = arrow(false);
    right_ = arrow(true);
    // The row has no cat before id 0 or after id 4, so the arrow pointing past the end is hidden.
    left_->setVisible(s != 0);
    right_->setVisible(s != 4);
}

void StartDialog::addCatLabels(Character& figure)
{
    // Three outcomes: a locked cat shows the level that unlocks it, cat 1 or a cat at level 3
    // shows its titles alone, and the others also get a button with the next price.
    const int i = figure.number();
    char name[32];
    std::snprintf(name, sizeof name, "title%d.png", i);
    auto title = frame(name);
    title->setPosition(270, 190);
    figure.addChild(title, 5);
    if (i >= 2 && !figure.isUnlocked()) {
        auto text = frame("unlock_text.png");
        text->setPosition(270, 130);
        putAt(*text, whiteLabel(std::to_string(characterUnlockLevel(i)), 0.8f), 0.325f, 0.85f);
        figure.addChild(text, 5);
        return;
    }
    std::snprintf(name, sizeof name, "bottom_title%d.png", i);
    auto bottom = frame(name);
    bottom->setPosition(270, 130);
    figure.addChild(bottom, 5);
    if (i == 1 || figure.level() >= 3) return;
    auto buy = frame("btn_buy1.png");
    buy->setPosition(270, 50);
    auto coin = frame("coin.png");
    putAt(*buy, coin, 0.15f, 0.5f, 0, 11);
    putAt(*buy, whiteLabel(std::to_string(figure.nextPrice()), 0.8f), 0.43f, 0.7f, 0, 12);
    putAt(*buy, frame(figure.level() == 0 ? "txt_btn_buy.png" : "txt_btn_levelup.png"), 0.77f, 0.5f, 0, 13);
    // buyButtonUnder and carouselTouchEnded find the button by this tag. A cat without it cannot
    // be hit as a purchase.
    figure.addChild(buy, 5, kBuyButtonTag);
}

void StartDialog::onClickStartItem(engine::MenuItem& sender)
{
    const int n = sender.tag();
    auto* item = itemButton(n);
    if (!item) return;
    GameSettings s = settings();
    // Coin and price give way to the check mark and back, and the user object changes with them so
    // that the next click takes the other branch.
    auto show = [&](bool chosen) {
        item->getChildByTag(kItemCoinTag)->setVisible(!chosen);
        item->getChildByTag(kItemPriceTag)->setVisible(!chosen);
        item->getChildByTag(kItemCheckTag)->setVisible(chosen);
        item->setUserObject(chosen ? kChosen : kNotChosen);
    };
    if (item->userObject() == kNotChosen) {
        // choose is handed this item's own slot in missionBefore_, and giveBack gets the slot's
        // value when the item is unticked, so each item undoes its own choice.
        if (PreGameItems::choose(s, n, &missionBefore_[std::size_t(n - 1)]) ==
            PreGameItems::Choice::TooFewCoins) {
            // Too few coins: the dialog goes and the shop's free coins open instead.
            SelectLevelScene& map = map_;
            // Removal can destroy the dialog, so the map is held in a local reference and no
            // member is touched after this.
            removeFromParent();
            map.onStartDialogRemovedForShop();
            return;
        }
        show(true);
    } else {
        PreGameItems::giveBack(s, n, missionBefore_[std::size_t(n - 1)]);
        show(false);
    }
    // Serves both branches, so a payment and a return are both flushed before the coin label is
    // refreshed.
    s.flush();
    if (auto* label = map_.coinLabel()) label->setString(std::to_string(s.coin()));
}

void StartDialog::moveCats(float dx, float seconds)
{
    // All cats shift by the same distance, which keeps their spacing. A time of zero moves them at
    // once, as a drag needs; otherwise they slide.
    for (const auto& figure : cats_) {
        if (!figure) continue;
        if (seconds <= 0) {
            figure->setPositionX(figure->positionX() + dx);
        } else {
            figure->runAction(engine::MoveBy::create(seconds, {dx, 0}));
        }
    }
}

void StartDialog::showArrowsFor(int characterId)
{
    left_->setVisible(characterId != 0);
    right_->setVisible(characterId != 4);
}

void StartDialog::startLeftClick()
{
    GameSettings s = settings();
    const int id = s.characterId();
    if (id <= 0) return;
    // Going one cat back moves the row right by exactly one spacing.
    moveCats(0.85f * cw_, 0.5f);
    // Stored at once, not when the slide ends, so pressing Start during the slide already takes
    // the new cat.
    s.setCharacterId(id - 1);
    s.flush();
    // From id 4 to 3 the hidden right arrow comes back. From id 1 to 0 the left one goes, and the
    // right one is showing already.
    if (id - 1 == 0) {
        left_->setVisible(false);
    } else {
        right_->setVisible(true);
    }
}

void StartDialog::startRightClick()
{
    GameSettings s = settings();
    const int id = s.characterId();
    if (id >= 4) return;
    // The mirror of startLeftClick: the row moves left by one spacing, and the right arrow goes
    // when id 4 is reached.
    moveCats(-0.85f * cw_, 0.5f);
    s.setCharacterId(id + 1);
    s.flush();
    if (id + 1 == 4) {
        right_->setVisible(false);
    } else {
        left_->setVisible(true);
    }
}

bool StartDialog::inCarouselArea(engine::Vec2 p) const
{
    // The touch area is 0.84 carousel widths wide and lies in the upper half of the carousel, from
    // the screen's middle up to 0.45 of its height.
    return p.x >= W() / 2 - 0.42f * cw_ && p.x <= W() / 2 + 0.42f * cw_ && p.y >= H() / 2 &&
           p.y <= H() / 2 + 0.45f * ch_;
}

// Gives the number of the cat whose buy button lies under the point, or 0 for none. The search
// starts at 2 because cat 1 gets no buy button.
int StartDialog::buyButtonUnder(engine::Vec2 scenePoint) const
{
    // Carousel coordinates: the carousel's texture is centred on the middle of the screen.
    const engine::Vec2 p = scenePoint - engine::Vec2{W() / 2, H() / 2} + engine::Vec2{cw_ / 2, ch_ / 2};
    for (int i = 2; i <= 5; ++i) {
        Character* figure = cat(i);
        if (!figure) continue;
        engine::Node* buy = figure->getChildByTag(kBuyButtonTag);
        if (!buy) continue;
        // Hit-test the button where it is drawn: through the cat's and its own transform.
        const engine::Vec2 inCat = figure->parentToNodeTransform().apply(p);
        const engine::Vec2 inButton = buy->parentToNodeTransform().apply(inCat);
        const engine::Size size = buy->contentSize();
        if (inButton.x >= 0 && inButton.y >= 0 && inButton.x <= size.width && inButton.y <= size.height)
            return i;
    }
    return 0;
}

void StartDialog::carouselTouchBegan(engine::Touch& touch)
{
    // Set before the area test, as the later move and end events measure from these points.
    touchStart_ = previous_ = touch.location();
    if (!inCarouselArea(touchStart_)) return;
    // The hit is a 1-based cat number and selectedIndex_ is 0-based, with a negative value for no
    // press.
    if (const int hit = buyButtonUnder(touchStart_)) selectedIndex_ = hit - 1;
}

void StartDialog::carouselTouchMoved(engine::Touch& touch)
{
    current_ = touch.location();
    Character* first = cat(1);
    Character* last = cat(5);
    // Whole units are compared, so a small fraction past the slot does not block the drag: cat 1
    // at 120.9 still passes for a slot at 120.4.
    const int slot = int(slotX());
    // Past either end the drag stops, and measures again from where it stopped.
    if ((first && int(first->positionX()) > slot) || (last && int(last->positionX()) < slot)) return;
    if (inCarouselArea(current_)) moveCats(current_.x - previous_.x, 0);
    // Updated outside the area too, so a finger that leaves and comes back does not make the cats
    // jump by the distance in between.
    previous_ = current_;
}

void StartDialog::carouselTouchEnded(engine::Touch& touch)
{
    current_ = touch.location();
    // The straight distance from start to end counts. Up to and including 2 units it is still a
    // press, which allows for a slightly unsteady finger.
    if ((current_ - touchStart_).length() > 2.0f) selectedIndex_ = -1; // a drag is no press
    if (selectedIndex_ >= 0) {
        Character* figure = cat(selectedIndex_ + 1);
        if (engine::Node* buy = figure ? figure->getChildByTag(kBuyButtonTag) : nullptr) {
            buy->runAction(
                engine::Sequence::create(engine::EaseSineInOut::create(engine::ScaleTo::create(0.2f, 1.2f)),
                                         engine::EaseSineInOut::create(engine::ScaleTo::create(0.1f, 1.0f))));
        }
        // The figure is handed to the map for the purchase; the dialog takes no coins for it here.
        if (figure) map_.getOrRaiseCharacter(*figure);
        selectedIndex_ = -1;
        return;
    }
    // Snap to the cat nearest the slot (the first on a tie).
    int nearest = 0;
    float best = 0;
    for (int i = 1; i <= 5; ++i) {
        Character* figure = cat(i);
        if (!figure) continue;
        const float d = std::fabs(figure->positionX() - slotX());
        if (nearest == 0 || d < best) {
            nearest = i;
            best = d;
        }
    }
    if (nearest == 0) return;
    GameSettings s = settings();
    s.setCharacterId(nearest - 1);
    s.flush();
    // The whole row moves by what the nearest cat still lacks to the slot, so that cat ends
    // exactly on it.
    moveCats(slotX() - cat(nearest)->positionX(), 0.2f);
    // A drag can pass several cats, so both arrows are set afresh, unlike a click, which moves by
    // one.
    showArrowsFor(nearest - 1);
}

void StartDialog::onClickStart()
{
    CommonUtiles::playBtnClkSound(5);
    GameSettings s = settings();
    Character* figure = cat(std::clamp(s.characterId(), 0, 4) + 1);
    map_.setCurrentLevel(s.currentLevel());
    // With a locked cat, or one that could not be created, the click has no effect beyond the
    // sound and the map's level.
    if (!figure || !figure->isUnlocked()) return;
    // Level 0 means unlocked but not yet bought, so the map shows the purchase and the dialog
    // stays open.
    if (figure->level() < 1) {
        map_.showPurchaseCharacter();
        return;
    }
    const int level = map_.currentLevel();
    // Level 0 is the challenge: its use and time are stored and flushed before the game starts,
    // and the badge leaves the map's button. Without a clock the stored time is 0.
    if (level == 0) {
        s.setUnlimitCount(1);
        engine::Clock* clock = gameContext().clock;
        s.setUnlimitTime(clock ? int(clock->secondsSinceEpoch()) : 0);
        s.flush();
        if (auto* challenge = map_.challengeButton())
            challenge->removeChildByTag(SelectLevelScene::kBadgeTag);
    }
    // Disabled first, so a second tap cannot start the game again.
    start_->setEnabled(false);
    map_.startGame(level);
}

void StartDialog::onClickStartClose()
{
    // The dialog stays in the scene for the 0.2 seconds it shrinks, so this keeps a second tap
    // from telling the map twice.
    if (closing_) return;
    closing_ = true;
    CommonUtiles::playBtnClkSound(5);
    map_.onStartDialogClosed();
    // The map has been told already; removal waits until the shrinking ends.
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.0f),
                                       engine::CallFunc::create([this] { onClickStartCloseAction(); })));
}

void StartDialog::onClickStartCloseAction() { removeFromParent(); }

void StartDialog::writeState(nlohmann::json& out) const
{
    GameSettings s = settings();
    out["level"] = level_;
    out["character_id"] = s.characterId();
    nlohmann::json chosen = nlohmann::json::array();
    nlohmann::json open = nlohmann::json::array();
    for (int n = 1; n <= PreGameItems::kCount; ++n) {
        auto* item = itemButton(n);
        if (item && item->isEnabled()) open.push_back(n);
        // A locked item has no chosen mark set, so the enabled test comes before the user object
        // is compared.
        if (item && item->isEnabled() && item->userObject() == kChosen) chosen.push_back(n);
    }
    out["items_open"] = open;
    out["items_chosen"] = chosen;
    out["left_arrow"] = left_ && left_->isVisible();
    out["right_arrow"] = right_ && right_->isVisible();
    nlohmann::json cats = nlohmann::json::array();
    for (const auto& figure : cats_) {
        // A cat that could not be created is left out, so entries carry their number and must not
        // be matched by position.
        if (!figure) continue;
        cats.push_back({{"number", figure->number()},
                        {"x", figure->positionX()},
                        {"unlocked", figure->isUnlocked()},
                        {"level", figure->level()}});
    }
    out["cats"] = cats;
    out["start_enabled"] = start_ && start_->isEnabled();
    // Where a script taps: the centres of Start, Close, the arrows shown and the open items.
    if (start_) out["start_button"] = centreOnScreen(*start_);
    if (close_) out["close_button"] = centreOnScreen(*close_);
    if (left_ && left_->isVisible()) out["left_button"] = centreOnScreen(*left_);
    if (right_ && right_->isVisible()) out["right_button"] = centreOnScreen(*right_);
    nlohmann::json items = nlohmann::json::object();
    for (int n = 1; n <= PreGameItems::kCount; ++n)
        if (auto* item = itemButton(n); item && item->isEnabled())
            items[std::to_string(n)] = centreOnScreen(*item);
    // Keyed by item number as text, so locked items are simply absent.
    out["item_buttons"] = items;
}

} // namespace game
