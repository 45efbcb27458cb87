// The dialogs of level play, used with touches as a player uses them: the pause dialog
// (freezing play, the music and sound switches), the save-me offer after a loss with
// continue, skip and the free-coin offer, the fail dialog, and the success dialog's stars.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ostream>
#include <tuple>
#include <vector>

#include "engine/scene/MenuItemSprite.h"
#include "game/app/Screens.h"
#include "game/play/FreeCoinOffer.h"
#include "game/play/GameFailScene.h"
#include "game/play/GamePauseScene.h"
#include "game/play/GameSuccessScene.h"
#include "game/play/SaveMeDialog.h"
#include "tests/game_play/PlayScreen.h"

namespace playtest {
namespace {

template <class T> T* dialogOf(GameScene& scene)
{
    for (const auto& child : scene.children())
        if (auto* d = dynamic_cast<T*>(child.get())) return d;
    return nullptr;
}

std::string dumpedScene(PlayScreen& s)
{
    return nlohmann::json::parse(game::playStateJson(s.h.director()))["scene"].get<std::string>();
}

// Counts the level map and level-play scenes the dialogs ask for.
struct ScreenCounter {
    ScreenCounter()
    {
        game::setScreenMaker(game::Screen::LevelMap, [this] {
            ++maps;
            return engine::Node::create<engine::Scene>();
        });
        game::setScreenMaker(game::Screen::LevelPlay, [this] {
            ++plays;
            return engine::Node::create<engine::Scene>();
        });
    }
    ~ScreenCounter() { game::clearScreenMakers(); }
    int maps = 0;
    int plays = 0;
};

// Runs a lost level into its save-me offer: one shot left, fired, resolved, 1.5 s later.
void loseLevel(PlayScreen& s)
{
    ASSERT_TRUE(s.startPlay());
    s.scene->setBallCountValue(1);
    s.fireAt({240.0f, 700.0f});
    ASSERT_GE(s.settle(), 0);
    s.h.runSeconds(1.6);
    ASSERT_NE(s.scene->saveMeDialog(), nullptr);
    s.h.runSeconds(0.4); // grown to full size
}

void tapButton(PlayScreen& s, engine::Node* button)
{
    ASSERT_NE(button, nullptr);
    s.h.tap(fizztest::Harness::centreOf(*button));
}

TEST(PauseDialog, FreezesTheFlyingBallUntilResume)
{
    PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    s.fireAt({240.0f, 700.0f});
    s.h.runFrames(3);
    ASSERT_TRUE(s.rules().flying());
    s.h.back();
    auto* pause = dialogOf<game::GamePauseScene>(*s.scene);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->zOrder(), GameScene::kDialogZ);
    s.h.back(); // a second back key opens no second dialog
    int open = 0;
    for (const auto& child : s.scene->children())
        open += dynamic_cast<game::GamePauseScene*>(child.get()) != nullptr;
    EXPECT_EQ(open, 1);
    const engine::Vec2 frozen = s.rules().flyingBallPosition();
    s.h.runSeconds(1.0);
    EXPECT_EQ(s.rules().flyingBallPosition(), frozen);
    EXPECT_NEAR(pause->positionY(), 0.0f, 0.01f);
    EXPECT_EQ(dumpedScene(s), "GamePauseScene");

    tapButton(s, pause->button(game::GamePauseScene::kResumeTag));
    s.h.runSeconds(0.6);
    EXPECT_EQ(dialogOf<game::GamePauseScene>(*s.scene), nullptr);
    EXPECT_TRUE(s.scene->isUpdateScheduled());
    s.h.runFrames(2);
    EXPECT_NE(s.rules().flyingBallPosition(), frozen);
    EXPECT_EQ(dumpedScene(s), "GameScene");
}

// What the player sees of the board: every sprite of the ball batch (settling, bumping,
// bursting and dropping balls included), the rules' frame count and state hash.
struct BoardLook {
    int64_t rulesFrame = 0;
    uint64_t rulesHash = 0;
    std::vector<std::tuple<int, float, float, float, int, bool>> sprites;
    bool operator==(const BoardLook&) const = default;
};

void PrintTo(const BoardLook& look, std::ostream* os)
{
    *os << "rules frame " << look.rulesFrame << ", hash " << look.rulesHash << ", sprites:";
    for (const auto& [tag, x, y, scale, opacity, visible] : look.sprites)
        *os << " " << tag << "@(" << x << "," << y << ")x" << scale << "/" << opacity << (visible ? "" : "h");
}

BoardLook lookOf(PlayScreen& s)
{
    BoardLook look{s.rules().now(), s.rules().stateHash(), {}};
    for (const auto& c : s.scene->boardView().batch()->children())
        look.sprites.emplace_back(c->tag(), c->position().x, c->position().y, c->scale(), c->opacity(),
                                  c->isVisible());
    return look;
}

// A full top row of colour 3 and a ball of colour 3 fired into it: a snap with its move
// and bump, the settled step, then a long burst. Returns two frames after the snap.
void fireIntoARow(PlayScreen& s)
{
    ASSERT_TRUE(s.startPlay());
    s.layout(fullRow(0, 3));
    s.scene->setLoadedBall(3);
    s.fireAt({240.0f, 700.0f});
    for (int i = 0; i < 120 && s.rules().flying(); ++i) s.h.runFrames(1);
    ASSERT_FALSE(s.rules().flying());
    s.h.runFrames(2);
}

TEST(PauseDialog, RulesAndSpritesStopTogetherAndResumeInStep)
{
    PlayScreen paused(1);
    fireIntoARow(paused);
    PlayScreen twin(1); // the same game, never paused
    fireIntoARow(twin);
    ASSERT_EQ(lookOf(paused), lookOf(twin));

    paused.h.back();
    const BoardLook atPause = lookOf(paused);
    paused.h.runSeconds(1.0);
    EXPECT_EQ(lookOf(paused), atPause) << "the board moved during the pause";
    tapButton(paused,
              dialogOf<game::GamePauseScene>(*paused.scene)->button(game::GamePauseScene::kResumeTag));
    paused.h.runSeconds(0.6);
    ASSERT_EQ(dialogOf<game::GamePauseScene>(*paused.scene), nullptr);

    // Frame for frame after the pause, the board looks as in the game that never paused.
    while (twin.rules().now() < paused.rules().now()) twin.h.runFrames(1);
    for (int frame = 0; frame < 40; ++frame) {
        ASSERT_EQ(lookOf(paused), lookOf(twin)) << "frame " << frame << " after the pause";
        paused.h.runFrames(1);
        twin.h.runFrames(1);
    }
}

TEST(PauseDialog, MusicAndSoundSwitchesWriteTheirKeys)
{
    PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    music = true;
    s.scene->backCallBack(*s.scene->hud().pauseButton());
    s.h.runSeconds(0.6);
    auto* pause = dialogOf<game::GamePauseScene>(*s.scene);
    ASSERT_NE(pause, nullptr);
    tapButton(s, pause->button(game::GamePauseScene::kMusicTag));
    EXPECT_FALSE(music);
    EXPECT_FALSE(game::GameSettings(*s.h.settings()).music());
    ASSERT_FALSE(s.h.audio()->calls().empty());
    EXPECT_EQ(s.h.audio()->calls().back().op, "pauseMusic");
    tapButton(s, pause->button(game::GamePauseScene::kMusicTag));
    EXPECT_TRUE(music);
    EXPECT_EQ(s.h.audio()->calls().back().op, "resumeMusic");
    tapButton(s, pause->button(game::GamePauseScene::kSoundTag));
    EXPECT_FALSE(sound_effect);
    EXPECT_FALSE(game::GameSettings(*s.h.settings()).soundEffect());
}

TEST(PauseDialog, HomeAndRestartLeaveThroughTheScreens)
{
    ScreenCounter screens;
    struct Case {
        int tag;
        int maps, plays;
    };
    for (const Case c :
         {Case{game::GamePauseScene::kHomeTag, 1, 0}, Case{game::GamePauseScene::kRestartTag, 0, 1}}) {
        SCOPED_TRACE(c.tag);
        screens.maps = screens.plays = 0;
        PlayScreen s(1);
        ASSERT_TRUE(s.startPlay());
        s.h.back();
        s.h.runSeconds(0.6);
        tapButton(s, dialogOf<game::GamePauseScene>(*s.scene)->button(c.tag));
        EXPECT_EQ(screens.maps, c.maps);
        EXPECT_EQ(screens.plays, c.plays);
    }
}

TEST(SaveMe, ALevelLostWithNoShotsLeftOffersIt)
{
    PlayScreen s(1);
    loseLevel(s);
    EXPECT_TRUE(s.scene->gameOver());
    EXPECT_FALSE(s.scene->playing());
    EXPECT_EQ(s.scene->saveMeDialog()->zOrder(), GameScene::kDialogZ);
    EXPECT_EQ(dumpedScene(s), "SaveMeDialog");
    s.h.back(); // the back key does nothing after the end
    EXPECT_EQ(dialogOf<game::GamePauseScene>(*s.scene), nullptr);
}

TEST(SaveMe, ContinueNeedsTwoHundredCoins)
{
    struct Case {
        int coins;
        bool continued;
    };
    for (const Case c : {Case{199, false}, Case{200, true}}) {
        SCOPED_TRACE(c.coins);
        PlayScreen s(1, [&](game::GameSettings& g) { g.setCoin(c.coins); });
        loseLevel(s);
        auto* saveMe = dynamic_cast<game::SaveMeDialog*>(s.scene->saveMeDialog());
        tapButton(s, saveMe->button(game::SaveMeDialog::kContinueTag));
        if (!c.continued) {
            // The free-coin offer opens; the save-me offer waits with its buttons off.
            EXPECT_EQ(s.scene->coins(), 199);
            ASSERT_NE(s.scene->getChildByTag(game::FreeCoinOffer::kTag), nullptr);
            EXPECT_NE(s.scene->getChildByTag(game::FreeCoinOffer::kVideoTag), nullptr);
            EXPECT_EQ(dumpedScene(s), "FreeCoinOffer");
            for (int tag : {9, 10, 11}) EXPECT_FALSE(saveMe->button(tag)->isEnabled());
            auto* offer =
                dynamic_cast<game::FreeCoinOffer*>(s.scene->getChildByTag(game::FreeCoinOffer::kTag));
            tapButton(s, offer->closeButton());
            EXPECT_EQ(s.scene->getChildByTag(game::FreeCoinOffer::kTag), nullptr);
            EXPECT_EQ(s.scene->getChildByTag(game::FreeCoinOffer::kVideoTag), nullptr);
            for (int tag : {9, 10, 11}) EXPECT_TRUE(saveMe->button(tag)->isEnabled());
            continue;
        }
        EXPECT_EQ(s.scene->coins(), 0);
        EXPECT_EQ(game::GameSettings(*s.h.settings()).coin(), 0);
        EXPECT_EQ(s.scene->saveMeDialog(), nullptr);
        EXPECT_EQ(s.rules().shotsLeft(), 9);
        s.h.back(); // nothing during the wait and the slide
        EXPECT_EQ(dialogOf<game::GamePauseScene>(*s.scene), nullptr);
        for (int i = 0; i < 600 && !s.scene->playing(); ++i) s.h.runFrames(1);
        EXPECT_TRUE(s.scene->playing());
        EXPECT_TRUE(s.scene->gameOver());
        EXPECT_EQ(s.rules().shotsLeft(), 9);
        // The lowest row is at most one row above the middle of the screen.
        const Board& b = s.board();
        const float lowest = b.getBallPosition(b.getAllBallHeight() - 1, 0).y;
        EXPECT_GE(lowest, 400.0f + b.geometry().rowHeight - 0.5f);
    }
}

// The free-coin card fills the same share of its panel on a small and a large window.
TEST(SaveMe, TheFreeCoinCardKeepsItsSizeBesideThePanel)
{
    std::vector<float> shares;
    for (engine::Size window : {engine::Size(480, 800), engine::Size(960, 1600)}) {
        SCOPED_TRACE(window.width);
        fizztest::HarnessOptions options;
        options.window = window;
        PlayScreen s(
            1, [](game::GameSettings& g) { g.setCoin(0); }, options);
        loseLevel(s);
        tapButton(s, dynamic_cast<game::SaveMeDialog*>(s.scene->saveMeDialog())
                         ->button(game::SaveMeDialog::kContinueTag));
        engine::Node* menu = s.scene->getChildByTag(game::FreeCoinOffer::kVideoTag);
        ASSERT_NE(menu, nullptr);
        ASSERT_FALSE(menu->children().empty());
        shares.push_back(menu->children().front()->boundingBox().size.width / window.width);
    }
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_GT(shares[0], 0.4f);
    EXPECT_NEAR(shares[1], shares[0], 0.01f);
}

TEST(SaveMe, SkipSavesProgressAndTheNextLevelExceptAfterTheLast)
{
    ScreenCounter screens;
    struct Case {
        int level;
        int coins;
        bool skipped;
        bool willNext;
    };
    for (const Case c :
         {Case{129, 500, true, true}, Case{130, 500, true, false}, Case{130, 499, false, false}}) {
        SCOPED_TRACE(c.level);
        screens.maps = 0;
        PlayScreen s(c.level, [&](game::GameSettings& g) {
            g.setCoin(c.coins);
            g.setCompleteLevel(c.level - 1);
        });
        loseLevel(s);
        // The losing shot may have collected a coin ball on its way: the player holds the
        // case's coins when the dialog is up.
        s.scene->setCoinValue(c.coins);
        tapButton(
            s,
            dynamic_cast<game::SaveMeDialog*>(s.scene->saveMeDialog())->button(game::SaveMeDialog::kSkipTag));
        game::GameSettings settings(*s.h.settings());
        EXPECT_EQ(settings.completeLevel(), c.skipped ? c.level : c.level - 1);
        EXPECT_EQ(settings.levelWillNext(), c.willNext);
        EXPECT_EQ(screens.maps, c.skipped ? 1 : 0);
        EXPECT_EQ(s.scene->coins(), c.skipped ? 0 : c.coins);
        EXPECT_EQ(s.scene->getChildByTag(game::FreeCoinOffer::kTag) != nullptr, !c.skipped);
    }
}

TEST(SaveMe, GivingUpShowsTheFailDialogWithRetry)
{
    ScreenCounter screens;
    PlayScreen s(3);
    loseLevel(s);
    tapButton(
        s, dynamic_cast<game::SaveMeDialog*>(s.scene->saveMeDialog())->button(game::SaveMeDialog::kCloseTag));
    EXPECT_EQ(s.scene->saveMeDialog(), nullptr);
    auto* fail = dialogOf<game::GameFailScene>(*s.scene);
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(dumpedScene(s), "GameFailScene");
    EXPECT_EQ(s.soundCount(7), 1);
    s.h.runSeconds(0.6);
    EXPECT_NEAR(fail->positionY(), 0.0f, 0.01f);
    tapButton(s, fail->retryButton());
    EXPECT_EQ(screens.plays, 1);
}

TEST(SuccessDialog, StarsAppearOnePerHalfSecond)
{
    ScreenCounter screens;
    PlayScreen s(5, [](game::GameSettings& g) { g.setIsRated(true); });
    game::GameSettings settings(*s.h.settings());
    settings.setTargetScore(1000);
    settings.setLevelScore(1600);
    settings.setHighscore(5, 1700);
    const int sounds = s.soundCount(16);
    auto dialog = game::GameSuccessScene::create();
    ASSERT_NE(dialog, nullptr);
    s.scene->addChild(dialog, GameScene::kDialogZ);
    EXPECT_EQ(dialog->starsToShow(), 2);
    EXPECT_EQ(dialog->best(), 1700);
    s.h.runSeconds(0.45);
    EXPECT_EQ(dialog->starsShown(), 0);
    s.h.runSeconds(0.1);
    EXPECT_EQ(dialog->starsShown(), 1);
    s.h.runSeconds(0.5);
    EXPECT_EQ(dialog->starsShown(), 2);
    s.h.runSeconds(1.0);
    EXPECT_EQ(dialog->starsShown(), 2);
    EXPECT_EQ(s.soundCount(16) - sounds, 2);
    EXPECT_TRUE(dialog->star(2)->isVisible());
    EXPECT_FALSE(dialog->star(3)->isVisible());
    tapButton(s, dialog->button(game::GameSuccessScene::kNextTag));
    EXPECT_TRUE(game::GameSettings(*s.h.settings()).levelWillNext());
    EXPECT_EQ(screens.maps, 1);
}

} // namespace
} // namespace playtest
