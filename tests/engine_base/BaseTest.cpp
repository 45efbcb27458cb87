/*
 * Checks the base value types and file helpers, using an independent reference where there is one:
 * std::round for the rounding, the C library's 48-bit generator for Random48. Transforms and
 * rectangles are checked with small hand-worked points. The file tests write real files under the
 * test temp folder and look at both the returned flag and the error text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/base/AffineTransform.h"
#include "engine/base/FileBytes.h"
#include "engine/base/Random48.h"
#include "engine/base/Rect.h"
#include "engine/base/SaturatingInt.h"

using engine::AffineTransform;
using engine::Random48;
using engine::Rect;
using engine::Vec2;

TEST(SaturatingInt, RoundsHalvesAwayFromZeroAsTheMathsLibraryDoes)
{
    // Its own rounding must give std::round's integer for every value a quad may carry.
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    // 0.49999999999999994 is the largest double below 0.5: adding 0.5 and truncating would give 1,
    // where std::round gives 0. The values around 4.5e15 lie where doubles stop having fractions,
    // and 1e30 is far outside int, so both sides saturate.
    for (double v : {0.0, -0.0, 0.49999999999999994, 0.5, -0.5, 1.5, 2.5, -2.5, 0.5000001, -1.4999999, 7.25,
                     -7.75, 1e15 + 0.5, -1e15 - 0.5, 4503599627370495.5, 4503599627370497.0, 1e30, -1e30})
        EXPECT_EQ(engine::saturatingRound(v), engine::saturatingInt(std::round(v))) << v;
    for (float f : {0.5f, 1.5f, 100.49999f, 100.5f, -63.5f, 8388607.5f, 8388609.0f})
        EXPECT_EQ(engine::saturatingRound(f), engine::saturatingInt(std::round(double(f)))) << f;
    // The extra 1e-9 makes the samples drift off exact multiples of 1/64, so they also land just
    // beside the halves. Within 300 of zero nothing saturates, so a plain int cast is a fair
    // reference.
    for (double v = -300.0; v <= 300.0; v += 1.0 / 64 + 1e-9) // halves, near-halves, and all between
        ASSERT_EQ(engine::saturatingRound(v), int(std::round(v))) << v;
    // NaN has no nearest integer and gives 0, while infinities stop at 2^30 either way, short of
    // the int limits.
    EXPECT_EQ(engine::saturatingRound(nan), 0);
    EXPECT_EQ(engine::saturatingRound(inf), 1 << 30);
    EXPECT_EQ(engine::saturatingRound(-inf), -(1 << 30));
}

TEST(Random48, MatchesTheCLibraryForSeveralSeeds)
{
    // Includes a negative seed and one wider than 32 bits, of which srand48 uses only the low 32.
    for (long seed : {0L, 1L, 42L, 1767268800L, -7L, 0x7fffffffL, 0x123456789abL}) {
        // The C generator's state is shared by the whole process, so it is reseeded for each seed
        // and drawn in step with Random48.
        srand48(seed);
        Random48 r(seed);
        for (int i = 0; i < 2000; ++i) {
            long expected = lrand48();
            ASSERT_EQ(r.next(), expected) << "seed " << seed << " draw " << i;
        }
    }
}

TEST(Random48, DoubleDrawsMatchDrand48AndReseedReplays)
{
    srand48(99);
    Random48 r(99);
    for (int i = 0; i < 100; ++i) ASSERT_DOUBLE_EQ(r.nextDouble(), drand48());
    r.seed(5);
    int32_t a = r.next(), b = r.next();
    r.seed(5);
    EXPECT_EQ(r.next(), a);
    EXPECT_EQ(r.next(), b);
    EXPECT_GE(a, 0);
}

TEST(AffineTransform, ConcatAppliesFirstThenSecond)
{
    AffineTransform scale = AffineTransform::scaling(2, 3);
    AffineTransform move = AffineTransform::translation(10, 20);
    // Scaling first takes (1, 1) to (2, 3), then the move gives (12, 23). In the other order it
    // goes to (11, 21), then (22, 63).
    Vec2 p = concat(scale, move).apply(Vec2{1, 1});
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 23);
    Vec2 q = concat(move, scale).apply(Vec2{1, 1});
    EXPECT_FLOAT_EQ(q.x, 22);
    EXPECT_FLOAT_EQ(q.y, 63);
}

TEST(AffineTransform, RotationIsClockwiseAndInvertRoundTrips)
{
    Vec2 p = AffineTransform::rotation(90).apply(Vec2{1, 0});
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, -1, 1e-6); // +x turns towards -y: clockwise on a y-up screen
    AffineTransform t = concat(concat(AffineTransform::rotation(33), AffineTransform::scaling(2, 0.5f)),
                               AffineTransform::translation(-4, 9));
    Vec2 back = t.invert().apply(t.apply(Vec2{3, -7}));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, -7, 1e-4);
    // A zero scale flattens the x axis and cannot be undone; invert answers with the identity.
    EXPECT_EQ(AffineTransform::scaling(0, 1).invert(), AffineTransform::identity());
}

TEST(Rect, ContainsAndIntersectsIncludeEdges)
{
    Rect r{0, 0, 10, 20};
    struct Case {
        Vec2 p;
        bool inside;
    };
    for (const Case& c : {Case{{0, 0}, true}, Case{{10, 20}, true}, Case{{5, 10}, true},
                          Case{{10.01f, 5}, false}, Case{{5, -0.01f}, false}}) {
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    // The two rectangles share only the corner (10, 20), which counts as meeting.
    EXPECT_TRUE(r.intersects(Rect{10, 20, 5, 5}));
    EXPECT_FALSE(r.intersects(Rect{10.5f, 0, 5, 5}));
    EXPECT_TRUE(r.intersects(Rect{-5, -5, 30, 30}));
}

TEST(FileBytes, OnlyRegularFilesWithinTheBoundAreRead)
{
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "fizz-file-bytes";
    // A pipe left by an earlier run would make mkfifo fail.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string error;
    // The explicit length keeps the bytes after the embedded NUL. The file is then exactly 11
    // bytes: a bound of 11 reads it, a bound of 10 refuses it.
    ASSERT_TRUE(engine::writeFileBytes(dir / "a.txt", std::string("hello\0there", 11), error)) << error;
    std::string text;
    ASSERT_TRUE(engine::readFileBytes(dir / "a.txt", text, error, 11)) << error;
    EXPECT_EQ(text, std::string("hello\0there", 11));
    const std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Each refused with a reason and nothing read; a pipe or /dev/zero would never end.
    for (const auto& [path, bound] : std::vector<std::pair<std::filesystem::path, std::size_t>>{
             {dir / "a.txt", 10}, {dir, 100}, {"/dev/zero", 100}, {fifo, 100}, {dir / "missing", 100}}) {
        // Filled beforehand so that a refusal must be seen to clear the text; the error is emptied
        // so each path has to supply its own reason.
        text = "stale";
        error.clear();
        EXPECT_FALSE(engine::readFileBytes(path, text, error, bound)) << path;
        EXPECT_TRUE(text.empty()) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    std::filesystem::remove_all(dir);
}

TEST(FileBytes, AWriteThatDoesNotReachTheFileIsReported)
{
    std::string error;
    // The first path is a folder, and the second lies in a folder that does not exist.
    for (const std::filesystem::path& path :
         {std::filesystem::path(testing::TempDir()), std::filesystem::path("/no/such/folder/x")}) {
        error.clear();
        EXPECT_FALSE(engine::writeFileBytes(path, "data", error)) << path;
        EXPECT_FALSE(error.empty());
    }
    // This Linux device opens normally but fails writes for lack of space, so the failure has to
    // be noticed after the open. Systems without it skip the check.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(engine::writeFileBytes("/dev/full", "data", error));
        EXPECT_NE(error.find("space"), std::string::npos) << error;
    }
}
