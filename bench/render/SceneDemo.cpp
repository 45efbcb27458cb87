// render-demo: the benchmark scene in the real desktop runner (window, loop, sleep),
// so the CPU it costs per wall second can be measured (see cpu_per_wall.sh).
//   render-demo --scene static|animated|flight [runner options]
#include <CLI/CLI.hpp>

#include "BenchScene.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Services.h"
#include "platform/sdl/DesktopRunner.h"

namespace {

class DemoApp : public engine::Application {
public:
    explicit DemoApp(int motion)
        : motion_(motion)
    {}
    bool applicationDidFinishLaunching(engine::Services& s) override
    {
        if (!s.resources || !s.director) return false;
        built_ = benchscene::build(*s.resources, motion_);
        s.director->runWithScene(built_.scene);
        return true;
    }

private:
    int motion_;
    benchscene::Built built_;
};

} // namespace

int main(int argc, char** argv)
{
    std::string scene = "static";
    platform::GameOptionsHook hook;
    hook.addOptions = [&](CLI::App& cli) {
        cli.add_option("--scene", scene, "static, animated (30 balls turning) or flight (one ball moving)")
            ->check(CLI::IsMember({"static", "animated", "flight"}));
    };
    return platform::runDesktop(
        argc, argv,
        [&] { return std::make_unique<DemoApp>(scene == "animated" ? 1
                                               : scene == "flight" ? 2
                                                                   : 0); }, hook);
}
