/*
 * Builds the bars, labels and buttons around the board, then updates them as play goes on. The two
 * build methods create the pieces and keep pointers to them, and the setters change only those
 * kept pieces. buildTop must run before the coin, cat, shot and star setters, which use their
 * pieces unchecked; the power, pause and item setters do nothing while their piece is missing.
 * Positions scale with fScaleX, so the layout follows the screen width, while the top pieces hang
 * from the screen height.
 */
#include "game/play/PlayHud.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/app/CommonUtiles.h"
#include "game/app/Globals.h"

namespace game {

namespace {

std::string number(int v) { return std::to_string(v); }

// The common scale of labels, buttons and progress timers, which are scaled here by hand.
float widthFactor() { return fScaleX * fScaleRetina; }

// A menu of its own at (0, 0) holding one button, on the layer at z. While playing, the
// keys aim and fire, so these buttons stay out of the keyboard focus (Escape pauses).
void addInMenu(engine::Node& layer, const std::shared_ptr<engine::MenuItemSprite>& item, int z)
{
    // The menu stays at the origin so that the button's own position counts in layer coordinates.
    auto menu = engine::Menu::create(item);
    menu->setKeyboardFocusable(false);
    menu->setPosition(0.0f, 0.0f);
    layer.addChild(menu, z);
}

} // namespace

std::shared_ptr<engine::LabelBMFont> PlayHud::label(const std::string& font, float x, float y,
                                                    float widthScale, int z)
{
    // The label starts empty; the caller fills it through one of the setters, and the total of
    // cats stays blank until setCatTotal is called.
    auto l = engine::LabelBMFont::create(resources_, "", font);
    l->setPosition(x, y);
    l->setScale(widthFactor() * widthScale);
    layer_.addChild(l, z);
    return l;
}

void PlayHud::buildTop(int coins, int shots, engine::Vec2 nextBallPoint, const ButtonMaker& makeButton)
{
    const float W = winSize.width;
    const float H = winSize.height;
    const float fx = fScaleX;

    topBar_ =
        CommonUtiles::newSpriteFrame("top_info_pad.png", 0.5f * W, H + 3.0f * fx, &topBatch_, 0, true, 1.0f);
    // Anchored by its top edge, the bar hangs from 3 scaled units above the screen. The centre
    // computed below subtracts half the scaled height from that edge, so both this anchor and the
    // final scale have to be in place first.
    topBar_->setAnchorPoint({0.5f, 1.0f});
    topBar_->setScale(topBar_->scaleX() * 1.02f, topBar_->scaleY() * 0.85f);
    // The centre of the top bar's box, which the pieces line up on.
    const float centreY = topBar_->positionY() - topBar_->contentSize().height * topBar_->scaleY() / 2.0f;

    coinIcon_ = CommonUtiles::newSpriteFrame("coin.png", 20.0f * fx, centreY, &topBatch_, 0, true, 0.8f);
    coinLabel_ = label("fonts/gold.fnt", 75.0f * fx, H - 14.0f * fx, 0.6f, 6);
    setCoins(coins);
    auto catPad =
        CommonUtiles::newSpriteFrame("top_cat_pad.png", 190.0f * fx, centreY, &topBatch_, 0, true, 0.8f);
    catPad->setScaleX(catPad->scaleX() * 0.75f);
    catIcon_ = CommonUtiles::newSpriteFrame("icon_cat.png", 140.0f * fx, centreY - 2.0f * fx, &topBatch_, 1,
                                            true, 0.9f);
    slash_ = CommonUtiles::newSpriteFrame("slash.png", 200.0f * fx, centreY, &topBatch_, 1, true, 0.8f);
    rescuedLabel_ = label("fonts/white.fnt", 180.0f * fx, H - 14.0f * fx, 0.6f, 6);
    setCatsRescued(0);
    catTotalLabel_ = label("fonts/white.fnt", 220.0f * fx, H - 14.0f * fx, 0.6f, 6);

    shotsPad_ = CommonUtiles::newSpriteWidth("common/ballcount_pad.png", nextBallPoint.x,
                                             nextBallPoint.y - 40.0f * fx, &layer_, 6, true, 1.0f);
    shotsLabel_ = label("fonts/time_font.fnt", nextBallPoint.x, nextBallPoint.y - 34.0f * fx, 0.65f, 6);
    setShots(shots);

    auto pad =
        CommonUtiles::newSpriteFrame("top_progress_pad.png", 320.0f * fx, centreY, &topBatch_, 1, true, 0.9f);
    // The left edge of the pad, taken as its position less half its scaled width, which holds for
    // a pad anchored at its centre. The bar is anchored by its left edge and starts exactly there.
    const float padLeft = pad->positionX() - pad->contentSize().width * pad->scaleX() / 2.0f;
    auto barSprite = engine::Sprite::createWithSpriteFrameName(resources_, "top_progress_timer.png");
    scoreBar_ = engine::ProgressTimer::create(barSprite);
    scoreBar_->setType(engine::ProgressTimer::Type::Bar);
    // A midpoint at the left with change along x alone makes the bar fill from left to right at
    // full height.
    scoreBar_->setMidpoint({0.0f, 0.5f});
    scoreBar_->setBarChangeRate({1.0f, 0.0f});
    scoreBar_->setAnchorPoint({0.0f, 0.5f});
    scoreBar_->setPosition(padLeft, pad->positionY());
    scoreBar_->setScale(widthFactor() * 0.9f);
    scoreBar_->setPercentage(0.0f);
    layer_.addChild(scoreBar_, 6);

    // The empty stars go in before the bright ones because both share z 6, where the later child
    // is drawn on top. They stand at 320, 360 and 400 scaled units and grow from 0.22 to 0.27 and
    // 0.32.
    for (int i = 0; i < 3; ++i) {
        const float x = (320.0f + 40.0f * i) * fx;
        CommonUtiles::newSpriteFrame("star_bg.png", x, pad->positionY(), &layer_, 6, true, 0.22f + 0.05f * i);
    }
    for (int i = 0; i < 3; ++i) {
        const float x = (320.0f + 40.0f * i) * fx;
        stars_[i] = CommonUtiles::newSpriteFrame("star.png", x, pad->positionY(), &layer_, 6, true,
                                                 0.22f + 0.05f * i);
        stars_[i]->setVisible(false);
    }

    pause_ = makeButton("btn_game_pause.png", "btn_game_pause.png", "btn_game_pause.png", W, H, widthFactor(),
                        kPauseTag);
    // Anchored by its top right corner, the button sits flush in the corner of the screen at (W,
    // H).
    pause_->setAnchorPoint({1.0f, 1.0f});
    // Presses are ignored until setPauseEnabled(true) is called.
    pause_->setEnabled(false);
    addInMenu(layer_, pause_, 6);
}

void PlayHud::buildBottom(const std::array<ItemState, kItemCount>& items, int catItem,
                          const ButtonMaker& makeButton)
{
    const float W = winSize.width;
    const float fx = fScaleX;

    auto bottom =
        CommonUtiles::newSpriteFrame("level_select_top.png", 0.5f * W, 0.0f, &layer_, 7, true, 1.0f);
    // The bar stands on the bottom edge of the screen; bottomBarTop relies on this anchor. Its
    // picture is the level selection's top bar turned upside down.
    bottom->setAnchorPoint({0.5f, 0.0f});
    bottom->setScaleY(bottom->scaleY() * 0.8f);
    bottom->setFlipY(true);
    bottomBar_ = bottom;

    for (int k = 1; k <= kItemCount; ++k) {
        // Items are numbered from 1 but stored from 0: button 1 stands at 36 scaled units and
        // button 7 at 36 + 68 * 6 = 444.
        const float x = (36.0f + 68.0f * (k - 1)) * fx;
        const float y = 34.0f * fx;
        const char* pad = k == catItem ? "item_pad_select.png" : "item_pad.png";
        auto button = makeButton(pad, pad, pad, x, y, widthFactor(), k);
        button->setOpacity(220);
        items_[k - 1] = button;
        addInMenu(layer_, button, 9);

        char icon[32];
        // Item 1 uses bubble_31.png and item 7 bubble_37.png.
        std::snprintf(icon, sizeof icon, "bubble_%d.png", 30 + k);
        icons_[k - 1] = CommonUtiles::newSpriteFrame(icon, x, y, &layer_, 10, true, 1.0f);
        const ItemState& item = items[k - 1];
        // The lock shows only for an item that is both locked and out of stock. A locked item with
        // a count of 2 stays usable and shows its count.
        const bool hidden = !item.unlocked && item.count == 0;
        locks_[k - 1] = CommonUtiles::newSpriteFrame("lock.png", x, y, &layer_, 12, true, 1.0f);
        locks_[k - 1]->setVisible(hidden);
        // The upper edge of the button, from its centre and scaled height; the count sits just
        // above it.
        const float top = y + button->contentSize().height * button->scaleY() / 2.0f;
        counts_[k - 1] = label("fonts/white.fnt", x, top + 4.0f * fx, 0.6f, 12);
        setItemCount(k, item.count, !hidden);
        button->setEnabled(!hidden);
    }

    guideMark_ =
        CommonUtiles::newSpriteFrame("icon_check.png", 36.0f * fx, 12.0f * fx, &layer_, 12, true, 0.5f);
    guideMark_->setVisible(false);

    // catItem is an index here and must be 1 to 7. The loop above has to run first, since the ring
    // and the glow take their position from the finished button.
    const engine::Vec2 at = items_[catItem - 1] ? items_[catItem - 1]->position() : engine::Vec2{};
    powerRing_ =
        engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName(resources_, "effect_7.png"));
    powerRing_->setType(engine::ProgressTimer::Type::Radial);
    powerRing_->setPosition(at);
    powerRing_->setScale(widthFactor());
    powerRing_->setPercentage(0.0f);
    // At z 11 the ring lies over the icon at 10 and under the lock, count and glow at 12.
    layer_.addChild(powerRing_, 11);

    powerGlow_ = CommonUtiles::newSpriteFrame("effect_3.png", at.x, at.y, &layer_, 12, true, 1.0f);
    // The glow fades between opacity 50 and 180 once a second while turning fully every six
    // seconds. Both loops start once here, and showPowerGlow only switches visibility.
    powerGlow_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.5f, 50), engine::FadeTo::create(0.5f, 180))));
    powerGlow_->runAction(engine::RepeatForever::create(engine::RotateBy::create(6.0f, 360.0f)));
    powerGlow_->setVisible(false);
}

void PlayHud::setCoins(int coins) { coinLabel_->setString(number(coins)); }
void PlayHud::setCatsRescued(int n) { rescuedLabel_->setString(number(n)); }
void PlayHud::setCatTotal(int n) { catTotalLabel_->setString(number(n)); }
void PlayHud::setShots(int n) { shotsLabel_->setString(number(n)); }

// Reports a star only on the call that first shows it, so a caller can react once. With a target
// of 1000, a jump from 900 to 1600 shows stars 1 and 2 and returns 2; a second call with 1600
// returns 0. Stars are not hidden again here, even if the score drops.
int PlayHud::setStarValue(int target, int score)
{
    const double t = target;
    const double s = score;
    int shown = 0;
    if (s >= t && s < 1.5 * t && !stars_[0]->isVisible()) {
        stars_[0]->setVisible(true);
        shown = 1;
    } else if (s >= 1.5 * t && s < 2.0 * t && !stars_[1]->isVisible()) {
        stars_[0]->setVisible(true);
        stars_[1]->setVisible(true);
        shown = 2;
    } else if (s >= 2.0 * t && !stars_[2]->isVisible()) {
        for (auto& star : stars_) star->setVisible(true);
        shown = 3;
    }
    float percent = 100.0f;
    // With a target of 1000, a score of 1500 gives 75 %, and beyond 2000 the bar stays at 100 %.
    // The test for a positive target avoids dividing by zero.
    if (s <= 2.0 * t) percent = target > 0 ? static_cast<float>(s * 50.0 / t) : 0.0f;
    scoreBar_->setPercentage(percent);
    return shown;
}

void PlayHud::setPowerPercent(float percent)
{
    if (powerRing_) powerRing_->setPercentage(percent);
}
void PlayHud::showPowerGlow(bool on)
{
    if (powerGlow_) powerGlow_->setVisible(on);
}
bool PlayHud::powerGlowVisible() const { return powerGlow_ && powerGlow_->isVisible(); }

void PlayHud::setPauseEnabled(bool on)
{
    if (pause_) pause_->setEnabled(on);
}

engine::MenuItemSprite* PlayHud::itemButton(int item) const
{
    // Numbers outside 1 to 7 give nullptr, which lets the item setters below ignore them; a button
    // not yet built gives nullptr too.
    return item >= 1 && item <= kItemCount ? items_[item - 1].get() : nullptr;
}
engine::Node* PlayHud::itemLock(int item) const
{
    return item >= 1 && item <= kItemCount ? locks_[item - 1].get() : nullptr;
}
engine::LabelBMFont* PlayHud::itemCountLabel(int item) const
{
    return item >= 1 && item <= kItemCount ? counts_[item - 1].get() : nullptr;
}
engine::Node* PlayHud::star(int i) const { return i >= 1 && i <= 3 ? stars_[i - 1].get() : nullptr; }

void PlayHud::setItemEnabled(int item, bool on)
{
    if (auto* button = itemButton(item)) button->setEnabled(on);
}
bool PlayHud::itemEnabled(int item) const
{
    auto* button = itemButton(item);
    // False for an unknown or unbuilt item as well as for a disabled one.
    return button && button->isEnabled();
}

void PlayHud::setItemCount(int item, int count, bool shown)
{
    if (auto* l = itemCountLabel(item)) {
        l->setString(number(count));
        l->setVisible(shown);
    }
}

engine::Node* PlayHud::itemIcon(int item) const
{
    return item >= 1 && item <= kItemCount ? icons_[item - 1].get() : nullptr;
}

void PlayHud::setItemIconSelected(int item, bool selected)
{
    // The scale is set from the width factor and not multiplied onto the current one, so selecting
    // an icon twice does not enlarge it twice.
    if (engine::Node* icon = itemIcon(item)) icon->setScale(widthFactor() * (selected ? 1.2f : 1.0f));
}

float PlayHud::bottomBarTop() const
{
    if (!bottomBar_) return 0.0f;
    // The bar is anchored at its bottom, so its position plus its scaled height is its top edge.
    // Before buildBottom the result is 0, the bottom of the screen.
    return bottomBar_->positionY() + bottomBar_->contentSize().height * bottomBar_->scaleY();
}

} // namespace game
