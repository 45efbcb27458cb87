// The screen switches: each named switch replaces the running scene with its own fade, the
// loading screen follows next_screen, and a scene a factory refused leaves the screen as is.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/app/SceneSwitch.h"
#include "tests/support/Harness.h"

namespace {

using game::SceneSwitch;

// Steps from the switch until the old scene has left the stage.
int stepsUntilTheOldSceneLeaves(fizztest::Harness& h, SceneSwitch s)
{
    h.run(engine::Node::create<engine::Scene>());
    auto next = engine::Node::create<engine::Scene>();
    game::switchScene(h.director(), s, next);
    h.runFrames(1); // the change is applied at the end of a step
    EXPECT_EQ(h.director().runningScene(), next.get());
    int steps = 0;
    while (h.director().outgoingScene() != nullptr && steps < 120) {
        h.runFrames(1);
        ++steps;
    }
    return steps;
}

TEST(SceneSwitch, EachSwitchFadesForItsTime)
{
    struct Case {
        SceneSwitch s;
        float fade;
        int steps; // at 60 steps a second
    };
    const Case cases[] = {
        {SceneSwitch::SplashToStartMenu, 0.5f, 30}, {SceneSwitch::StartMenuToLoading, 0.15f, 9},
        {SceneSwitch::LoadingToNext, 0.5f, 30},     {SceneSwitch::MapToLoading, 0.15f, 9},
        {SceneSwitch::MapToChallenge, 0.5f, 30},    {SceneSwitch::MapToStartMenu, 0.5f, 30},
        {SceneSwitch::PlayBackToMap, 0.5f, 30},     {SceneSwitch::PlayDialogToNext, 0.5f, 30},
        {SceneSwitch::ChallengeToNext, 0.5f, 30},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(game::fadeOf(c.s), c.fade) << static_cast<int>(c.s);
        fizztest::Harness h;
        EXPECT_EQ(stepsUntilTheOldSceneLeaves(h, c.s), c.steps) << static_cast<int>(c.s);
    }
}

TEST(SceneSwitch, LoadingScreenFollowsNextScreen)
{
    struct Case {
        int nextScreen;
        game::LoadingDestination to;
    };
    const Case cases[] = {{1, game::LoadingDestination::LevelMap},
                          {2, game::LoadingDestination::LevelPlay},
                          {0, game::LoadingDestination::None},
                          {3, game::LoadingDestination::None},
                          {-1, game::LoadingDestination::None}};
    for (const auto& c : cases) EXPECT_EQ(game::loadingDestination(c.nextScreen), c.to) << c.nextScreen;
}

TEST(SceneSwitch, NoSceneToShowKeepsTheRunningOne)
{
    fizztest::Harness h;
    auto current = h.run(engine::Node::create<engine::Scene>());
    game::switchScene(h.director(), SceneSwitch::MapToStartMenu, nullptr);
    h.runFrames(40);
    EXPECT_EQ(h.director().runningScene(), current.get());
    EXPECT_FALSE(h.director().fadeState().active);
}

} // namespace
