// The shared globals: their values when the process starts, and resetGlobals() putting the
// same values back (tests launch the application many times in one process).
#include <gtest/gtest.h>

#include <string>

#include "game/app/Globals.h"

namespace {

struct Snapshot {
    float width, height, scaleX, scaleY, scaleN, retina;
    bool music, soundEffect, exitGame, exitSceneOpen;
    int nextScreen;
    std::string font;
};

Snapshot take()
{
    return {winSize.width, winSize.height, fScaleX,    fScaleY,         fScaleN,     fScaleRetina,
            music,         sound_effect,   isExitGame, isExitSceneOpen, next_screen, fontList};
}

void expectStartValues(const Snapshot& s, const char* when)
{
    EXPECT_EQ(s.width, 0.0f) << when;
    EXPECT_EQ(s.height, 0.0f) << when;
    EXPECT_EQ(s.scaleX, 0.0f) << when;
    EXPECT_EQ(s.scaleY, 0.0f) << when;
    EXPECT_EQ(s.scaleN, 0.0f) << when;
    EXPECT_EQ(s.retina, 0.0f) << when;
    EXPECT_FALSE(s.music) << when;
    EXPECT_FALSE(s.soundEffect) << when;
    EXPECT_FALSE(s.exitGame) << when;
    EXPECT_FALSE(s.exitSceneOpen) << when;
    EXPECT_EQ(s.nextScreen, 1) << when;
    EXPECT_EQ(s.font, "fonts/bauhaus 93.ttf") << when;
}

// Taken before the first test of the program runs, so no launch has touched them yet.
Snapshot atProcessStart;
class CaptureAtStart : public ::testing::Environment {
public:
    void SetUp() override { atProcessStart = take(); }
};
[[maybe_unused]] ::testing::Environment* const kCapture =
    ::testing::AddGlobalTestEnvironment(new CaptureAtStart);

TEST(Globals, StartValuesAndResetPutsThemBack)
{
    expectStartValues(atProcessStart, "at process start");

    game::setScreenMetrics({720, 1280}, 1440);
    music = sound_effect = isExitGame = isExitSceneOpen = true;
    next_screen = 2;
    fontList = "fonts/other.ttf";
    game::resetGlobals();
    expectStartValues(take(), "after resetGlobals");
}

} // namespace
