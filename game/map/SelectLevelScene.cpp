/*
 * Builds the level map screen and routes control between the map, its dialogs and the next scene.
 * init lays out the scrolled pages, the fixed bars and the level buttons from the stored progress,
 * then chooses what opens first; from there timers, button tags and dialog callbacks drive it.
 * dialogState_ tells which dialog owns the touches, lockMap holds the map still beneath it, and
 * the closing callbacks undo both. Coins, spins and missions live in the settings, and the labels
 * are redrawn from there. leaving_ makes the first way out the final one.
 */
#include "game/map/SelectLevelScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/store/NotificationCenter.h"
#include "game/app/AdsManager.h"
#include "game/app/ButtonsOnScreen.h"
#include "game/app/CoinReward.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/app/SceneSeed.h"
#include "game/app/SceneSwitch.h"
#include "game/app/Screens.h"
#include "game/app/SettingsRules.h"
#include "game/characters/Character.h"
#include "game/data/LevelTables.h"
#include "game/map/ChallengeOffer.h"
#include "game/map/DailyMissionDialog.h"
#include "game/map/DailyMissions.h"
#include "game/map/DialogParts.h"
#include "game/map/PurchaseCatNotice.h"
#include "game/map/ScrollLayer.h"
#include "game/map/ShopDialog.h"
#include "game/map/ShopRules.h"
#include "game/map/SpinMachine.h"
#include "game/map/SpinRules.h"
#include "game/map/StartDialog.h"

namespace game {

namespace {

// The level menu, stars, masks, coming-soon picture and avatar are children of the scroll layer
// and are ordered among themselves; kButtonMenuZ counts among the scene's own children, so the two
// groups of numbers are not comparable.
constexpr int kLevelMenuZ = 1;
constexpr int kStarZ = 2;
constexpr int kMaskZ = 2;
constexpr int kComingSoonZ = 10;
constexpr int kAvatarZ = 12;
constexpr int kButtonMenuZ = 100;
constexpr int kPages = 9;
constexpr const char* kLevelNextTimer = "SelectLevelScene::levelNextTimer";
constexpr const char* kDailyMissionTimer = "SelectLevelScene::dailyMissionTimer";
constexpr const char* kAnimSchedule = "SelectLevelScene::animSchedule";

// The atlases the back key drops before the start menu loads them again.
constexpr const char* kMapAtlases[] = {
    "common/animation1.plist", "common/bubble.plist",  "common/button.plist", "common/character.plist",
    "common/common1.plist",    "common/common2.plist", "common/top.plist",
};

engine::Resources& resources() { return *gameContext().resources; }

// Dereferences the store, so it needs gameContext().settings to be set; grantPendingSpinPrize,
// which onExit calls, checks that first.
GameSettings settings() { return GameSettings(*gameContext().settings); }

float W() { return winSize.width; }
float H() { return winSize.height; }

// The map's height: nine pages, the sixth overlapping the fifth.
float mapHeight() { return kPages * H() - 109 * fScaleY; }

// Every eighth level: indices 7, 15 and 23, which are levels 8, 16 and 24.
bool isBossStyle(int index) { return (index & 7) == 7; }

std::shared_ptr<engine::LabelBMFont> label(const std::string& text, const char* font)
{
    return engine::LabelBMFont::create(resources(), text, font, engine::TextAlign::Center);
}

// A repeated "scale up, back down" idle animation around the button's own scale.
std::shared_ptr<engine::Action> idlePulse(float s, float waitBefore, float up, float down, float waitAfter)
{
    std::vector<engine::ActionIntervalPtr> steps;
    // A zero wait is left out of the sequence. The pulse ends at s, where the next round begins,
    // so it repeats without a jump; the shop button, with 2.0, 0.3 and 0.3, beats once in 2.6 s.
    if (waitBefore > 0) steps.push_back(engine::DelayTime::create(waitBefore));
    steps.push_back(engine::ScaleTo::create(up, 1.1f * s));
    steps.push_back(engine::ScaleTo::create(down, s));
    if (waitAfter > 0) steps.push_back(engine::DelayTime::create(waitAfter));
    return engine::RepeatForever::create(engine::Sequence::create(std::move(steps)));
}

} // namespace

SelectLevelScene::SelectLevelScene() = default;

SelectLevelScene::~SelectLevelScene()
{
    // The observer's callback captures this, so it must be gone before the scene is. onExit and
    // both ways of leaving remove it earlier; this covers a scene destroyed without them.
    if (auto* notifications = gameContext().notifications) notifications->removeAllObservers(this);
}

engine::Vec2 SelectLevelScene::levelPosition(int index)
{
    index = std::clamp(index, 0, kLevelCount - 1);
    // The table holds fractions of a screen, while the scroll layer starts at the middle of the
    // screen: 0.5 becomes 0, and a y of 2.0 becomes 1.5 screen heights above the layer's origin.
    return {(g_faLevelPos[index][0] - 0.5f) * W(), (g_faLevelPos[index][1] - 0.5f) * H()};
}

engine::MenuItemSprite* SelectLevelScene::levelButton(int index) const
{
    return index >= 0 && index < kLevelCount ? levelButtons_[std::size_t(index)].get() : nullptr;
}

bool SelectLevelScene::init()
{
    engine::log("SelectLevelScene::init() start");
    AdsManager::hideAddMob();
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    // Its own touches (off until a dialog with a list wants them) do not swallow, like the
    // scroll layer's.
    setTouchPriority(0);
    setSwallowsTouches(false);
    freeCoinPage_ = false;

    GameSettings s = settings();
    completedLevels_ = s.completeLevel();
    currentLevel_ = s.currentLevel();
    dialogState_ = kNoDialog;
    selectedIndex_ = -1;
    if (engine::Clock* clock = gameContext().clock) random_.seed(sceneSeed(*clock));

    scroll_ = ScrollLayer::create();
    scroll_->setInitPosition({W() / 2, H() / 2});
    scroll_->setViewHeight(mapHeight());
    scroll_->setContentHeight(800 * fScaleN);
    addChild(scroll_, 0);

    // The order counts: the badges hang on the buttons and show counts the daily reset may have
    // changed, and boundScrolledPictures has to come last because it walks the children the
    // earlier steps put on the scroll layer.
    buildPages();
    buildTopBar();
    buildButtons();
    runDailyReset();
    buildBadges();
    onDrawLevels();
    boundScrolledPictures();

    // Opening move: the shop after a lost level's offer, else the day's free spin, else
    // wait for the next-level walk.
    if (s.gameoverShopShow()) {
        showShopDlgPackage1();
        // Cleared and flushed at once, so the offer opens the shop on one visit to the map and not
        // on the next.
        s.setGameoverShopShow(false);
        s.flush();
    } else if (s.spinCount() < 1 || dialogState_ != kNoDialog || !onClickSpin()) {
        // onClickSpin runs only if a spin is left and no dialog is open, since || stops at the
        // first true test. When it opens the wheel no polling starts here; onSpinMachineClosed
        // starts it if asked.
        schedule([this](float dt) { levelNextTimer(dt); }, kLevelNextTimer, 0.5f);
    }

    schedule([this](float dt) { dailyMissionTimer(dt); }, kDailyMissionTimer);
    AdsManager::showFullAddMob();
    if (auto* notifications = gameContext().notifications)
        notifications->addObserver(this, kNotifyObserve, [this](void*) { addCoinsToLabel(); });
    engine::log("SelectLevelScene::init() end");
    return true;
}

void SelectLevelScene::onExit()
{
    // A prize already won is never lost with the map.
    grantPendingSpinPrize();
    if (auto* notifications = gameContext().notifications) notifications->removeAllObservers(this);
    engine::Layer::onExit();
}

void SelectLevelScene::buildPages()
{
    static const char* kPageFiles[kPages] = {
        "background/Map_0.png", "background/Map_1.png", "background/Map_2.png",
        "background/Map_3.png", "background/Map_4.png", "background/Map_0.png",
        "background/Map_1.png", "background/Map_2.png", "background/Map_3.png",
    };
    // top is the lower edge of the next page. The first page is centred on the layer's origin and
    // so ends at half a screen; the other eight stack up from there, and top finishes at 8.5
    // screens less the overlap, the upper end of the map.
    float top = H() / 2;
    for (int page = 0; page < kPages; ++page) {
        if (page == 0) {
            CommonUtiles::newBgSprite(kPageFiles[page], 0, 0, scroll_.get(), 0);
            continue;
        }
        // The sixth page overlaps the fifth so the path meets across the seam.
        if (page == 5) top -= 109 * fScaleY;
        auto sprite = CommonUtiles::newBgSprite(kPageFiles[page], 0, top, scroll_.get(), 0);
        sprite->setAnchorPoint({0.5f, 0.0f});
        top += H();
    }
    CommonUtiles::newSpriteFrame("comming_soon.png", 0, top - 0.2f * H(), scroll_.get(), kComingSoonZ, false,
                                 1.0f);
}

void SelectLevelScene::buildTopBar()
{
    auto bar = CommonUtiles::newSpriteFrame("level_select_top.png", 0.5f * W(), H(), this, 0, true, 1.0f);
    bar->setAnchorPoint({0.5f, 1.0f});
    CommonUtiles::setNormalScale(bar.get());
    // A factor on the scale setNormalScale has just set, so it has to follow that call; the coin
    // label's 0.7 works in the same way after setAdjustScale.
    bar->setScaleY(bar->scaleY() * 0.8f);
    CommonUtiles::newSpriteFrame("level_select_mid.png", 0.22f * W(), 0.948f * H(), this, 0, false, 1.0f);
    CommonUtiles::newSpriteFrame("coin.png", 0.06f * W(), 0.948f * H(), this, 0, false, 1.0f);

    GameSettings s = settings();
    coinLabel_ = label(std::to_string(s.coinShown()), "fonts/gold.fnt");
    CommonUtiles::setAdjustScale(coinLabel_.get());
    coinLabel_->setScale(coinLabel_->scale() * 0.7f);
    coinLabel_->setPosition(0.2f * W(), 0.965f * H());
    addChild(coinLabel_, 0);

    CommonUtiles::newSpriteFrame("level_select_mid.png", 0.62f * W(), 0.948f * H(), this, 0, false, 1.0f);
    CommonUtiles::newSpriteFrame("star.png", 0.5f * W(), 0.948f * H(), this, 0, false, 0.4f);
    CommonUtiles::newSpriteFrame("slash.png", 0.67f * W(), 0.948f * H(), this, 0, false, 1.0f);
    starTotalLabel_ = label(std::to_string(s.starTotal()), "fonts/white.fnt");
    starTotalLabel_->setScale(fScaleN * fScaleRetina * 0.6f);
    starTotalLabel_->setPosition(0.61f * W(), 0.958f * H());
    addChild(starTotalLabel_, 0);
    auto maximum = label(std::to_string(3 * kLevelCount), "fonts/white.fnt");
    maximum->setScale(fScaleN * fScaleRetina * 0.6f);
    maximum->setPosition(0.73f * W(), 0.958f * H());
    addChild(maximum, 0);
}

void SelectLevelScene::buildButtons()
{
    const float s = fScaleN * fScaleRetina;
    auto make = [&](int tag, const char* frame, float x, float y) {
        return newMenuSprite(frame, frame, frame, x * W(), y * H(), s, tag);
    };
    auto back = returnButton_ = make(kReturnTag, "btn_return.png", 0.1f, 0.18f);
    auto plus = plusButton_ = make(kPlusTag, "btn_plus.png", 0.35f, 0.95f);
    auto shop = shopButton_ = make(kShopTag, "btn_shop.png", 0.9f, 0.95f);
    shop->runAction(idlePulse(s, 2.0f, 0.3f, 0.3f, 0.0f));
    dailyMissionButton_ = make(kDailyMissionTag, "btn_daily_mission.png", 0.9f, 0.85f);
    dailyMissionButton_->runAction(idlePulse(s, 0.0f, 0.3f, 0.3f, 2.0f));
    spinButton_ = make(kSpinTag, "btn_spin.png", 0.1f, 0.81f);
    spinButton_->runAction(idlePulse(s, 0.0f, 0.2f, 0.4f, 2.5f));
    challengeButton_ = make(kChallengeTag, "btn_challenge.png", 0.9f, 0.2f);
    challengeButton_->runAction(idlePulse(s, 0.5f, 0.2f, 0.4f, 2.0f));
    // The challenge mode is present but not offered on the map.
    challengeButton_->setVisible(false);
    buttonMenu_ = engine::Menu::create(back, plus, shop, dailyMissionButton_, spinButton_, challengeButton_);
    // The buttons were placed in screen coordinates, so the menu itself must sit at the origin or
    // it would shift them.
    buttonMenu_->setPosition(0, 0);
    addChild(buttonMenu_, kButtonMenuZ, kMenuTag);
}

void SelectLevelScene::runDailyReset()
{
    GameSettings s = settings();
    // The qualifier is needed: inside the class the bare name finds this method, not the free
    // function. Without a clock nothing is reset, and the settings are flushed only when the
    // function returns true.
    if (gameContext().clock && game::runDailyReset(s, *gameContext().clock)) s.flush();
}

void SelectLevelScene::addBadge(engine::MenuItemSprite& button, int count, float labelHeight)
{
    auto mark = engine::Sprite::createWithSpriteFrameName(resources(), "red_mark.png");
    const engine::Size size = button.contentSize();
    mark->setPosition(0.7f * size.width, 0.7f * size.height);
    auto text = label(std::to_string(count), "fonts/white.fnt");
    text->setScale(0.5f);
    const engine::Size markSize = mark->contentSize();
    text->setPosition(0.5f * markSize.width, labelHeight * markSize.height);
    // The same tag is used on two levels, for the mark on the button and for the number on the
    // mark, so getChildByTag(kBadgeTag) has to be called twice to reach the number.
    mark->addChild(text, 0, kBadgeTag);
    button.addChild(mark, 1, kBadgeTag);
}

void SelectLevelScene::buildBadges()
{
    GameSettings s = settings();
    if (s.unlimitCount() == 0) addBadge(*challengeButton_, 1, 0.75f);

    const int spins = s.spinCount();
    addBadge(*spinButton_, spins, 0.75f);
    if (spins == 0) spinButton_->getChildByTag(kBadgeTag)->setVisible(false);

    // State 1 counts towards the number shown, state 2 towards hiding the mark. With nothing in
    // state 1 but not everything in state 2, the mark stays without its number; once all are in
    // state 2 the mark goes too.
    int waiting = 0, taken = 0;
    for (int m = 0; m < keys::kDailyMissionCount; ++m) {
        const int state = s.dailyMission(m);
        if (state == 1) ++waiting;
        if (state == 2) ++taken;
    }
    addBadge(*dailyMissionButton_, waiting, 0.8f);
    engine::Node* mark = dailyMissionButton_->getChildByTag(kBadgeTag);
    if (waiting == 0) mark->getChildByTag(kBadgeTag)->setVisible(false);
    if (taken == keys::kDailyMissionCount) mark->setVisible(false);
}

void SelectLevelScene::onDrawLevels()
{
    GameSettings s = settings();
    const float buttonScale = fScaleN * fScaleRetina;
    levelMenu_ = engine::Menu::create();
    levelMenu_->setPosition(0, 0);
    scroll_->addChild(levelMenu_, kLevelMenuZ);

    // Indices count from 0, levels from 1. With 5 levels completed, indices 0 to 5 are enabled,
    // which are levels 1 to 6, and index 5 is the frontier.
    for (int i = 0; i < kLevelCount; ++i) {
        const bool boss = isBossStyle(i);
        const engine::Vec2 at = levelPosition(i);
        auto button = boss ? newMenuSprite("btn_level_yellow.png", "bts_level_yellow.png",
                                           "btd_level_yellow.png", at.x, at.y, buttonScale, kLevelTagBase + i)
                           : newMenuSprite("btn_level_small.png", "bts_level_small.png",
                                           "btd_level_small.png", at.x, at.y, buttonScale, kLevelTagBase + i);
        levelMenu_->addItem(button);
        levelButtons_[std::size_t(i)] = button;

        const engine::Size size = button->contentSize();
        auto number = label(std::to_string(i + 1), "fonts/white.fnt");
        number->setScale(0.5f);
        number->setPosition(0.45f * size.width, 0.79f * size.height);
        button->addChild(number, 1);

        // The keyboard starts on the frontier level, the one to play next.
        button->setPreferredFocus(i == std::min(completedLevels_, kLevelCount - 1));
        if (i > completedLevels_) {
            button->setEnabled(false);
        } else {
            button->setEnabled(true);
            const int stars = std::clamp(s.levelStar(i + 1), 0, 3);
            // The stars are children of the scroll layer, so they are placed from the button's box
            // in layer units: the first to the left, the second above the middle, the third to the
            // right.
            const engine::Rect box = button->boundingBox();
            for (int k = 0; k < stars; ++k) {
                auto star = engine::Sprite::createWithSpriteFrameName(resources(), "star.png");
                star->setScale((boss ? 0.4f : 0.2f) * fScaleN * fScaleRetina);
                const float sh = star->boundingBox().size.height;
                const engine::Vec2 p = k == 0 ? engine::Vec2{at.x - 0.3f * box.size.width, at.y + 0.85f * sh}
                                       : k == 1
                                           ? engine::Vec2{at.x, at.y + 0.5f * box.size.height + 0.3f * sh}
                                           : engine::Vec2{at.x + 0.3f * box.size.width, at.y + 0.85f * sh};
                star->setPosition(p);
                scroll_->addChild(star, kStarZ);
            }
        }

        // With the last level completed no index matches, so frontier_ and avatar_ stay null; the
        // code that runs in that case has to test them.
        if (i == completedLevels_) {
            // The frontier: a ring pulsing out of the button (restarted opaque each time).
            frontier_ = engine::Sprite::createWithSpriteFrameName(resources(), "effect_5.png");
            const float fN = fScaleN * fScaleRetina;
            const float sx = (boss ? 1.5f : 0.9f) * fN, sy = (boss ? 1.1f : 0.7f) * fN;
            const float ex = (boss ? 2.6f : 2.0f) * fN, ey = (boss ? 2.2f : 1.7f) * fN;
            frontier_->setPosition(at);
            frontier_->setScale(sx, sy);
            frontier_->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(0.0f, sx, sy), engine::FadeTo::create(0.0f, 255),
                engine::Spawn::create(engine::ScaleTo::create(1.2f, ex, ey),
                                      engine::FadeOut::create(1.2f)))));
            scroll_->addChild(frontier_, 0);

            avatar_ = engine::Sprite::createWithSpriteFrameName(resources(), "avatar.png");
            avatar_->setScale(fScaleN * fScaleRetina);
            avatar_->setAnchorPoint({0.5f, 0.0f});
            // After winning the frontier level it waits at that level for the walk on; after
            // an older level there is no walk, so it stands at the frontier.
            const bool walks = s.levelWillNext() && i > 0 && currentLevel_ == completedLevels_;
            const engine::Vec2 stand = walks ? levelPosition(i - 1) : at;
            scroll_->addChild(avatar_, kAvatarZ);
            bobAvatar(stand);
        }
    }

    // Markers beside the levels where new balls first appear, until those are reached.
    markerCount_ = 0;
    for (int k = 0; k < int(kNewBallLevel.size()); ++k) {
        const int level = kNewBallLevel[std::size_t(k)];
        // Levels here count from 1, so a marker disappears as soon as its level is completed, and
        // its button is found at level - 1. The frames start at bubble_31.png for the first entry.
        if (level <= completedLevels_) continue;
        char frame[32];
        std::snprintf(frame, sizeof frame, "bubble_%d.png", 31 + k);
        auto marker = engine::Sprite::createWithSpriteFrameName(resources(), frame);
        marker->setScale(fScaleN * fScaleRetina);
        const engine::Vec2 at = levelPosition(level - 1);
        const float buttonHalf = levelButtons_[std::size_t(level - 1)]->boundingBox().size.width / 2;
        marker->setPosition(at.x + buttonHalf + marker->boundingBox().size.width / 2, at.y);
        scroll_->addChild(marker, kStarZ);
        ++markerCount_;
    }

    centreMap();
    buildMasks();
}

void SelectLevelScene::bobAvatar(engine::Vec2 at)
{
    // Ends a walk or an earlier bob, whose moves would otherwise pull against the new ones.
    avatar_->stopAllActions();
    avatar_->setPosition(at);
    // The first move of a round returns to the resting point and the second lifts by 12 scaled
    // units, 0.6 s in total. On the first round the avatar is already there, so it rests for 0.3
    // s.
    avatar_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(0.3f, at), engine::MoveTo::create(0.3f, at + engine::Vec2{0, 12 * fScaleY}))));
}

void SelectLevelScene::centreMap()
{
    const int c = std::min(settings().mapCenterLevel(), kLevelCount - 1);
    const float py = g_faLevelPos[std::max(c, 0)][1];
    // Levels in the lower half of the first screen leave the layer at its initial place, as
    // centring them would show the space below the map.
    if (py * H() > 0.5f * H()) {
        if ((py + 0.5f) * H() < 8.5f * H() - 109 * fScaleY) {
            // A level at fraction 2.0 sits 1.5 H above the layer's origin; with the layer at -1.0
            // H it appears at 0.5 H, mid-screen.
            scroll_->setPositionY((1 - py) * H());
        } else {
            // Too near the top to centre: this y puts the map's upper end, 8.5 H less the overlap
            // above the origin, exactly at the upper edge of the screen.
            scroll_->setPositionY(-(7.5f * H() - 109 * fScaleY));
        }
    }
}

void SelectLevelScene::boundScrolledPictures()
{
    // A picture draws within its own box, a level button's images and number within the
    // button's: with room on every side (a pressed picture is drawn larger).
    auto roomy = [](const engine::Node& n) {
        const engine::Size s = n.contentSize();
        return engine::Rect{{-0.5f * s.width, -0.5f * s.height}, {2 * s.width, 2 * s.height}};
    };
    // Nodes with children are left out since their own size says nothing about what the children
    // cover; the level menu is one, so its buttons get their bounds in the loop below.
    for (const auto& child : scroll_->children())
        if (child->children().empty()) child->setDrawBounds(roomy(*child));
    for (const auto& button : levelButtons_)
        if (button) button->setDrawBounds(roomy(*button));
}

void SelectLevelScene::buildMasks()
{
    maskCount_ = 0;
    // The masks begin at the level after the frontier, index completedLevels_ + 1, which must
    // still lie in the table; from the last frontier on there is nothing left to cover.
    if (completedLevels_ > kLevelCount - 2) return;
    const float py = g_faLevelPos[std::max(completedLevels_ + 1, 0)][1];
    // The number of further screens up to the map's end. With H 1000, a map height of 8900 and py
    // 3.2 it is int(5.7) = 5, and the loop, which includes n, lays six masks, the first with its
    // own picture.
    const int n = int((mapHeight() - py * H()) / H());
    const float y0 = (py - 0.5f) * H();
    for (int j = 0; j <= n; ++j) {
        auto mask = CommonUtiles::newSprite(j == 0 ? "background/mask2.png" : "background/mask3.png", 0,
                                            y0 + float(j) * H(), scroll_.get(), kMaskZ, false, 1.0f);
        mask->setAnchorPoint({0.5f, 0.0f});
        mask->setOpacity(200);
        ++maskCount_;
    }
}

void SelectLevelScene::lockMap(bool locked)
{
    // Stops both dragging and the level buttons, but not buttonMenu_, whose handler therefore
    // tests dialogState_ itself. Whoever locks relies on a closing callback to unlock:
    // onStartDialogClosed, closeMetaDialog or onChallengeOfferClosed.
    scroll_->setTouchEnabled(!locked);
    levelMenu_->setEnabled(!locked);
}

void SelectLevelScene::levelNextTimer(float)
{
    GameSettings s = settings();
    // Polled every half second until the flag appears in the settings; from then on it runs once,
    // because the timer is stopped before anything else.
    if (!s.levelWillNext()) return;
    unschedule(kLevelNextTimer);
    lockMap(true);
    const int cur = currentLevel_, done = completedLevels_;
    // Three outcomes, by example: level 5 won with 5 completed walks on and offers level 6; the
    // last level won offers itself again; level 3 replayed with 8 completed offers level 4 without
    // a walk.
    if (cur == done && cur < kLevelCount && cur >= 1) {
        // The frontier level was just won: walk on to the next one.
        const engine::Vec2 from = levelPosition(cur - 1), to = levelPosition(cur);
        avatar_->stopAllActions();
        avatar_->setPosition(from);
        // Constant speed: a distance of 150 * fScaleN takes 3 s.
        const float seconds = (to - from).length() / (fScaleN * 50);
        avatar_->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, to),
                                                    engine::CallFunc::create([this] { avatarMoveEnd(); })));
        // Hidden during the walk and shown again by avatarMoveEnd; writeState also tells a walk
        // from the bobbing by it.
        if (frontier_) frontier_->setVisible(false);
    } else if (cur == done && cur == kLevelCount) {
        if (dialogState_ == kNoDialog) showStartView(kLevelCount);
    } else if (cur != done) {
        if (dialogState_ == kNoDialog) showStartView(cur + 1);
    }
    // Cleared here, before the walk has ended, so that coming back to the map does not start it a
    // second time.
    s.setLevelWillNext(false);
    s.flush();
}

void SelectLevelScene::avatarMoveEnd()
{
    // currentLevel_ counts from 1 but is used as an index here, so it names the level after the
    // one just won; the dialog below takes the same level as currentLevel_ + 1.
    bobAvatar(levelPosition(currentLevel_));
    if (frontier_) frontier_->setVisible(true);
    if (dialogState_ == kNoDialog) showStartView(currentLevel_ + 1);
}

void SelectLevelScene::backCallBack(engine::MenuItem& sender)
{
    CommonUtiles::playBtnClkSound(5);
    const int tag = sender.tag();
    // The plus, mission, spin and challenge cases test for an open dialog because lockMap leaves
    // their menu live. The shop case has no test here because showShopDlgPackage1 makes it itself.
    switch (tag) {
    case kReturnTag:
        // Under the shop's or the missions' panel the button is hidden: a tap there is meant
        // for the dialog, not for leaving the map.
        if (dialogState_ == kNoDialog || dialogState_ == kStartDialogOpen) leaveForStartMenu();
        return;
    case kPlusTag:
        if (dialogState_ == kNoDialog) showShopDlg2(3);
        return;
    case kShopTag: showShopDlgPackage1(); return;
    case kDailyMissionTag:
        if (dialogState_ == kNoDialog) onDailyBonus();
        return;
    case kSpinTag:
        if (dialogState_ == kNoDialog) onClickSpin();
        return;
    case kChallengeTag:
        if (dialogState_ == kNoDialog) onClickChallenge();
        return;
    case kCloseDialogTag: closeMetaDialog(); return; // the shop's and the daily missions' close
    default: break;
    }
    if (tag >= kLevelTagBase && tag < kLevelTagBase + kLevelCount) {
        lockMap(true);
        // Turns the tag into a level counted from 1, which needs kLevelTagBase to be 1000: tag
        // 1004 is index 4, level 5.
        if (dialogState_ == kNoDialog) showStartView(tag - 999);
    }
}

void SelectLevelScene::leaveForStartMenu()
{
    if (leaving_) return;
    leaving_ = true;
    // Removed before the switch, so that a coin notification cannot schedule the shop again on a
    // map that is being left.
    if (auto* notifications = gameContext().notifications) notifications->removeAllObservers(this);
    if (engine::Director* d = director())
        switchScene(*d, SceneSwitch::MapToStartMenu, makeScreen(Screen::StartMenu));
    AdsManager::showGiftiz();
}

void SelectLevelScene::keyBackClicked()
{
    // Tested here as well as in leaveForStartMenu, because the atlases would otherwise be dropped
    // a second time, perhaps after the next screen has loaded them.
    if (leaving_) return;
    for (const char* atlas : kMapAtlases) resources().spriteFrames().removeSpriteFramesFromFile(atlas);
    leaveForStartMenu();
}

void SelectLevelScene::refreshCoinLabel() { coinLabel_->setString(std::to_string(settings().coinShown())); }

void SelectLevelScene::addCoinsToLabel()
{
    coinLabel_->setString(std::to_string(settings().coin()));
    scheduleOnce([this](float dt) { animSchedule(dt); }, kAnimSchedule, 0.2f);
}

void SelectLevelScene::animSchedule(float)
{
    textAnimation({0.5f * W(), H() / 1.6f});
    removeChildByTag(kShopDialogTag);
    removeChildByTag(kFreeCoinButtonTag);
    // The dialog was taken off by tag above, so the pointer is cleared too; showShopDlg2 then
    // starts without an old one to remove.
    shop_.reset();
    showShopDlg2(3);
}

void SelectLevelScene::textAnimation(engine::Vec2 point)
{
    removeChildByTag(kCoinFloatTag);
    auto text = engine::LabelTTF::create(resources(), "+50 Coins", "fonts/myfont.ttf", 85);
    text->setScale(fScaleN);
    text->setPosition(point);
    addChild(text, kCoinFloatTag, kCoinFloatTag);
    text->runAction(engine::Spawn::create(
        engine::Sequence::create(engine::MoveBy::create(0.72f, {0, 45}),
                                 engine::MoveBy::create(0.48f, {0, 19}),
                                 engine::CallFunc::create([this] { removeAnimation(); })),
        engine::Sequence::create(engine::DelayTime::create(0.84f), engine::FadeTo::create(0.48f, 0))));
}

void SelectLevelScene::removeAnimation()
{
    engine::log("SelectLevelScene::removeAnimation");
    removeChildByTag(kCoinFloatTag);
}

// Level 0 stands for the challenge, as onClickChallenge passes it and startGame reads it; real
// levels count from 1.
void SelectLevelScene::showStartView(int level) { startDialog_ = StartDialog::open(*this, level); }

void SelectLevelScene::onStartDialogClosed()
{
    dialogState_ = kNoDialog;
    startDialog_.reset();
    setTouchEnabled(false);
    lockMap(false);
}

void SelectLevelScene::onStartDialogRemovedForShop()
{
    startDialog_.reset();
    // The map is not unlocked here, since another dialog follows; closeMetaDialog does that when
    // the shop closes.
    dialogState_ = kNoDialog;
    showShopDlg2(3);
}

void SelectLevelScene::startGame(int level)
{
    if (leaving_) return;
    // Shared with leaveForStartMenu, so whichever of play and return comes first wins and the
    // other does nothing.
    leaving_ = true;
    if (auto* notifications = gameContext().notifications) notifications->removeAllObservers(this);
    engine::Director* d = director();
    if (!d) return;
    if (level != 0) {
        next_screen = 2;
        switchScene(*d, SceneSwitch::MapToLoading, makeScreen(Screen::Loading));
    } else {
        switchScene(*d, SceneSwitch::MapToChallenge, makeScreen(Screen::Challenge));
    }
}

// ---- the daily missions -------------------------------------------------------------------

void SelectLevelScene::onDailyBonus() { dailyDialog_ = DailyMissionDialog::open(*this); }

void SelectLevelScene::dailyMissionTimer(float)
{
    GameSettings s = settings();
    engine::Node* mark = dailyMissionButton_->getChildByTag(kBadgeTag);
    // When all rewards are taken the timer ends for the rest of this scene, since init is where it
    // is started.
    if (DailyMissions::allTaken(s)) {
        unschedule(kDailyMissionTimer);
        if (mark) mark->setVisible(false);
        return;
    }
    if (!mark) return;
    const int waiting = DailyMissions::waiting(s);
    if (auto* text = mark->getChildByTag<engine::LabelBMFont>(kBadgeTag)) {
        // With nothing waiting the mark stays, with an empty text. setVisible undoes the hiding
        // buildBadges may have done to the number.
        text->setString(waiting > 0 ? std::to_string(waiting) : "");
        text->setVisible(true);
    }
    mark->setVisible(true);
}

void SelectLevelScene::collectDailyReward(int m)
{
    GameSettings s = settings();
    if (!DailyMissions::collect(s, m)) return;
    s.flush();
    coinLabel_->setString(std::to_string(s.coin()));
}

void SelectLevelScene::onMetaDialogLeft()
{
    dialogState_ = kNoDialog;
    freeCoinPage_ = false;
    dailyDialog_.reset();
    shopButton_->setEnabled(true);
}

// ---- the prize wheel -----------------------------------------------------------------------

bool SelectLevelScene::onClickSpin()
{
    // The pointer alone is not enough: a wheel that has been taken off the scene has no parent and
    // may be replaced. init reads the false result as a reason to start polling.
    if (spinMachine_ && spinMachine_->parent()) return false;
    spinMachine_ = SpinMachine::open(*this);
    return true;
}

void SelectLevelScene::onSpinMachineClosed(bool pollNext)
{
    spinMachine_.reset();
    if (pollNext) schedule([this](float dt) { levelNextTimer(dt); }, kLevelNextTimer, 0.5f);
}

void SelectLevelScene::showSpinPrize(int r)
{
    lastPrize_ = r;
    if (engine::Node* badge = spinButton_->getChildByTag(kBadgeTag)) badge->setVisible(false);
    GameSettings s = settings();
    // The spin is spent when the picture appears, while the prize itself waits for
    // grantPendingSpinPrize at the end of the rise or in onExit.
    s.setSpinCount(0);
    s.flush();

    // The first and last sectors show money, the ones between show a bubble frame: r = 3 gives
    // bubble_33.png.
    auto prize = r == 0 || r == SpinRules::kSectors - 1
                     ? dialog::frame(r == 0 ? "money_1.png" : "money_4.png")
                     : dialog::frame("bubble_" + std::to_string(r + 30) + ".png");
    if (const int coins = SpinRules::prizeCoins(r))
        dialog::putAt(*prize, dialog::label(std::to_string(coins), 0.6f), 0.9f, 0.3f);
    prize->setTag(r);
    prize->setPosition(0.5f * W(), 0.7f * H());
    prize->setScale(fScaleN * fScaleRetina);
    auto glow = dialog::frame("effect_2.png");
    const engine::Size size = prize->contentSize();
    glow->setPosition(size.width / 2, size.height / 2);
    glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.1f, 30)));
    prize->addChild(glow, -1);
    // A plain pointer, because the action belongs to the picture; a shared pointer in the lambda
    // would make the two keep each other alive.
    engine::Node* node = prize.get();
    prize->runAction(engine::Sequence::create(engine::MoveBy::create(1.0f, {0, 0.2f * H()}),
                                              engine::CallFunc::create([this, node] {
                                                  // The prize is granted first; taking the node off
                                                  // can destroy the picture and, with it, the action
                                                  // this lambda runs in.
                                                  grantPendingSpinPrize();
                                                  node->removeFromParent();
                                              })));
    prize->runAction(engine::FadeOut::create(1.0f));
    glow->runAction(engine::FadeOut::create(1.0f));
    addChild(prize, SpinMachine::kPrizeZ);
}

void SelectLevelScene::grantPendingSpinPrize()
{
    if (pendingPrize_ < 0) return;
    const int r = pendingPrize_;
    // Cleared before the grant, so the end of the animation and onExit cannot both pay: the later
    // call returns at the first test.
    pendingPrize_ = -1;
    if (!gameContext().settings) return;
    GameSettings s = settings();
    SpinRules::grant(s, r);
    s.setSpinCount(0);
    s.flush();
    if (coinLabel_) coinLabel_->setString(std::to_string(s.coin()));
}

// ---- the shop ------------------------------------------------------------------------------

bool SelectLevelScene::showShopDlg2(int tab)
{
    if (tab < kShopCats || tab > kShopFreeCoins) return false;
    // An old shop goes at once, without a call to close(), so that switching tabs leaves one
    // dialog on the map and the map's lock as it is.
    if (shop_ && shop_->parent()) shop_->removeFromParent();
    removeChildByTag(kFreeCoinButtonTag);
    shop_ = ShopDialog::open(*this, tab);
    return true;
}

bool SelectLevelScene::showShopDlgPackage1()
{
    if (dialogState_ != kNoDialog) return false;
    lockMap(true);
    dialogState_ = kShopOpening;
    return showShopDlg2(kShopCats);
}

void SelectLevelScene::closeMetaDialog()
{
    dialogState_ = kNoDialog;
    freeCoinPage_ = false;
    if (shop_) shop_->close();
    if (dailyDialog_) dailyDialog_->close();
    removeChildByTag(kFreeCoinButtonTag);
    shop_.reset();
    dailyDialog_.reset();
    lockMap(false);
    shopButton_->setEnabled(true);
    setTouchEnabled(false);
}

void SelectLevelScene::getOrRaiseCharacter(Character& cat)
{
    GameSettings s = settings();
    const ShopRules::CatPurchase result = ShopRules::buyOrRaise(s, cat);
    if (result == ShopRules::CatPurchase::TooFewCoins) {
        showPurchaseCharacter();
        return;
    }
    if (result == ShopRules::CatPurchase::NothingToBuy) return;
    // The level is read after buyOrRaise. At the highest level nothing more can be bought and the
    // button goes; below it the caption, tag 13, becomes the level-up one and the price, tag 12,
    // the next step's.
    if (cat.level() >= kCharacterMaxLevel) {
        cat.removeChildByTag(StartDialog::kBuyButtonTag);
    } else if (engine::Node* buy = cat.getChildByTag(StartDialog::kBuyButtonTag)) {
        if (auto* caption = buy->getChildByTag<engine::Sprite>(13))
            dialog::setFrame(*caption, "txt_btn_levelup.png");
        if (auto* price = buy->getChildByTag<engine::LabelBMFont>(12))
            price->setString(std::to_string(cat.nextPrice()));
    }
    refreshCoinLabel();
}

void SelectLevelScene::showPurchaseCharacter()
{
    // One notice at a time. onPurchaseNoticeClosed drops the pointer while the old notice is still
    // shrinking, so a new one may open during that half second.
    if (notice_ && notice_->parent()) return;
    notice_ = PurchaseCatNotice::open(*this);
}

void SelectLevelScene::onPurchaseNoticeClosed() { notice_.reset(); }

void SelectLevelScene::onPurchaseNoticeSentToShop()
{
    // This runs inside the notice's own handler; the notice outlives the reset because it is still
    // a child of the scene.
    notice_.reset();
    if (startDialog_) {
        // The dialog shrinks for half a second as a child of the scene, but with the pointer gone
        // it gets no more touches from here and leaves the state dump.
        startDialog_->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.5f, 0.0f), engine::RemoveSelf::create()));
        startDialog_.reset();
    }
    dialogState_ = kNoDialog;
    showShopDlg2(kShopFreeCoins);
}

void SelectLevelScene::onClickChallenge()
{
    // A count of 0 goes straight to the start view, with level 0 for the challenge; a different
    // count leads to the offer.
    if (settings().unlimitCount() == 0) {
        lockMap(true);
        showStartView(0);
        return;
    }
    if (offer_ && offer_->parent()) return;
    lockMap(true);
    offer_ = ChallengeOffer::open(*this);
}

void SelectLevelScene::onChallengeOfferClosed()
{
    offer_.reset();
    setTouchEnabled(false);
    lockMap(false);
}

void SelectLevelScene::onChallengeRunBought()
{
    refreshCoinLabel();
    if (challengeButton_ && !challengeButton_->getChildByTag(kBadgeTag))
        addBadge(*challengeButton_, 1, 0.75f);
}

// ---- touches of the open dialog ----------------------------------------------------------

bool SelectLevelScene::touchBegan(engine::Touch& touch)
{
    if (dialogState_ == kStartDialogOpen && startDialog_) startDialog_->carouselTouchBegan(touch);
    if (dialogState_ == kDailyBonusOpen && dailyDialog_) dailyDialog_->listTouchBegan(touch);
    if ((dialogState_ == kShopCats || dialogState_ == kShopPacks) && shop_) shop_->listTouchBegan(touch);
    return true;
}

void SelectLevelScene::touchMoved(engine::Touch& touch)
{
    if (freeCoinPage_) return;
    if (dialogState_ == kStartDialogOpen && startDialog_) startDialog_->carouselTouchMoved(touch);
    if (dialogState_ == kDailyBonusOpen && dailyDialog_) dailyDialog_->listTouchMoved(touch);
    if ((dialogState_ == kShopCats || dialogState_ == kShopPacks) && shop_) shop_->listTouchMoved(touch);
}

void SelectLevelScene::touchEnded(engine::Touch& touch)
{
    if (freeCoinPage_) return;
    if (dialogState_ == kStartDialogOpen && startDialog_) startDialog_->carouselTouchEnded(touch);
    if (dialogState_ == kDailyBonusOpen && dailyDialog_) dailyDialog_->listTouchEnded(touch);
    if ((dialogState_ == kShopCats || dialogState_ == kShopPacks) && shop_) shop_->listTouchEnded(touch);
}

void SelectLevelScene::writeState(nlohmann::json& out) const
{
    out["scene"] = "SelectLevelScene";
    out["scroll_y"] = scroll_->positionY();
    out["scroll_target_y"] = scroll_->targetY();
    // The names are about the map, not the y value: the layer moves down to show higher levels, so
    // its lowest y is the map's top.
    out["scroll_top"] = scroll_->lowerBound();
    out["scroll_bottom"] = scroll_->upperBound();
    out["completed_levels"] = completedLevels_;
    out["frontier_level"] = completedLevels_ < kLevelCount ? completedLevels_ + 1 : 0;
    out["current_level"] = currentLevel_;
    out["dialog_state"] = dialogState_;
    out["coin_label"] = coinLabel_->getString();
    out["star_total"] = starTotalLabel_->getString();
    out["masks"] = maskCount_;
    out["markers"] = markerCount_;
    int enabled = 0;
    for (const auto& button : levelButtons_)
        if (button && button->isEnabled()) ++enabled;
    out["levels_open"] = enabled;
    // Where a script taps: the frontier button's centre on the screen and every open level
    // button whose centre is on the screen now (the top bar's buttons: writeMetaState).
    if (const engine::MenuItemSprite* frontier = levelButton(completedLevels_))
        out["frontier_button"] = centreOnScreen(*frontier);
    nlohmann::json levels = nlohmann::json::object();
    // Under a lock or an open dialog the list stays empty, since a tap there would not reach a
    // level button.
    const bool pressable = levelMenu_ && levelMenu_->isEnabled() && !startDialog_ && !dailyDialog_ &&
                           !shop_ && !spinMachine_ && !notice_ && !offer_;
    for (int i = 0; i < kLevelCount && pressable; ++i) {
        const engine::MenuItemSprite* button = levelButton(i);
        if (!button || !button->isEnabled()) continue;
        const nlohmann::json at = centreOnScreen(*button);
        const float y = at[1].get<float>();
        if (y >= 0.0f && y <= H()) levels[std::to_string(i + 1)] = at;
    }
    out["level_buttons"] = levels;
    if (avatar_) {
        out["avatar"] = {avatar_->positionX(), avatar_->positionY()};
        // A bobbing avatar has running actions too, so the hidden ring is what marks a walk.
        out["avatar_walking"] = avatar_->numberOfRunningActions() > 0 && frontier_ && !frontier_->isVisible();
    } else {
        out["avatar"] = nullptr;
    }
    if (startDialog_) {
        nlohmann::json dialog = nlohmann::json::object();
        startDialog_->writeState(dialog);
        out["start_dialog"] = dialog;
    } else {
        out["start_dialog"] = nullptr;
    }
    writeMetaState(out);
}

void SelectLevelScene::writeMetaState(nlohmann::json& out) const
{
    GameSettings s = settings();
    auto at = [](const engine::Node* node) {
        const engine::Vec2 p = dialog::screenCentre(*node);
        return nlohmann::json::array({p.x, p.y});
    };
    out["buttons"] = {{"shop", at(shopButton_.get())},
                      {"plus", at(plusButton_.get())},
                      {"daily_missions", at(dailyMissionButton_.get())},
                      {"spin", at(spinButton_.get())},
                      {"return", at(returnButton_.get())}};
    out["coin"] = s.coin();
    nlohmann::json items = nlohmann::json::array();
    for (int n = 1; n <= keys::kItemCount; ++n) items.push_back(s.itemCount(n));
    out["item_counts"] = items;

    nlohmann::json missions = nlohmann::json::array();
    for (int m = 0; m < DailyMissions::kCount; ++m) {
        missions.push_back({{"mission", m},
                            {"state", s.dailyMission(m)},
                            {"steps_left", s.dailyMissionComplete(m)},
                            {"steps_done", DailyMissions::stepsDone(s, m)},
                            {"steps", DailyMissions::stepsNeeded(m)}});
    }
    out["daily_missions"] = missions;
    const engine::Node* mark = dailyMissionButton_->getChildByTag(kBadgeTag);
    const auto* badge = mark ? mark->getChildByTag<engine::LabelBMFont>(kBadgeTag) : nullptr;
    // Null when the mark is hidden; an empty string when it shows without a number.
    out["daily_badge"] =
        mark && mark->isVisible() && badge ? nlohmann::json(badge->getString()) : nlohmann::json(nullptr);
    if (dailyDialog_) {
        nlohmann::json dialog = nlohmann::json::object();
        dailyDialog_->writeState(dialog);
        out["daily_dialog"] = dialog;
    } else {
        out["daily_dialog"] = nullptr;
    }

    nlohmann::json spin = {
        {"spin_count", s.spinCount()},
        {"spinbuy_count", s.spinbuyCount()},
        {"price", SpinRules::price(s)},
        {"free", SpinRules::isFree(s)},
        {"last_prize", lastPrize_ >= 0 ? nlohmann::json(lastPrize_) : nlohmann::json(nullptr)},
        {"prize_pending", pendingPrize_ >= 0}};
    out["spin"] = spin;
    if (spinMachine_) {
        nlohmann::json machine = nlohmann::json::object();
        spinMachine_->writeState(machine);
        out["spin_machine"] = machine;
    } else {
        out["spin_machine"] = nullptr;
    }

    if (shop_) {
        nlohmann::json shop = nlohmann::json::object();
        shop_->writeState(shop);
        out["shop"] = shop;
    } else {
        out["shop"] = nullptr;
    }
    if (offer_) {
        nlohmann::json offer = nlohmann::json::object();
        offer_->writeState(offer);
        out["challenge_offer"] = offer;
    } else {
        out["challenge_offer"] = nullptr;
    }
    out["challenge_badge"] = challengeButton_ && challengeButton_->getChildByTag(kBadgeTag) != nullptr;
    if (notice_) {
        nlohmann::json notice = nlohmann::json::object();
        notice_->writeState(notice);
        out["purchase_notice"] = notice;
    } else {
        out["purchase_notice"] = nullptr;
    }
    // Which dialog is on top, by name.
    const char* open = "none";
    // Each later test overrides the earlier ones, so the order decides which name wins when
    // several are open: a purchase notice over the start dialog reports purchase_notice.
    if (dialogState_ == kStartDialogOpen) open = "start";
    if (dailyDialog_) open = "daily_missions";
    if (shop_) open = "shop";
    if (spinMachine_) open = "spin_machine";
    if (notice_) open = "purchase_notice";
    if (offer_) open = "challenge_offer";
    out["open_dialog"] = open;
}

} // namespace game
