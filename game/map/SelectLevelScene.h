#pragma once
// SelectLevelScene: the level map. Nine screen-high pages on a ScrollLayer with a button
// for each of the 130 levels, the stars earned, the avatar at the frontier (the first
// level not yet completed), markers where new balls appear and darkening masks over the
// locked part; a fixed top bar with coins and the star total; six buttons for the
// meta-game. It runs the daily reset when built and the next-level walk after a won
// level, and opens the start dialog that leads into level play.
//
// The dialogs other parts of the meta-game add (daily bonus, spin machine, shop,
// challenge entry) are reached through the hooks below, which do nothing until they exist.

#include <array>
#include <memory>

#include <nlohmann/json_fwd.hpp>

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

class Character;
class ScrollLayer;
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

    // Dialog states.
    static constexpr int kNoDialog = 0;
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

    // Hooks of the dialogs that come with their own parts; each does nothing yet.
    void onDailyBonus();
    void dailyMissionTimer(float dt);
    // Returns whether the spin machine opened (its closing then starts the next-level poll).
    bool onClickSpin();
    // Return whether the shop opened (it then owns the dialog state until it closes).
    bool showShopDlg2(int tab);
    bool showShopDlgPackage1();
    void onClickChallenge();
    // The cats' buy buttons in the start dialog, and the notice that an unowned cat must
    // be bought first.
    void getOrRaiseCharacter(Character& cat);
    void showPurchaseCharacter();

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
    StartDialog* startDialog() const { return startDialog_.get(); }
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
    void bobAvatar(engine::Vec2 at);
    void leaveForStartMenu();

    std::shared_ptr<ScrollLayer> scroll_;
    bool freeCoinPage_ = false;
    std::array<std::shared_ptr<engine::MenuItemSprite>, 130> levelButtons_{};
    std::shared_ptr<engine::Menu> levelMenu_;
    std::shared_ptr<engine::Menu> buttonMenu_;
    std::shared_ptr<engine::LabelBMFont> coinLabel_;
    std::shared_ptr<engine::LabelBMFont> starTotalLabel_;
    std::shared_ptr<engine::MenuItemSprite> dailyMissionButton_, challengeButton_, spinButton_;
    std::shared_ptr<engine::Sprite> avatar_;
    std::shared_ptr<engine::Sprite> frontier_;
    std::shared_ptr<StartDialog> startDialog_;
    int completedLevels_ = 0;
    int currentLevel_ = 1;
    int dialogState_ = kNoDialog;
    int selectedIndex_ = -1;
    int maskCount_ = 0;
    int markerCount_ = 0;
    bool leaving_ = false;
};

} // namespace game
