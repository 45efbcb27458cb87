// Level play from the keyboard: the keys become a finger's touches on a real play screen,
// so a held arrow turns the shot, Space fires it, Tab swaps without firing.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayScreen.h"
#include "game/flow/KeyboardPlay.h"

namespace {

using game::KeyboardPlay;
using Key = KeyboardPlay::Key;

// Delivers the adapter's touches as the runner does.
void deliver(fizztest::Harness& h, const std::vector<KeyboardPlay::Touch>& touches)
{
    for (const auto& t : touches) {
        switch (t.phase) {
        case KeyboardPlay::Touch::Phase::Down: h.touchDown(t.point.x, t.point.y); break;
        case KeyboardPlay::Touch::Phase::Move: h.touchMove(t.point.x, t.point.y); break;
        case KeyboardPlay::Touch::Phase::Up: h.touchUp(t.point.x, t.point.y); break;
        }
    }
}

struct Keys {
    playtest::PlayScreen& s;
    KeyboardPlay k;
    void press(Key key)
    {
        deliver(s.h, k.key(s.h.director(), key, true));
        deliver(s.h, k.key(s.h.director(), key, false));
    }
    void hold(Key key, int steps)
    {
        deliver(s.h, k.key(s.h.director(), key, true));
        for (int i = 0; i < steps; ++i) {
            deliver(s.h, k.step(s.h.director()));
            s.h.runFrames(1);
        }
        deliver(s.h, k.key(s.h.director(), key, false));
    }
};

float flightDegrees(playtest::PlayScreen& s)
{
    const engine::Vec2 v = s.rules().flight().velocity();
    return std::atan2(v.y, v.x) * 180.0f / 3.14159265f;
}

TEST(KeyboardPlay, HeldArrowsTurnTheShotAndSpaceFiresIt)
{
    playtest::PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    Keys keys{s, {}};
    const int shots = s.rules().shotsLeft();
    // Left for 20 steps: 24 degrees counter-clockwise of straight up; Down takes a quarter back.
    keys.hold(Key::Left, 20);
    keys.press(Key::Down);
    EXPECT_NEAR(keys.k.angle(), 90.0f + 20 * KeyboardPlay::kTurnPerStep - KeyboardPlay::kFineStep, 1e-3f);
    keys.press(Key::Fire);
    ASSERT_TRUE(s.rules().flying());
    EXPECT_NEAR(flightDegrees(s), keys.k.angle(), 0.5f);
    EXPECT_EQ(s.rules().shotsLeft(), shots - 1);
    ASSERT_GE(s.settle(), 0);

    // Right far past the edge stops at the lowest aim; Space alone fires where it points.
    keys.hold(Key::Right, 200);
    EXPECT_FLOAT_EQ(keys.k.angle(), KeyboardPlay::kMinAngle);
    ASSERT_GE(s.settle(), 0);
    keys.press(Key::Fire);
    ASSERT_TRUE(s.rules().flying());
    EXPECT_NEAR(flightDegrees(s), KeyboardPlay::kMinAngle, 0.5f);
}

TEST(KeyboardPlay, TabSwapsTheBallsWithoutFiringEvenWhileAiming)
{
    playtest::PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    Keys keys{s, {}};
    const int shots = s.rules().shotsLeft();
    for (bool aiming : {false, true}) {
        if (aiming) keys.hold(Key::Left, 5);
        const int loaded = s.rules().loadedCode(), next = s.rules().nextCode();
        keys.press(Key::Swap);
        s.h.runFrames(20);
        EXPECT_FALSE(s.rules().flying()) << aiming;
        EXPECT_EQ(s.rules().shotsLeft(), shots) << aiming;
        EXPECT_EQ(s.rules().loadedCode(), next) << aiming;
        EXPECT_EQ(s.rules().nextCode(), loaded) << aiming;
    }
}

TEST(KeyboardPlay, OutsideLevelPlayTheKeysTouchNothing)
{
    fizztest::Harness h;
    KeyboardPlay k;
    EXPECT_TRUE(k.key(h.director(), Key::Fire, true).empty());
    EXPECT_TRUE(k.key(h.director(), Key::Left, true).empty());
    EXPECT_TRUE(k.step(h.director()).empty());
}

} // namespace
