// The angle between two points and the dotted aiming lines.
#include "PlayFixture.h"

#include "game/play/rules/Aiming.h"

#include <cmath>

namespace game::test {
namespace {

struct AngleCase {
    engine::Vec2 q;
    float degrees;
};

TEST(GetDegreeTwoPoints, TruncatesDifferencesAndKeepsTheGamesRounding)
{
    const AngleCase cases[] = {
        {{0, 100}, 90},      {{0, -5}, 270},      {{10, 0}, 0},       {{-10, 0}, 180},
        {{100, 100}, 45},    {{-100, -100}, 225}, {{100, -100}, 314}, // the game's pi rounds this one down
        {{-100, 100}, 134},  {{100, 173.2f}, 59}, // 173.2 is truncated to 173 before the arctangent
        {{10.9f, -0.5f}, 0},                      // dy truncates to 0: counts as dy >= 0
        {{50, 1}, 1},        {{-50, 1}, 178},     {{1, 50}, 88},      {{577, 100}, 9},
    };
    for (const AngleCase& c : cases) {
        EXPECT_EQ(Aiming::getDegreeTwoPoints({0, 0}, c.q), c.degrees) << c.q.x << "," << c.q.y;
        // Only the difference counts.
        EXPECT_EQ(Aiming::getDegreeTwoPoints({240, 142}, {240 + c.q.x, 142 + c.q.y}), c.degrees);
    }
}

TEST(HintLine, StraightUpStopsAtTheBoardTopOrAtTheFirstBall)
{
    {
        PlayFixture f;
        PlayRules& rules = f.start();
        rules.shooter().aimAt(PlayFixture::straightUp());
        // Dots every 30 points from y = 142; the one past the board top (y 802) is dropped.
        ASSERT_EQ(rules.hintDots().size(), 22u);
        for (const HintDot& d : rules.hintDots()) {
            EXPECT_NEAR(d.position.x, 240.0f, 0.01f);
            EXPECT_EQ(d.angle, 90.0f);
        }
    }
    {
        PlayFixture f;
        f.put(14, 1); // (228.75, 761.03): the dot at y = 742 comes within 0.6 d
        PlayRules& rules = f.start();
        rules.shooter().aimAt(PlayFixture::straightUp());
        EXPECT_EQ(rules.hintDots().size(), 20u);
    }
}

TEST(HintLine, PlainLineEndsAtTheWallAndGuideLineBounces)
{
    PlayFixture f;
    PlayRules& rules = f.start();
    const engine::Vec2 at30{240 + 300, 142 + 174};

    rules.shooter().aimAt(at30);
    EXPECT_EQ(rules.shooter().aimAngle(), 30.0f);
    // x = 240 + 25.98 i: the dot at 447.8 is the last before the wall at 453.75.
    EXPECT_EQ(rules.hintDots().size(), 9u);

    rules.shooter().aimGuideLineAt(at30);
    const auto& dots = rules.hintDots();
    // 15 points higher per dot: the dot at y = 802 is past the board top.
    ASSERT_EQ(dots.size(), 44u);
    int bounced = 0;
    for (const HintDot& d : dots) {
        EXPECT_GE(d.position.x, 26.25f);
        EXPECT_LE(d.position.x, 453.75f);
        if (d.angle == 150.0f) ++bounced;
    }
    EXPECT_GT(bounced, 0);
}

TEST(HintLine, OutsideFifteenToHundredSixtyFiveDegreesDrawsNothingButStillFires)
{
    PlayFixture f;
    PlayRules& rules = f.start();
    const engine::Vec2 tenDegrees{240 + 300, 142 + 53}; // y 195 is above the shooter area (192)
    ASSERT_EQ(Aiming::getDegreeTwoPoints({240, 142}, tenDegrees), 10.0f);
    rules.touchBegan(tenDegrees);
    EXPECT_TRUE(rules.hintDots().empty());
    rules.touchEnded(tenDegrees);
    EXPECT_TRUE(rules.flying());
}

TEST(HintLine, DotsCrawlAndRestartAtTheShooterNearABall)
{
    PlayFixture f;
    f.put(14, 1);
    PlayRules& rules = f.start();
    rules.touchBegan(PlayFixture::straightUp());
    const engine::Vec2 firstBefore = rules.hintDots()[0].position;
    const engine::Vec2 lastBefore = rules.hintDots().back().position; // y = 712, 30 short of the ball
    const auto stepTicks = [&](int ticks) {
        const int target = f.count(PlayEventKind::HintDotsMoved) + ticks;
        for (int i = 0; i < 100 * ticks && f.count(PlayEventKind::HintDotsMoved) < target; ++i)
            f.stepFrames(1);
    };
    const int frameBefore = f.frame;
    stepTicks(1);
    EXPECT_LE(f.frame - frameBefore, 7); // every 0.1 s
    EXPECT_FLOAT_EQ(rules.hintDots()[0].position.y, firstBefore.y + 2.0f);
    EXPECT_FLOAT_EQ(rules.hintDots().back().position.y, lastBefore.y + 2.0f);
    // 2 points per tick: at y = 738 (tick 13) the last dot is within 0.6 d of the ball
    // and starts again at the shooter with the aim angle.
    stepTicks(11);
    EXPECT_FLOAT_EQ(rules.hintDots().back().position.y, 736.0f);
    stepTicks(1);
    EXPECT_FLOAT_EQ(rules.hintDots().back().position.y, 142.0f);
    EXPECT_EQ(rules.hintDots().back().angle, 90.0f);
    rules.touchEnded({240, 100}); // in the shooter area: no shot, dots gone
    EXPECT_TRUE(rules.hintDots().empty());
    EXPECT_FALSE(rules.flying());
}

} // namespace
} // namespace game::test
