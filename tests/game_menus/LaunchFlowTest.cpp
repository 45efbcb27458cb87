// From launch to the map: the splash's wait, what the start menu prepares (music, effects,
// art, start-up settings), its toggles and Play, and the loading screen's way on. Also the
// direct way into play (--level), which must prepare the same.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/NullAudioBackend.h"
#include "engine/render/Resources.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/app/GameContext.h"
#include "game/app/Globals.h"
#include "game/app/LaunchSetup.h"
#include "game/menus/ExitScene.h"
#include "game/menus/LoadingScene.h"
#include "game/menus/StartScene.h"
#include "tests/game_map/FlowScreen.h"

namespace {

using flowtest::FlowScreen;
using game::Screen;
using game::StartScene;

// Matches the exact op name over the whole recorded log, start-up included, so a test that counts
// what one action causes has to clear the log first.
int count(const engine::NullAudioBackend& audio, const std::string& op)
{
    const auto& calls = audio.calls();
    return int(std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.op == op; }));
}

TEST(LaunchFlow, TheSplashGivesWayToTheStartMenuAfterThreeAndAHalfSeconds)
{
    FlowScreen f(Screen::Splash);
    EXPECT_EQ(f.sceneName(), "SplashScene");
    // 3.4 seconds stays short of the 3.5 second wait and the further 0.2 makes 3.6, so the two
    // checks hold the change to that narrow window.
    f.h.runSeconds(3.4);
    EXPECT_EQ(f.sceneName(), "SplashScene");
    f.h.runSeconds(0.2);
    EXPECT_EQ(f.sceneName(), "StartScene");
    EXPECT_TRUE(f.runUntil("StartScene", 1));
}

TEST(LaunchFlow, TheStartMenuPreparesMusicEffectsArtAndSettings)
{
    struct Case {
        bool musicOn;
        bool paused;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        FlowScreen f(Screen::StartMenu, [&](game::GameSettings& s) {
            s.setMusic(c.musicOn);
            // Each stored value is seeded so that doing nothing would show: the completed level 7
            // must become the map's centre, and both flags start true because the menu has to
            // clear them.
            s.setCompleteLevel(7);
            s.setLevelWillNext(true);
            s.setGameoverShopShow(true);
        });
        auto& audio = *f.h.audio();
        EXPECT_EQ(music, c.musicOn);
        // Music starts once even when it is switched off, and is then paused. That leaves a track
        // in place for the toggle to resume later.
        EXPECT_EQ(count(audio, "playMusic"), 1);
        EXPECT_EQ(count(audio, "pauseMusic"), c.paused ? 1 : 0) << c.musicOn;
        EXPECT_EQ(count(audio, "preloadEffect"), 16);
        EXPECT_TRUE(f.h.services().resources->spriteFrames().has("bubble_1.png") ||
                    !f.h.services().resources->spriteFrames().has("btn_play.png"));
        EXPECT_NE(f.h.services().resources->animations().animationByName("bomb_effect_animation"), nullptr);
        auto s = f.settings();
        EXPECT_EQ(s.mapCenterLevel(), 7);
        EXPECT_FALSE(s.levelWillNext());
        EXPECT_FALSE(s.gameoverShopShow());
    }
}

TEST(LaunchFlow, TheTogglesFlipWriteAndPauseOrResume)
{
    FlowScreen f(Screen::StartMenu, [](game::GameSettings& s) { s.setMusic(false); });
    auto* menu = f.layer<StartScene>();
    ASSERT_NE(menu, nullptr);
    // Drops the start-up calls. With music off the menu has already paused once, so without this
    // the pauseMusic count below would be 2.
    f.h.audio()->clear();
    FlowScreen::press(menu->musicToggle());
    EXPECT_TRUE(music);
    EXPECT_TRUE(f.settings().music());
    EXPECT_EQ(count(*f.h.audio(), "resumeMusic"), 1);
    FlowScreen::press(menu->musicToggle());
    EXPECT_FALSE(f.settings().music());
    EXPECT_EQ(count(*f.h.audio(), "pauseMusic"), 1);
    FlowScreen::press(menu->soundToggle());
    EXPECT_FALSE(sound_effect);
    EXPECT_FALSE(f.settings().soundEffect());
    // With sound effects off the next click is silent.
    f.h.audio()->clear();
    // The click sound goes by the setting as it was before the flip: this press switches effects
    // back on and still plays nothing.
    FlowScreen::press(menu->soundToggle());
    EXPECT_TRUE(f.settings().soundEffect());
    EXPECT_TRUE(f.h.audio()->effectsPlayed().empty());
}

TEST(LaunchFlow, PlayLeadsThroughTheLoadingScreenToTheMap)
{
    FlowScreen f(Screen::StartMenu);
    auto* menu = f.layer<StartScene>();
    FlowScreen::press(menu->playMenu()->getChildByTag(StartScene::kPlayTag));
    // The press itself sets the destination, before a frame runs; the state dump must still show
    // it once the loading screen is up.
    EXPECT_EQ(next_screen, 1);
    EXPECT_TRUE(f.runUntil("LoadingScene", 1));
    EXPECT_EQ(f.state()["next_screen"], 1);
    f.h.runSeconds(2.3);
    EXPECT_EQ(f.sceneName(), "LoadingScene");
    EXPECT_TRUE(f.runUntil("SelectLevelScene", 1.5));
}

TEST(LaunchFlow, TheLoadingScreenStaysUpForAnUnknownDestination)
{
    FlowScreen f(Screen::Loading);
    // 4 seconds is longer than the 2.3 + 1.5 within which the Play test must reach the map, so
    // still being here means the wait ran out and 7 led nowhere.
    next_screen = 7;
    f.h.runSeconds(4);
    EXPECT_EQ(f.sceneName(), "LoadingScene");
}

TEST(LaunchFlow, TheBackKeyOnTheStartMenuOpensOneExitDialog)
{
    FlowScreen f(Screen::StartMenu);
    // No frame runs between the two presses, so the second must find the dialog already marked
    // open; it may neither add another nor close the first.
    f.h.back();
    f.h.back();
    f.h.runFrames(2);
    EXPECT_EQ(f.sceneName(), "StartScene");
    EXPECT_TRUE(isExitSceneOpen);
    int dialogs = 0;
    // The dialog is a child of the start layer and not a scene of its own, which is why the scene
    // name stays the same and the dialogs are counted by type here.
    for (const auto& child : f.layer<StartScene>()->children())
        dialogs += dynamic_cast<game::ExitScene*>(child.get()) ? 1 : 0;
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(f.layer<StartScene>()->playMenu()->isEnabled());
}

TEST(LaunchFlow, PlayReachedDirectlyReadsTheSameLaunchSettings)
{
    FlowScreen f(Screen::Splash, [](game::GameSettings& s) {
        s.setSoundEffect(false);
        s.setMusic(false);
    });
    // The globals are set opposite to the stored values, so they can only read false below if
    // prepareLaunch copied the settings into them.
    sound_effect = true;
    music = true;
    game::prepareLaunch(game::gameContext());
    EXPECT_FALSE(sound_effect);
    EXPECT_FALSE(music);
    EXPECT_EQ(count(*f.h.audio(), "pauseMusic"), 1);
}

} // namespace
