#pragma once
// The desktop program around the game: parses the command line, creates the window
// (or, with --headless, an offscreen software renderer, no audio device and the headless
// platform's director, clock and step -- the loop the tests run on), the resources,
// audio engine, settings store, notification centre and clock, hands them to the
// Application and runs the fixed-step loop until the game quits.
//
// Options: --size WxH (480x800), --data-dir DIR, --resources DIR, --seed N, --headless,
// --no-draw, --no-sound, --frames N, --flush-log FILE, --screenshot FILE, --record FILE,
// --replay FILE, --stats, --help. A bad option prints one line and the program exits with status 2.
// The game adds its own options through the hook. No SDL in this header.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/InputScript.h"

namespace CLI {
class App;
}

namespace engine {
class Application;
struct Services;
} // namespace engine

namespace platform {

struct DesktopOptions {
    int width = 480, height = 800; // window size in points
    std::string dataDir;           // empty: the default settings location
    std::string resources;         // the resource root
    std::optional<long> seed;      // seed for the game's generator instead of the clock
    bool headless = false;
    bool noDraw = false;        // with headless: step the game, draw only for a screenshot
    bool noSound = false;       // no audio device (the game plays to a silent backend)
    std::optional<long> frames; // stop after this many fixed steps
    std::string screenshot;     // PNG of the last frame
    std::string record;         // write the input events here
    std::string replay;         // read input events from here
    std::string flushLog;       // journal of the settings store's flushes (kill tests)
    bool stats = false;
};

struct GameOptionsHook {
    // Adds the game's own options (bound to the caller's variables) to the parser.
    std::function<void(CLI::App&)> addOptions;
    // Called after parsing, once the services exist and before the application is made.
    // Return an exit status to stop there (e.g. a dump option), or nullopt to launch.
    std::function<std::optional<int>(const DesktopOptions&, engine::Services&)> beforeLaunch;
    // Keys beside the mouse (arrows, Space, Enter, Tab, Shift+Tab): the game answers a key
    // going down or up, and each step, with the touches they stand for, which are
    // delivered and recorded as touches. Unset: those keys do nothing. `pointerUsed` is
    // told of every mouse press (the game hides its keyboard focus).
    enum class PlayKey {
        Left,
        Right,
        Up,
        Down,
        Fire,
        Swap,
        Enter,
        SwapBack,
        Item1,
        Item2,
        Item3,
        Item4,
        Item5,
        Item6,
        Item7
    };
    std::function<std::vector<InputEvent>(PlayKey, bool down)> playKey;
    std::function<std::vector<InputEvent>()> playKeysStep;
    // The system's repeat of a held key (arrows and Tab: the menus move on while one is held).
    std::function<std::vector<InputEvent>(PlayKey)> playKeyRepeat;
    std::function<void()> pointerUsed;
    // An automatic player: once before every step, in a window and headless alike, the
    // touches it makes, delivered and recorded as touches. Not called while replaying.
    std::function<std::vector<InputEvent>()> autoStep;
    // The window's icon: a frame of a baked atlas, both named relative to the resource
    // root. Empty names: the window manager's default icon.
    std::string iconAtlas;
    std::string iconFrame;
};

using AppFactory = std::function<std::unique_ptr<engine::Application>()>;

// Returns the process exit status.
int runDesktop(int argc, char** argv, const AppFactory& makeApp, GameOptionsHook hook = {});

// Parses the runner's (and the hook's) options only. Returns nullopt to go on, or the
// exit status (0 after --help, 2 after a bad option, with its message printed).
std::optional<int> parseDesktopOptions(int argc, char** argv, DesktopOptions& out,
                                       const GameOptionsHook& hook);

// The resource root: ../share/fizzpaw-land/resources from the executable (an installed
// copy), else the one built into the program (the build's FIZZ_RESOURCE_DIR), else
// "resources" beside the executable.
std::string defaultResourceDir(const char* argv0);

} // namespace platform
