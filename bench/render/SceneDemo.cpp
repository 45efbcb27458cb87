// render-demo: the benchmark scene in the real desktop runner (window, loop, sleep),
// so the CPU it costs per wall second can be measured (see cpu_per_wall.sh).
//   render-demo --scene static|animated [runner options]
#include <CLI/CLI.hpp>

#include "BenchScene.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Services.h"
#include "platform/sdl/DesktopRunner.h"

namespace {

class DemoApp : public engine::Application {
 public:
  explicit DemoApp(bool animated) : animated_(animated) {}
  bool applicationDidFinishLaunching(engine::Services& s) override {
    if (!s.resources || !s.director) return false;
    built_ = benchscene::build(*s.resources, animated_);
    s.director->runWithScene(built_.scene);
    return true;
  }

 private:
  bool animated_;
  benchscene::Built built_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string scene = "static";
  platform::GameOptionsHook hook;
  hook.addOptions = [&](CLI::App& cli) {
    cli.add_option("--scene", scene, "static or animated")->check(CLI::IsMember({"static", "animated"}));
  };
  return platform::runDesktop(argc, argv, [&] { return std::make_unique<DemoApp>(scene == "animated"); }, hook);
}
