// The desktop runner end to end in --headless mode: replayed input reaches the game at
// the recorded steps, the calendar is the recorded one, a screenshot is written, and a
// malformed replay stops with status 2.
#include <gtest/gtest.h>

#include <sstream>

#include "TestFiles.h"
#include "engine/base/Clock.h"
#include "engine/render/Image.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Services.h"
#include "platform/sdl/DesktopRunner.h"
#include "platform/sdl/ImageFile.h"

using namespace engine;
using namespace rendertest;

namespace {

// Owned by the test and passed down by reference through run(), so the recorded lines and time can
// still be read after the runner has returned.
struct Log {
  std::vector<std::string> lines;
  std::int64_t clockSeconds = 0;
};

class RecordingLayer : public Layer {
 public:
  explicit RecordingLayer(Log& log) : log_(log) {}
  bool init() override {
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
  }
  bool touchBegan(Touch& t) override { return note("down", &t), true; }
  void touchMoved(Touch& t) override { note("move", &t); }
  void touchEnded(Touch& t) override { note("up", &t); }
  void keyBackClicked() override { note("back", nullptr); }

 private:
  // Each line starts with the director's frame count, which ties an input to the step it arrived
  // at. A null touch, as the back key passes, leaves out the coordinates: "5 back" against "2 move
  // 11 21".
  void note(const char* what, Touch* t) {
    std::ostringstream s;
    s << director()->frameCount() << ' ' << what;
    if (t) s << ' ' << t->location().x << ' ' << t->location().y;
    log_.lines.push_back(s.str());
  }
  Log& log_;
};

class TestApp : public Application {
 public:
  explicit TestApp(Log& log) : log_(log) {}
  bool applicationDidFinishLaunching(Services& s) override {
    // Read at launch, before a scene runs, so the replayed calendar has to be in place by then.
    log_.clockSeconds = s.clock->secondsSinceEpoch();
    auto scene = Node::create<Scene>();
    scene->addChild(Node::create<RecordingLayer>(log_));
    s.director->runWithScene(scene);
    return true;
  }
  // Written without a frame count, unlike the layer's lines, so the expected text is the bare
  // word.
  void applicationDidEnterBackground() override { log_.lines.push_back("background"); }
  void applicationWillEnterForeground() override { log_.lines.push_back("foreground"); }

 private:
  Log& log_;
};

// Takes the arguments by value because it puts a program name in front and hands out pointers into
// the strings. The pointers are collected only after that insert, since growing the vector later
// would leave them dangling.
int run(std::vector<std::string> args, Log& log) {
  args.insert(args.begin(), "fizzpaw-land");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return platform::runDesktop(int(argv.size()), argv.data(), [&] { return std::make_unique<TestApp>(log); });
}

}  // namespace

TEST(DesktopRunner, ReplaysInputAtTheRecordedStepsAndWritesAScreenshot) {
  TempDir dir;
  dir.write("run.txt",
            "# test run\nclock 1800000000 9\n0 down 10 20\n2 move 11 21\n2 up 11 21\n5 back\n6 background\n7 foreground\n");
  const std::string shot = (dir.path / "shot.png").string();
  Log first, second;
  // Two runs of one replay with separate logs must give identical lines, which shows that the
  // outcome depends on the recording alone.
  for (Log* log : {&first, &second}) {
    ASSERT_EQ(run({"--headless", "--replay", (dir.path / "run.txt").string(), "--data-dir", dir.str(), "--resources",
                   dir.str(), "--size", "120x200", "--screenshot", shot},
                  *log),
              0);
  }
  // Events delivered before step n are seen when n steps have run.
  EXPECT_EQ(first.lines, (std::vector<std::string>{"0 down 10 20", "2 move 11 21", "2 up 11 21", "5 back", "background",
                                                   "foreground"}));
  EXPECT_EQ(second.lines, first.lines);
  EXPECT_EQ(first.clockSeconds, 1800000000);
  Image img;
  ASSERT_TRUE(platform::loadPng(shot, img));
  EXPECT_EQ(img.width, 120);
  EXPECT_EQ(img.height, 200);
}

TEST(DesktopRunner, MalformedReplayStopsWithItsLineNumber) {
  TempDir dir;
  dir.write("bad.txt", "0 down 1 2\n\n3 jump 1 2\n");
  Log log;
  testing::internal::CaptureStderr();
  EXPECT_EQ(run({"--headless", "--replay", (dir.path / "bad.txt").string(), "--data-dir", dir.str()}, log), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("bad.txt:3:"), std::string::npos) << err;
  EXPECT_TRUE(log.lines.empty());
}
