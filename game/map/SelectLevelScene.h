#pragma once
// SelectLevelScene: the level map. Nine screen-high pages on a ScrollLayer with a button
// for each of the 130 levels, the stars earned, the avatar at the frontier (the first
// level not yet completed), markers where new balls appear and darkening masks over the
// locked part; a fixed top bar with coins and the star total; six buttons for the
// meta-game. It runs the daily reset when built and the next-level walk after a won
// level, and opens the start dialog that leads into level play.
//
// The meta-game's dialogs open over it: the daily missions, the prize wheel (by itself
// when the day's spin waits), the shop and the notice that a cat must be bought first. The
// map owns the dialog state, forwards its touches to the open dialog's list, and closes the
// daily missions and the shop through one path (the close button's tag 7007). The
// challenge entry is reached through a hook that does nothing until it exists.

#include <array>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Random48.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "game/app/MenuButtons.h"
#include "game/app/SceneFactory.h"
#include "game/app/StateSource.h"

namespace engine {
class LabelBMFont;
class Menu;
class MenuItem;
class MenuItemSprite;
class Sprite;
} // namespace engine

namespace game {

class ChallengeOffer;

class Character;
class DailyMissionDialog;
class PurchaseCatNotice;
class ScrollLayer;
class ShopDialog;
class SpinMachine;
class StartDialog;

class SelectLevelScene : public engine::Layer,
                         public SceneFactory<SelectLevelScene>,
                         public MenuButtons<SelectLevelScene>,
                         public StateSource {
public:
    using SceneFactory<SelectLevelScene>::create;
    using SceneFactory<SelectLevelScene>::scene;

    // Tags.
    static constexpr int kMenuTag = 100;
    static constexpr int kReturnTag = 101;
    static constexpr int kPlusTag = 102;
    static constexpr int kShopTag = 103;
    static constexpr int kDailyMissionTag = 104;
    static constexpr int kSpinTag = 105;
    static constexpr int kChallengeTag = 106;
    static constexpr int kLevelTagBase = 1000;
    static constexpr int kCloseDialogTag = 7007;
    static constexpr int kBadgeTag = 10;
    static constexpr int kCoinFloatTag = 999999999;
    static constexpr int kShopDialogTag = 7002;
    static constexpr int kFreeCoinButtonTag = 902929;

    // Dialog states (1, 2 and 3: the shop's open tab).
    static constexpr int kNoDialog = 0;
    static constexpr int kShopCats = 1;
    static constexpr int kShopPacks = 2;
    static constexpr int kShopFreeCoins = 3;
    static constexpr int kStartDialogOpen = 4;
    static constexpr int kShopOpening = 5;
    static constexpr int kDailyBonusOpen = 6;

    // Levels at which the seven new balls (codes 31..37) first appear.
    static constexpr std::array<int, 7> kNewBallLevel = {1, 3, 6, 10, 15, 21, 28};

    SelectLevelScene();
    ~SelectLevelScene() override;

    bool init() override;
    void onExit() override;

    void onDrawLevels();
    void levelNextTimer(float dt);
    void avatarMoveEnd();
    void backCallBack(engine::MenuItem& sender);
    void keyBackClicked() override;
    void addCoinsToLabel();
    void animSchedule(float dt);
    void textAnimation(engine::Vec2 point);
    void removeAnimation();

    // The start dialog (opened by a level button, the next-level walk, the daily bonus and
    // the challenge entry with level 0).
    void showStartView(int level);
    // Leaves the map for level play (through the loading screen) or for challenge play.
    void startGame(int level);
    // The start dialog was closed: the map takes touches again.
    void onStartDialogClosed();
    // An item was too dear: the start dialog is gone and the shop's free coins open.
    void onStartDialogRemovedForShop();

    // The daily missions: the dialog, and the badge kept current every frame.
    void onDailyBonus();
    void dailyMissionTimer(float dt);
    // Pays mission m's waiting reward and shows the coins (the reward burst's end).
    void collectDailyReward(int m);
    // The daily missions left for the start dialog: the dialog state is free again, the
    // map stays locked for the start dialog.
    void onMetaDialogLeft();

    // The prize wheel. Returns whether it opened (its closing then starts the next-level
    // poll).
    bool onClickSpin();
    // The machine is gone: with `pollNext` the next-level poll starts again.
    void onSpinMachineClosed(bool pollNext);
    // The wheel stopped on sector r: the prize rises over the map and is granted when it
    // has risen (or at once, should the map go first).
    void showSpinPrize(int r);
    void setPendingSpinPrize(int r) { pendingPrize_ = r; }
    void grantPendingSpinPrize();
    // The map's own generator: seeded like play's (the clock, or --seed) when the map is
    // built, so a scripted run draws the same prizes.
    engine::Random48& random() { return random_; }

    // The shop, opened on tab 1..3. Returns whether it opened (it then owns the dialog state
    // until it closes).
    bool showShopDlg2(int tab);
    bool showShopDlgPackage1();
    void setFreeCoinPage(bool shown) { freeCoinPage_ = shown; }
    // The challenge button: today's open run through the start dialog, else the offer of a
    // further run (ChallengeOffer).
    void onClickChallenge();
    void onChallengeOfferClosed();
    // A further run was paid: it is open again, with its badge.
    void onChallengeRunBought();
    ChallengeOffer* challengeOffer() const { return offer_.get(); }
    // The cats' buy buttons in the start dialog, and the notice that an unowned cat must
    // be bought first.
    void getOrRaiseCharacter(Character& cat);
    void showPurchaseCharacter();
    void onPurchaseNoticeClosed();
    void onPurchaseNoticeSentToShop();

    // The stored coins in the top bar.
    void refreshCoinLabel();

    // Touches of the open dialog (the start dialog's carousel).
    bool touchBegan(engine::Touch& touch) override;
    void touchMoved(engine::Touch& touch) override;
    void touchEnded(engine::Touch& touch) override;

    // Switches the map's own input (scrolling and level buttons) off or on.
    void lockMap(bool locked);

    void writeState(nlohmann::json& out) const override;

    // ---- state --------------------------------------------------------------------
    ScrollLayer* scrollLayer() const { return scroll_.get(); }
    engine::Menu* levelMenu() const { return levelMenu_.get(); }
    engine::MenuItemSprite* levelButton(int index) const;
    engine::Sprite* avatar() const { return avatar_.get(); }
    engine::Sprite* frontierEffect() const { return frontier_.get(); }
    engine::LabelBMFont* coinLabel() const { return coinLabel_.get(); }
    engine::LabelBMFont* starTotalLabel() const { return starTotalLabel_.get(); }
    engine::MenuItemSprite* challengeButton() const { return challengeButton_.get(); }
    engine::MenuItemSprite* spinButton() const { return spinButton_.get(); }
    engine::MenuItemSprite* dailyMissionButton() const { return dailyMissionButton_.get(); }
    engine::MenuItemSprite* shopButton() const { return shopButton_.get(); }
    engine::MenuItemSprite* plusButton() const { return plusButton_.get(); }
    StartDialog* startDialog() const { return startDialog_.get(); }
    DailyMissionDialog* dailyDialog() const { return dailyDialog_.get(); }
    SpinMachine* spinMachine() const { return spinMachine_.get(); }
    ShopDialog* shop() const { return shop_.get(); }
    PurchaseCatNotice* purchaseNotice() const { return notice_.get(); }
    bool freeCoinPage() const { return freeCoinPage_; }
    int completedLevels() const { return completedLevels_; }
    int currentLevel() const { return currentLevel_; }
    void setCurrentLevel(int level) { currentLevel_ = level; }
    int dialogState() const { return dialogState_; }
    void setDialogState(int state) { dialogState_ = state; }
    int maskCount() const { return maskCount_; }
    int markerCount() const { return markerCount_; }
    // Where level index i's button stands on the scroll layer.
    static engine::Vec2 levelPosition(int index);

private:
    void buildPages();
    void buildTopBar();
    void buildButtons();
    void runDailyReset();
    void buildBadges();
    void addBadge(engine::MenuItemSprite& button, int count, float labelHeight);
    void centreMap();
    void buildMasks();
    // Gives the map's pictures the boxes they draw within, so those scrolled off the
    // window are left out of a frame's walk.
    void boundScrolledPictures();
    void bobAvatar(engine::Vec2 at);
    void leaveForStartMenu();
    void closeMetaDialog();
    void writeMetaState(nlohmann::json& out) const;

    std::shared_ptr<ScrollLayer> scroll_;
    bool freeCoinPage_ = false;
    std::array<std::shared_ptr<engine::MenuItemSprite>, 130> levelButtons_{};
    std::shared_ptr<engine::Menu> levelMenu_;
    std::shared_ptr<engine::Menu> buttonMenu_;
    std::shared_ptr<engine::LabelBMFont> coinLabel_;
    std::shared_ptr<ChallengeOffer> offer_;
    std::shared_ptr<engine::LabelBMFont> starTotalLabel_;
    std::shared_ptr<engine::MenuItemSprite> dailyMissionButton_, challengeButton_, spinButton_;
    std::shared_ptr<engine::MenuItemSprite> shopButton_, plusButton_, returnButton_;
    std::shared_ptr<engine::Sprite> avatar_;
    std::shared_ptr<engine::Sprite> frontier_;
    std::shared_ptr<StartDialog> startDialog_;
    std::shared_ptr<DailyMissionDialog> dailyDialog_;
    std::shared_ptr<SpinMachine> spinMachine_;
    std::shared_ptr<ShopDialog> shop_;
    std::shared_ptr<PurchaseCatNotice> notice_;
    engine::Random48 random_;
    int pendingPrize_ = -1;
    int lastPrize_ = -1;
    int completedLevels_ = 0;
    int currentLevel_ = 1;
    int dialogState_ = kNoDialog;
    int selectedIndex_ = -1;
    int maskCount_ = 0;
    int markerCount_ = 0;
    bool leaving_ = false;
};

} // namespace game
