// The command line and the input-script format.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <climits>
#include <sstream>

#include "platform/sdl/DesktopRunner.h"
#include "platform/sdl/InputScript.h"

using namespace platform;

namespace {
// Feeds command lines and script text to the two parsers and checks what they accept, what they
// refuse and how they report it. The command-line tests share one helper that builds an argc/argv
// pair; its empty result means the run may go on, while a number is the exit status to stop with.
// The script tests read from string streams and check the events, clock and end frame, or the
// number of the line that was refused. The acceptance tests and the tables of bad input meet at
// the limits, so a changed bound has to be changed in both.
std::optional<int> parse(std::vector<std::string> args, DesktopOptions& o, const GameOptionsHook& hook = {})
{
    // The program name goes in before the pointers are collected, since inserting moves the
    // strings and would leave earlier pointers stale. args is a by-value copy, so the strings live
    // until parsing returns.
    args.insert(args.begin(), "fizzpaw-land");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return parseDesktopOptions(int(argv.size()), argv.data(), o, hook);
}
} // namespace

TEST(CommandLine, ParsesTheRunnerOptions)
{
    DesktopOptions o;
    ASSERT_EQ(parse({"--size", "720x1280", "--seed", "42", "--headless", "--frames", "120", "--screenshot",
                     "out.png", "--resources", "/r", "--data-dir", "/d", "--stats", "--no-sound"},
                    o),
              std::nullopt);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.seed, 42);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.resources, "/r");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_TRUE(o.stats);
    EXPECT_TRUE(o.noSound);
    // A second, untouched object shows the defaults without values left over from the first parse.
    DesktopOptions d;
    ASSERT_EQ(parse({}, d), std::nullopt);
    EXPECT_EQ(d.width, 480);
    EXPECT_EQ(d.height, 800);
    // An absent seed stays distinct from a given one, even from 0.
    EXPECT_FALSE(d.seed.has_value());
    EXPECT_FALSE(d.noSound); // a plain start plays music and sounds
    EXPECT_FALSE(d.resources.empty());
}

TEST(CommandLine, BadOptionsExitWithStatusTwo)
{
    // An existing directory, used below as an output path that cannot be opened as a file.
    const std::string folder = testing::TempDir();
    // The size rows sit one step outside what the next test accepts: 15 against 16, and 16385
    // against 16384.
    const std::vector<std::vector<std::string>> table = {
        {"--bogus"},
        {"stray"},
        {"--record", "a", "--replay", "b"},
        // Sizes: the shape, the bounds, and numbers that would wrap around (2^32 + 480).
        {"--size", "480"},
        {"--size", "axb"},
        {"--size", "480x800x3"},
        {"--size", "x800"},
        {"--size", "480x"},
        {"--size", "15x800"},
        {"--size", "480x16385"},
        {"--size", "4294967776x800"},
        {"--size", "480x99999999999999999999"},
        // Numbers: not numbers, out of range, overflowing, with trailing text, empty.
        {"--frames", "-3"},
        {"--frames", "99999999999999999999"},
        {"--frames", "12x"},
        {"--frames", ""},
        {"--seed", "twelve"},
        {"--seed", "99999999999999999999"},
        {"--seed", "-99999999999999999999"},
        {"--seed", ""},
        {"--seed", "1.5"},
        // Names: empty (an empty --data-dir would fall back to the player's real folder).
        {"--data-dir", ""},
        {"--resources", ""},
        {"--replay", ""},
        // Outputs that cannot be made: empty, a folder, in a folder that does not exist.
        {"--screenshot", ""},
        {"--screenshot", folder},
        {"--screenshot", "/no/such/folder/shot.png"},
        {"--record", ""},
        {"--record", folder},
        {"--record", "/no/such/folder/run.txt"},
    };
    for (const auto& args : table) {
        DesktopOptions o;
        // Captured anew for each row, so the checks below see that row's message alone.
        testing::internal::CaptureStderr();
        const std::string what = args[0] + (args.size() > 1 ? " \"" + args[1] + "\"" : "");
        EXPECT_EQ(parse(args, o), 2) << what;
        const std::string err = testing::internal::GetCapturedStderr();
        // Exactly one newline means a single-line message; a usage dump would fail here and at the
        // length check.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_LT(err.size(), 120u) << err;
    }
    DesktopOptions o;
    testing::internal::CaptureStdout();
    // Help also stops the run, but with status 0 and its text on stdout, where the bad options
    // give 2 and write to stderr.
    EXPECT_EQ(parse({"--help"}, o), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("--replay"), std::string::npos);
}

TEST(CommandLine, NumbersAtTheirBoundsAreTaken)
{
    DesktopOptions o;
    // The capital X is accepted as the separator too. Zero frames is valid although -3 is refused
    // above, and the seed is the lowest 64-bit value, which equals LONG_MIN where long has 64
    // bits.
    ASSERT_EQ(parse({"--size", "16X16384", "--frames", "0", "--seed", "-9223372036854775808"}, o),
              std::nullopt);
    EXPECT_EQ(o.width, 16);
    EXPECT_EQ(o.height, 16384);
    EXPECT_EQ(o.frames, 0);
    EXPECT_EQ(o.seed, LONG_MIN);
}

TEST(CommandLine, TheGameAddsItsOwnOptions)
{
    int level = 0;
    GameOptionsHook hook;
    // The hook adds to the same CLI::App that holds the runner's options, so both kinds can be
    // mixed on one line. The option writes through a reference to level, which must therefore
    // outlive the parse.
    hook.addOptions = [&](CLI::App& app) { app.add_option("--level", level); };
    DesktopOptions o;
    EXPECT_EQ(parse({"--level", "17", "--seed", "3"}, o, hook), std::nullopt);
    EXPECT_EQ(level, 17);
    EXPECT_EQ(o.seed, 3);
}

TEST(InputScript, ParsesEventsCommentsAndTheClock)
{
    // Covers the forms that yield no event: a comment line, a blank line, and a trailing comment
    // after a move. Leading spaces are ignored, and two events may share frame 3.
    std::istringstream in("# a run\n"
                          "clock 1767268800 5\n"
                          "0 down 10 20\n"
                          "  3 move 11.5 20.25   # dragging\n"
                          "\n"
                          "3 up 12 21\n"
                          "9 back\n10 background\n12 foreground\n14 end\n");
    InputScript s;
    int line = 0;
    std::string err;
    ASSERT_TRUE(parseInputScript(in, s, line, err)) << line << ": " << err;
    // Six are down, move, up, back, background and foreground; clock and end go to their own
    // fields instead of the event list.
    ASSERT_EQ(s.events.size(), 6u);
    EXPECT_EQ(s.events[1], (InputEvent{3, InputEvent::Kind::Move, 11.5f, 20.25f}));
    EXPECT_EQ(s.events[3].kind, InputEvent::Kind::Back);
    EXPECT_EQ(s.clockSeconds, 1767268800);
    EXPECT_EQ(s.clockDay, 5);
    EXPECT_EQ(s.endFrame, 14u);
    // Writes the script out and parses it again. The clock is not written, so only the events and
    // the end frame are compared.
    std::ostringstream out;
    for (const auto& e : s.events) writeInputEvent(out, e);
    writeInputEnd(out, *s.endFrame);
    std::istringstream again(out.str());
    InputScript t;
    ASSERT_TRUE(parseInputScript(again, t, line, err));
    EXPECT_EQ(t.events, s.events);
    EXPECT_EQ(t.endFrame, s.endFrame);
}

TEST(InputScript, TakesValuesUpToItsBounds)
{
    // A drag may leave the window; the last frame and clock second a script may name.
    std::istringstream in("clock 253402300799 31\n0 down -500 900\n2147483647 up 999999 -999999\n" +
                          std::string(4000, ' ') + "\n");
    InputScript s;
    int line = 0;
    std::string err;
    ASSERT_TRUE(parseInputScript(in, s, line, err)) << line << ": " << err;
    // The line of 4000 spaces counts as blank and adds nothing, while 5000 spaces are refused in
    // the next test.
    ASSERT_EQ(s.events.size(), 2u);
    EXPECT_EQ(s.events[0], (InputEvent{0, InputEvent::Kind::Down, -500.0f, 900.0f}));
    // The highest frame accepted, 2^31 - 1; the next test refuses 2147483648.
    EXPECT_EQ(s.events[1].frame, 2147483647u);
    EXPECT_EQ(s.clockSeconds, 253402300799);
}

TEST(InputScript, NamesTheFirstMalformedLine)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {"0 down 1 2\nx down 1 2\n", 2},
        {"0 down 1\n", 1},
        {"0 tap 1 2\n", 1},
        {"# ok\n\n0 back now\n", 3},
        {"5 up 1 2\n4 up 1 2\n", 2},
        {"0 down 1 nan\n", 1},
        {"clock soon 3\n", 1},
        {"7\n", 1},
        {"3 end\n4 back\n", 2},
        {"3 end now\n", 1},
        {"5 back\n3 end\n", 2},
        // Bounds: a line longer than any event, a clock or frame that would overflow the
        // step arithmetic, a point that is nowhere near the window.
        {"0 back\n" + std::string(5000, ' ') + "\n", 2},
        {"0 back #" + std::string(5000, 'x') + "\n", 1},
        {"clock 9223372036854775807 1\n", 1},
        {"clock -1 1\n", 1},
        {"clock 99999999999999999999 1\n", 1},
        {"18446744073709551615 back\n", 1},
        {"18446744073709551616 back\n", 1},
        {"2147483648 end\n", 1},
        {"0 down 1e37 20\n", 1},
        {"0 up 20 -1000001\n", 1},
        {"0 move inf 20\n", 1},
    };
    for (const auto& [text, expected] : cases) {
        std::istringstream in(text);
        InputScript s;
        // Reset for each case; no case expects 0, so a parser that left line unset would be
        // noticed.
        int line = 0;
        std::string err;
        EXPECT_FALSE(parseInputScript(in, s, line, err)) << text;
        EXPECT_EQ(line, expected) << text;
        EXPECT_FALSE(err.empty());
    }
}
