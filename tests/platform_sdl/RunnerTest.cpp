// The desktop runner end to end in --headless mode: replayed input reaches the game at
// the recorded steps, the calendar is the recorded one, a screenshot is written, and a
// malformed replay stops with status 2; the steps and their times are the test platform's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Clock.h"
#include "engine/render/Image.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Services.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/DesktopRunner.h"
#include "platform/sdl/ImageFile.h"
#include "platform/sdl/InputScript.h"
#include "tests/support/TestFiles.h"

using namespace engine;
using namespace rendertest;

namespace {

struct Log {
    std::vector<std::string> lines;
    std::int64_t clockSeconds = 0;
    std::uint64_t steps = 0;    // steps run when the game ended
    std::int64_t endMillis = 0; // the clock's wall time then
    bool pushEvents = false;    // feed SDL's queue as a player would (windowed runs)
    bool logTimes = false;      // note the clock's wall time at every step
    std::vector<std::int64_t> stepMillis;
    Clock* clock = nullptr;
};

class RecordingLayer : public Layer {
public:
    explicit RecordingLayer(Log& log)
        : log_(log)
    {}
    bool init() override
    {
        setTouchEnabled(true);
        setKeypadEnabled(true);
        if (log_.pushEvents || log_.logTimes) scheduleUpdate();
        return true;
    }
    // A press, a drag, a release, Escape, then the window's close with one more press
    // queued behind it: that press reaches the game after its last step.
    void update(float) override
    {
        if (log_.logTimes) {
            log_.stepMillis.push_back(log_.clock->wallMillis());
            return;
        }
        SDL_Event e{};
        auto button = [&](Uint32 type, int x, int y) {
            e = {};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        };
        switch (director()->frameCount()) {
        case 3: button(SDL_MOUSEBUTTONDOWN, 10, 150); break;
        case 5:
            e.type = SDL_MOUSEMOTION;
            e.motion.x = 14;
            e.motion.y = 140;
            SDL_PushEvent(&e);
            break;
        case 6: button(SDL_MOUSEBUTTONUP, 14, 140); break;
        case 8:
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&e);
            break;
        case 12:
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            button(SDL_MOUSEBUTTONDOWN, 30, 30);
            break;
        default: break;
        }
    }
    bool touchBegan(Touch& t) override { return note("down", &t), true; }
    void touchMoved(Touch& t) override { note("move", &t); }
    void touchEnded(Touch& t) override { note("up", &t); }
    void keyBackClicked() override { note("back", nullptr); }

private:
    void note(const char* what, Touch* t)
    {
        std::ostringstream s;
        s << director()->frameCount() << ' ' << what;
        if (t) s << ' ' << t->location().x << ' ' << t->location().y;
        log_.lines.push_back(s.str());
    }
    Log& log_;
};

class TestApp : public Application {
public:
    explicit TestApp(Log& log)
        : log_(log)
    {}
    ~TestApp() override
    {
        if (director_) log_.steps = director_->frameCount();
        if (clock_) log_.endMillis = clock_->wallMillis();
    }
    bool applicationDidFinishLaunching(Services& s) override
    {
        director_ = s.director;
        clock_ = s.clock;
        log_.clock = s.clock;
        s.director->setDisplayStats(false); // as the game does at launch
        log_.clockSeconds = s.clock->secondsSinceEpoch();
        auto scene = Node::create<Scene>();
        scene->addChild(Node::create<RecordingLayer>(log_));
        s.director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { log_.lines.push_back("background"); }
    void applicationWillEnterForeground() override { log_.lines.push_back("foreground"); }

private:
    Log& log_;
    Director* director_ = nullptr;
    Clock* clock_ = nullptr;
};

int run(std::vector<std::string> args, Log& log)
{
    args.insert(args.begin(), "fizzpaw-land");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return platform::runDesktop(int(argv.size()), argv.data(),
                                [&] { return std::make_unique<TestApp>(log); });
}

} // namespace

TEST(DesktopRunner, ReplaysInputAtTheRecordedStepsAndWritesAScreenshot)
{
    TempDir dir;
    dir.write("run.txt", "# test run\nclock 1800000000 9\n0 down 10 20\n2 move 11 21\n2 up 11 21\n5 back\n6 "
                         "background\n7 foreground\n");
    const std::string shot = (dir.path / "shot.png").string();
    Log first, second;
    for (Log* log : {&first, &second}) {
        ASSERT_EQ(run({"--headless", "--replay", (dir.path / "run.txt").string(), "--data-dir", dir.str(),
                       "--resources", dir.str(), "--size", "120x200", "--screenshot", shot},
                      *log),
                  0);
    }
    // Events delivered before step n are seen when n steps have run.
    EXPECT_EQ(first.lines, (std::vector<std::string>{"0 down 10 20", "2 move 11 21", "2 up 11 21", "5 back",
                                                     "background", "foreground"}));
    EXPECT_EQ(second.lines, first.lines);
    EXPECT_EQ(first.clockSeconds, 1800000000);
    Image img;
    ASSERT_TRUE(platform::loadPng(shot, img));
    EXPECT_EQ(img.width, 120);
    EXPECT_EQ(img.height, 200);
}

// --headless is the test platform's loop: the same steps, and time kept by them alone,
// step n seeing round(n * 1000 / 60) ms.
TEST(DesktopRunner, AHeadlessRunStepsAndKeepsTimeAsTheTestPlatformDoes)
{
    TempDir dir;
    dir.write("run.txt", "clock 1800000000 9\n");
    Log program;
    program.logTimes = true;
    ASSERT_EQ(run({"--headless", "--no-draw", "--replay", (dir.path / "run.txt").string(), "--frames", "8",
                   "--data-dir", dir.str(), "--resources", dir.str(), "--size", "120x200"},
                  program),
              0);

    Log platform;
    platform.logTimes = true;
    {
        HeadlessPlatform headless(Size(120, 200));
        headless.clock().set(1800000000, 9);
        TestApp app(platform);
        ASSERT_TRUE(headless.launch(app));
        headless.runFrames(8);
    }

    const std::int64_t t0 = 1800000000000;
    EXPECT_EQ(program.stepMillis, (std::vector<std::int64_t>{t0, t0 + 17, t0 + 33, t0 + 50, t0 + 67, t0 + 83,
                                                             t0 + 100, t0 + 117}));
    EXPECT_EQ(platform.stepMillis, program.stepMillis);
    EXPECT_EQ(program.steps, 8u);
    EXPECT_EQ(platform.steps, 8u);
    EXPECT_EQ(program.endMillis, t0 + 133);
    EXPECT_EQ(platform.endMillis, program.endMillis);
}

TEST(DesktopRunner, MalformedReplayStopsWithItsLineNumber)
{
    TempDir dir;
    dir.write("bad.txt", "0 down 1 2\n\n3 jump 1 2\n");
    Log log;
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--headless", "--replay", (dir.path / "bad.txt").string(), "--data-dir", dir.str()}, log),
              2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("bad.txt:3:"), std::string::npos) << err;
    EXPECT_TRUE(log.lines.empty());
}

TEST(DesktopRunner, AReplayThatIsNoFileOrTooLargeIsRefusedBeforeTheRun)
{
    TempDir dir;
    // A sparse file past the bound costs no disk; reading it would cost the memory.
    dir.write("huge.txt", "");
    const std::string huge = (dir.path / "huge.txt").string();
    std::filesystem::resize_file(huge, platform::kMaxInputScriptBytes + 1);
    for (const std::string& replay :
         {dir.str(), std::string("/dev/zero"), huge, dir.str() + "/missing.txt"}) {
        Log log;
        testing::internal::CaptureStderr();
        EXPECT_EQ(run({"--headless", "--replay", replay, "--data-dir", dir.str()}, log), 2) << replay;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(log.steps, 0u) << replay; // the game never started
    }
}

TEST(DesktopRunner, AnOutputThatCannotBeWrittenFailsTheRunWithOneLine)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    TempDir dir;
    const std::string good = (dir.path / "good.png").string();
    // Each output in turn on a full disk, the other one fine.
    for (const auto& [option, other] : std::vector<std::pair<std::string, std::string>>{
             {"--screenshot", "--record"}, {"--record", "--screenshot"}}) {
        Log log;
        const std::string otherFile = (dir.path / (other == "--record" ? "run.txt" : "shot.png")).string();
        testing::internal::CaptureStderr();
        EXPECT_EQ(run({"--headless", "--frames", "2", "--data-dir", dir.str(), "--resources", dir.str(),
                       "--size", "64x64", option, "/dev/full", other, otherFile},
                      log),
                  1)
            << option;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("/dev/full"), std::string::npos) << err;
        EXPECT_EQ(log.steps, 2u); // the run itself went to its end
        EXPECT_GT(std::filesystem::file_size(otherFile), 0u) << other;
    }
}

TEST(DesktopRunner, ARecordedWindowedRunReplaysToTheSameEnd)
{
    // SDL's offscreen video driver stands in for a display, so this runs on CI too.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    const std::string recording = (dir.path / "run.txt").string();
    Log played;
    played.pushEvents = true;
    const int status =
        run({"--record", recording, "--data-dir", dir.str(), "--resources", dir.str(), "--size", "120x200"},
            played);
    if (status == 1) GTEST_SKIP() << "no window could be opened here";
    ASSERT_EQ(status, 0);
    std::ifstream in(recording);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Window points with the origin at the bottom left; the run's length closes the file.
    EXPECT_NE(text.find(" down 10 50\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" back\n"), std::string::npos) << text;
    EXPECT_NE(text.find(std::to_string(played.steps) + " end\n"), std::string::npos) << text;

    Log replayed;
    ASSERT_EQ(run({"--headless", "--replay", recording, "--data-dir", dir.str(), "--resources", dir.str(),
                   "--size", "120x200"},
                  replayed),
              0);
    ASSERT_GE(played.lines.size(), 5u);
    EXPECT_EQ(played.lines.back(), std::to_string(played.steps) + " down 30 170");
    EXPECT_EQ(replayed.lines, played.lines);
    EXPECT_EQ(replayed.steps, played.steps);
    EXPECT_EQ(replayed.clockSeconds, played.clockSeconds);
    // The recorded run kept time by its steps, so the replay's clock ends where it ended.
    EXPECT_EQ(replayed.endMillis, played.endMillis);
}

TEST(DesktopRunner, StatsOptionShowsTheOverlayEvenWhenTheGameSwitchesItOff)
{
    TempDir dir;
    const std::string shot = (dir.path / "stats.png").string();
    int white = 0;
    for (bool stats : {false, true}) {
        Log log;
        std::vector<std::string> args{"--headless", "--frames",     "3",       "--data-dir",
                                      dir.str(),    "--resources",  dir.str(), "--size",
                                      "120x200",    "--screenshot", shot};
        if (stats) args.push_back("--stats");
        ASSERT_EQ(run(args, log), 0);
        Image img;
        ASSERT_TRUE(platform::loadPng(shot, img));
        // The overlay's digits sit in the bottom-left corner, white on a dark box.
        white = 0;
        for (int y = img.height - 36; y < img.height; ++y)
            for (int x = 0; x < 64; ++x) white += img.pixels[std::size_t(y * img.width + x) * 4] > 200;
        EXPECT_EQ(white > 0, stats) << white;
    }
}
