/*
 * Runs the game on a desktop, either in an SDL window or headless, from the command line to the
 * exit status. The options settle a graphics device, a sound backend, a settings store and a
 * clock; these are handed to the game as services, and a loop then advances the director in fixed
 * steps. Input is tied to step numbers: live events are stamped with the step they precede,
 * optionally written to a recording, and delivered through the same function as replayed ones.
 * Declaration order matters throughout, since objects are destroyed in reverse and the later ones
 * hold pointers to the earlier.
 */
#include "platform/sdl/DesktopRunner.h"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/FileBytes.h"
#include "engine/base/Log.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Services.h"
#include "engine/store/NotificationCenter.h"
#include "engine/store/SettingsStore.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/ImageFile.h"
#include "platform/sdl/InputScript.h"
#include "platform/sdl/OptionChecks.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlGraphicsDevice.h"
#include "platform/sdl/WindowIcon.h"

namespace platform {

// Tries the installed folder, then the one compiled in (if there is one), and returns the first
// that exists. The last choice, a resources folder beside the program, is returned without a
// check, so a missing folder shows up when something is loaded from it.
std::string defaultResourceDir(const char* argv0)
{
    // The overloads that take an error_code report failure through it instead of throwing, so a
    // path that cannot be looked at just counts as absent.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    // argv[0] is the weaker source, resolved against the current folder, so it serves when the
    // /proc link cannot be resolved.
    if (ec && argv0) exe = std::filesystem::absolute(argv0, ec);
    // An installed program: <prefix>/bin/fizzpaw-land with <prefix>/share/fizzpaw-land/resources.
    const std::filesystem::path installed =
        exe.parent_path().parent_path() / "share" / "fizzpaw-land" / "resources";
    if (std::filesystem::is_directory(installed, ec)) return installed.string();
#ifdef FIZZ_DEFAULT_RESOURCE_DIR
    if (std::filesystem::is_directory(FIZZ_DEFAULT_RESOURCE_DIR, ec)) return FIZZ_DEFAULT_RESOURCE_DIR;
#endif
    return (exe.parent_path() / "resources").string();
}

// Fills `o` and returns nullopt when the run should go on; otherwise the value is the exit status,
// 0 after printing the help and 2 for a bad command line. Some fields of `o` may already be set
// when it returns a status, because CLI11 writes straight into the bound variables.
std::optional<int> parseDesktopOptions(int argc, char** argv, DesktopOptions& o, const GameOptionsHook& hook)
{
    CLI::App cli{"Fizzpaw Land, a bubble shooter", "fizzpaw-land"};
    std::string size = "480x800";
    cli.add_option("--size", size, "Window size in points, WxH (default 480x800)");
    cli.add_option("--data-dir", o.dataDir, "Folder of the settings store (default: the XDG data folder)")
        ->check(nonEmpty());
    // Worked out before parsing because the help text quotes it; the same string is the fallback
    // at the end.
    const std::string builtIn = defaultResourceDir(argc > 0 ? argv[0] : nullptr);
    cli.add_option("--resources", o.resources,
                   "Folder of the baked art and sounds (default: " + builtIn + ")")
        ->check(nonEmpty());
    long seed = 0;
    // The option handle is kept so that a given value can be told from the local's initial 0:
    // `--seed 0` sets o.seed, while no --seed leaves it untouched. --frames works the same way.
    auto* seedOpt =
        cli.add_option("--seed", seed, "Seed the game's random generator with N instead of the clock")
            ->check(wholeNumber(LONG_MIN, LONG_MAX));
    auto* headlessFlag =
        cli.add_flag("--headless", o.headless, "No window and no audio device; frames as fast as possible");
    cli.add_flag("--no-draw", o.noDraw,
                 "With --headless: run the steps without drawing them (a --screenshot draws the last)")
        ->needs(headlessFlag);
    cli.add_flag("--no-sound", o.noSound,
                 "Open no audio device: music and sounds are not played (their preferences stay as stored)");
    long frames = 0;
    auto* framesOpt =
        cli.add_option("--frames", frames, "Stop after N frames")->check(wholeNumber(0, LONG_MAX));
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE")
        ->check(outputFile());
    auto* rec = cli.add_option("--record", o.record, "Record the input events to FILE")->check(outputFile());
    cli.add_option("--replay", o.replay, "Replay the input events of FILE")->excludes(rec)->check(nonEmpty());
    cli.add_flag("--stats", o.stats, "Show the frame-rate overlay");
    cli.add_option("--flush-log", o.flushLog,
                   "Append each settings flush to FILE before and after its commit (for kill tests)")
        ->check(outputFile());
    // The game's own options must be registered before the parse, or CLI11 would reject them as
    // unknown.
    if (hook.addOptions) hook.addOptions(cli);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", cli.help().c_str());
        return 0;
    } catch (const CLI::ParseError& e) {
        // The error is reported on one line, so anything after the first line break in the
        // parser's message is cut.
        std::string msg = e.what();
        if (auto nl = msg.find('\n'); nl != std::string::npos) msg.erase(nl);
        std::fprintf(stderr, "fizzpaw-land: %s (try --help)\n", msg.c_str());
        return 2;
    }
    // WxH, each side a whole number of points within reach of any screen.
    long long w = 0, h = 0;
    // For "480x800" x is 3, which gives "480" and "800". With no separator the npos test comes
    // first, so the substr calls below it are not reached.
    const std::size_t x = size.find_first_of("xX");
    if (x == std::string::npos || !parseWholeNumber(size.substr(0, x), 16, 16384, w) ||
        !parseWholeNumber(size.substr(x + 1), 16, 16384, h)) {
        // At most 40 characters of the bad value are echoed, which keeps the message short
        // whatever was typed.
        std::fprintf(stderr, "fizzpaw-land: --size wants WxH, each 16 to 16384, e.g. 480x800 (got \"%s\")\n",
                     size.substr(0, 40).c_str());
        return 2;
    }
    o.width = int(w);
    o.height = int(h);
    if (*seedOpt) o.seed = seed;
    if (*framesOpt) o.frames = frames;
    if (o.resources.empty()) o.resources = builtIn;
    return std::nullopt;
}

namespace {

// Owns the SDL window, so each early return after its creation also destroys it. The pointer stays
// null in a headless run, where there is nothing to destroy.
struct Window {
    SDL_Window* window = nullptr;
    ~Window()
    {
        if (window) SDL_DestroyWindow(window);
    }
};

// Whether GL here would draw on a GPU: a render node the program may open, and no
// request for software GL. Without one GL is a CPU rasteriser (llvmpipe and kin), which
// costs several times the CPU of SDL's software renderer (whose screen keeps its pixels,
// so only what changed is redrawn) and, with its context and threads, some 70 MB more.
// Asking GL itself would mean creating that context, so the answer comes from the system.
bool gpuRenderNode()
{
    // Unset, empty and "0" all mean no request for software GL, and the search goes on; any other
    // value, such as "1", answers false at once.
    if (const char* sw = SDL_getenv("LIBGL_ALWAYS_SOFTWARE"); sw && *sw && std::strcmp(sw, "0") != 0)
        return false;
    std::error_code ec;
    // If /dev/dri is missing or unreadable the iterator starts at its end, the loop body does not
    // run and the answer is false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        // A node such as renderD128 counts when this user may both read and write it; one without
        // that permission is passed over and the search continues. Names such as card0 do not
        // match.
        if (name.rfind("renderD", 0) == 0 && ::access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
    }
    return false;
}

// --flush-log: "begin <n> <count>" and one "<key> i|r|n [value]" line per value before a
// flush's commit, "done <n>" after it; each block is one append, so a killed run leaves
// whole blocks (a begin without its done is a commit that may or may not have happened).
class FlushJournal {
public:
    ~FlushJournal()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    bool open(const std::string& path)
    {
        // O_TRUNC starts each run with an empty journal, and O_APPEND places each write at the
        // current end. O_CLOEXEC keeps the descriptor from any program this one executes.
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
        return fd_ >= 0;
    }
    // Both callbacks capture `this`, so the journal has to stay at the same address, and alive,
    // for as long as the store may flush.
    void follow(engine::SettingsStore& store)
    {
        engine::SettingsStore::FlushObserver o;
        o.beforeCommit = [this](long serial, const std::vector<engine::SettingsStore::FlushedValue>& values) {
            // The whole block is built in memory first so that it can go out in a single write.
            // Flush 3 with two values starts with "begin 3 2" and has two value lines after it.
            std::string block =
                "begin " + std::to_string(serial) + ' ' + std::to_string(values.size()) + '\n';
            char number[64];
            for (const auto& v : values) {
                block += v.key;
                if (v.type == engine::SettingsStore::FlushedValue::Integer) {
                    block += " i " + std::to_string(v.i);
                } else if (v.type == engine::SettingsStore::FlushedValue::Real) {
                    // 17 significant digits are enough to read back the same double. The longest
                    // such text has 24 characters, so with the " r " prefix it fits the buffer
                    // easily.
                    std::snprintf(number, sizeof number, " r %.17g", v.d);
                    block += number;
                } else {
                    block += " n";
                }
                block += '\n';
            }
            append(block);
        };
        o.committed = [this](long serial) { append("done " + std::to_string(serial) + '\n'); };
        store.setFlushObserver(std::move(o));
    }

private:
    // A failed or partial write is reported and not retried, and the run goes on. Without an open
    // file this does nothing.
    void append(const std::string& s)
    {
        if (fd_ >= 0 && ::write(fd_, s.data(), s.size()) != ssize_t(s.size()))
            std::fprintf(stderr, "fizzpaw-land: the flush log is short\n");
    }
    int fd_ = -1;
};

// Hands one event to the director, ignoring its frame number: choosing the right step is the
// caller's job. Coordinates pass through unchanged, so they must already be in the director's y-up
// points.
void deliver(engine::Director& d, const InputEvent& e)
{
    switch (e.kind) {
    case InputEvent::Kind::Down: d.touchDown({e.x, e.y}); break;
    case InputEvent::Kind::Move: d.touchMove({e.x, e.y}); break;
    case InputEvent::Kind::Up: d.touchUp({e.x, e.y}); break;
    case InputEvent::Kind::Back: d.backKey(); break;
    case InputEvent::Kind::Background: d.enterBackground(); break;
    case InputEvent::Kind::Foreground: d.enterForeground(); break;
    }
}

} // namespace

// Returns the process exit status: 2 when the command line or a file it names cannot be used at
// the start, 1 when video fails or an output cannot be saved at the end, otherwise 0. The
// beforeLaunch hook may end the run with a status of its own.
int runDesktop(int argc, char** argv, const AppFactory& makeApp, GameOptionsHook hook)
{
    DesktopOptions opt;
    if (auto status = parseDesktopOptions(argc, argv, opt, hook)) return *status;

    // Stays empty without --replay, and then the loops that deliver scripted events find nothing
    // to do.
    InputScript script;
    if (!opt.replay.empty()) {
        std::string text, why;
        if (!engine::readFileBytes(opt.replay, text, why, kMaxInputScriptBytes)) {
            std::fprintf(stderr, "fizzpaw-land: cannot read %s: %s\n", opt.replay.c_str(), why.c_str());
            return 2;
        }
        std::istringstream in(text);
        int bad = 0;
        if (!parseInputScript(in, script, bad, why)) {
            std::fprintf(stderr, "fizzpaw-land: %s:%d: %s\n", opt.replay.c_str(), bad, why.c_str());
            return 2;
        }
    }
    std::ofstream recordOut;
    if (!opt.record.empty()) {
        // Opened before any video starts, so a path that cannot be written ends the run before a
        // window appears.
        recordOut.open(opt.record);
        if (!recordOut) {
            std::fprintf(stderr, "fizzpaw-land: cannot write %s\n", opt.record.c_str());
            return 2;
        }
    }

    // --- graphics -------------------------------------------------------------------
    Window win;
    // Declared after the window so that it is destroyed before it: the device draws through a
    // renderer that belongs to that window.
    std::unique_ptr<engine::GraphicsDevice> device;
    float ratio = 1.0f;
    if (opt.headless) {
        device = createOffscreenGraphicsDevice(float(opt.width), float(opt.height), 1.0f);
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "fizzpaw-land: cannot start video: %s (try --headless)\n", SDL_GetError());
            return 1;
        }
        // SDL reads this hint when a texture is created, so it has to be set before the device
        // makes any.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // Under X the software renderer would present through GL; blit its pixels instead
        // (an SDL_FRAMEBUFFER_ACCELERATION in the environment still wins).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        win.window = SDL_CreateWindow("Fizzpaw Land", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      opt.width, opt.height, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
        if (!win.window) {
            std::fprintf(stderr, "fizzpaw-land: cannot open a window: %s\n", SDL_GetError());
            return 1;
        }
        if (!hook.iconAtlas.empty())
            setWindowIcon(win.window, loadIconFrame(opt.resources, {hook.iconAtlas, hook.iconFrame}));
        // Index -1 lets SDL pick by the SDL_RENDER_DRIVER hint and keeps batching on.
        if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && !gpuRenderNode())
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // The driver hint must be in place before this call. A driver already chosen, for instance
        // through the environment, is left alone, and the search for a GPU is then skipped
        // altogether.
        SDL_Renderer* r = SDL_CreateRenderer(win.window, -1, 0);
        if (!r) {
            std::fprintf(stderr, "fizzpaw-land: no renderer: %s\n", SDL_GetError());
            return 1;
        }
        device = std::make_unique<SdlGraphicsDevice>(r, nullptr, float(opt.width), float(opt.height));
        ratio = device->pixelRatio();
    }
    if (!device) {
        std::fprintf(stderr, "fizzpaw-land: no graphics device\n");
        return 1;
    }

    {
        // Everything that holds textures lives in this block, so it ends before the device.
        // The services are made before the director: its scenes leave the stage when it is
        // destroyed, and their clean-up may still use the store, the notifications or sound.
        engine::Resources resources(opt.resources, device.get());
        resources.setPixelRatio(ratio);

        // A run without sound still gets a full AudioEngine, over a null backend, so
        // services.audio is set in every mode and the game needs no case for silence.
        std::unique_ptr<engine::AudioBackend> backend;
        if (opt.headless || opt.noSound) backend = std::make_unique<engine::NullAudioBackend>(true);
        else backend = std::make_unique<SdlAudioBackend>();
        engine::AudioEngine audio(std::move(backend), opt.resources);

        const std::filesystem::path settingsPath =
            opt.dataDir.empty() ? engine::defaultSettingsPath() : engine::settingsPathInFolder(opt.dataDir);
        FlushJournal journal; // outlives the store, whose last flush it still notes
        std::unique_ptr<engine::SettingsStore> settings = engine::SettingsStore::open(settingsPath);
        // The journal is attached before the game is handed the store, so flushes made during the
        // launch are noted too.
        if (!opt.flushLog.empty()) {
            if (!journal.open(opt.flushLog)) {
                std::fprintf(stderr, "fizzpaw-land: cannot write %s\n", opt.flushLog.c_str());
                return 2;
            }
            journal.follow(*settings);
        }
        engine::NotificationCenter notifications;

        // A replayed run must see the calendar of its recording. A recorded run notes it and
        // keeps time by its steps from there, as the replay will, so what the game reads from
        // the clock (a seed, a countdown) is the same in both.
        //
        // A headless run is the tests' platform: its director, its virtual clock and its
        // step. A window has a director of its own and paces the same steps by the wall
        // clock, keeping time by them exactly as the headless platform does.
        std::optional<engine::HeadlessPlatform> headless;
        // Exactly one of the two optionals is filled. The references below pick the matching
        // director, clock and services, and the rest of the function mostly uses those without
        // asking which mode it is in.
        std::optional<engine::Director> windowDirector;
        engine::FixedClock windowClock;
        if (opt.headless) headless.emplace(engine::Size(float(opt.width), float(opt.height)), ratio);
        else windowDirector.emplace(engine::Size(float(opt.width), float(opt.height)), ratio);
        engine::Director& director = headless ? headless->director() : *windowDirector;
        engine::SystemClock systemClock;
        engine::FixedClock& fixedClock = headless ? headless->clock() : windowClock;
        const bool recording = recordOut.is_open();
        const bool fixedTime = !opt.replay.empty() || recording;
        // A script without a clock line leaves the fixed clock at its starting value.
        if (!opt.replay.empty() && script.clockSeconds) fixedClock.set(*script.clockSeconds, script.clockDay);
        // A replay or a recording puts the game on the fixed clock; any other run, headless or
        // not, is given the system clock.
        engine::Clock* clock = fixedTime ? static_cast<engine::Clock*>(&fixedClock) : &systemClock;
        if (recording) {
            // The time and day are read once and used twice, for the running clock and for the
            // header line, so the recording names exactly the moment its own run started from.
            const std::int64_t now = systemClock.secondsSinceEpoch();
            const int day = systemClock.localDayOfMonth();
            fixedClock.set(now, day);
            recordOut << "# fizzpaw-land input recording\nclock " << now << ' ' << day << '\n';
        }

        engine::Services windowServices;
        engine::Services& services = headless ? headless->services() : windowServices;
        // These are plain pointers to objects of this block. The game is destroyed explicitly near
        // the end, while all of them still exist.
        services.director = &director;
        services.clock = clock;
        services.settings = settings.get();
        services.notifications = &notifications;
        services.audio = &audio;
        services.resources = &resources;

        // Runs once the services are complete but before the renderer and the game exist. A status
        // returned here leaves at once, skipping the closing steps at the end of the function.
        if (hook.beforeLaunch) {
            if (auto status = hook.beforeLaunch(opt, services)) return *status;
        }

        engine::FrameRenderer renderer(director, device.get());
        director.setDisplayStats(opt.stats);
        // Without a factory there is no game, and the loop still steps the director.
        std::unique_ptr<engine::Application> app = makeApp ? makeApp() : nullptr;
        if (app) {
            bool launched = false;
            if (headless) {
                launched = headless->launch(*app);
            } else {
                director.setApplication(app.get());
                launched = app->applicationDidFinishLaunching(services);
            }
            // A failed launch ends through the director instead of returning, so the recording,
            // the screenshot and the final flush below are still dealt with.
            if (!launched) director.end();
        }
        // The game switches the overlay off as it starts, as on the phone; --stats wins.
        if (opt.stats) director.setDisplayStats(true);

        // Read after the launch; in a window, step times are counted from this base.
        const std::int64_t baseMillis = fixedClock.wallMillis();
        std::size_t nextEvent = 0;
        std::uint64_t step = 0;
        // An explicit --frames wins over the length of a replayed script, and 0 runs no step at
        // all. A script without an end mark whose last event is at frame 120 stops at 121, so step
        // 120 still runs with that event delivered.
        std::uint64_t stopAt = opt.frames ? std::uint64_t(*opt.frames) : UINT64_MAX;
        // A recording says how long it ran; a hand-written script ends a step after its last event.
        if (!opt.frames && !opt.replay.empty())
            stopAt = script.endFrame         ? *script.endFrame
                     : script.events.empty() ? 1
                                             : script.events.back().frame + 1;
        // Takes the event by copy to stamp it with the number of steps already run, replacing
        // whatever frame it came with. A replay then delivers it before the same step. Despite the
        // name it delivers in every live run, and writes only when recording.
        auto record = [&](InputEvent e) {
            e.frame = step;
            if (recording) writeInputEvent(recordOut, e);
            deliver(director, e);
        };
        // Stops at the first event that is not yet due, so the script's events must be in frame
        // order; an earlier one placed behind a later one would wait for it.
        auto deliverDue = [&] {
            while (nextEvent < script.events.size() && script.events[nextEvent].frame <= step)
                deliver(director, script.events[nextEvent++]);
        };
        // One window step: due events first, then the director, then the clock. The clock moves
        // after the step, so the game sees the same time throughout a step, and the first step
        // runs at the base time.
        auto runStep = [&](bool draw) {
            deliverDue();
            if (draw) director.stepFrame();
            else director.stepWithoutDrawing();
            // Each time is computed from the base and not added to the previous one, so rounding
            // does not build up: the steps end at 17, 33 and 50 ms after the base.
            if (fixedTime)
                fixedClock.setWallMillis(baseMillis +
                                         std::int64_t(std::llround(double(step + 1) * 1000.0 / 60.0)));
            ++step;
        };

        if (opt.headless) {
            const auto t0 = std::chrono::steady_clock::now();
            // The headless loop does not use runStep, because the platform does the drawing choice
            // and the stepping itself; only event delivery and the step count are kept here.
            headless->setDrawing(!opt.noDraw);
            while (step < stopAt && !director.quitRequested()) {
                // Generated input is left out of a replay, whose script already holds the events
                // to be delivered.
                if (hook.autoStep && opt.replay.empty())
                    for (const InputEvent& e : hook.autoStep()) record(e);
                deliverDue();
                headless->runFrames(1);
                ++step;
            }
            if (opt.stats) {
                const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                // 600 steps in 0.3 s print as 500 us per step. With no steps the average is given
                // as 0 instead of dividing by zero.
                std::fprintf(stderr, "fizzpaw-land: %llu steps in %.3f s, %.2f us per step\n",
                             static_cast<unsigned long long>(step), s, step ? s * 1e6 / double(step) : 0.0);
            }
        } else {
            using clk = std::chrono::steady_clock;
            const auto interval = std::chrono::duration<double>(director.animationInterval());
            auto next = clk::now();
            bool mouseDown = false, hidden = false, background = false, fullScreen = false;
            // F11: the desktop's whole screen, the picture scaled to fit it with its shape kept.
            auto setFullScreen = [&](bool on) {
                // On failure the flag is put back to false, so the next F11 asks for full screen
                // again instead of for a window that is already there.
                if (SDL_SetWindowFullscreen(win.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
                    std::fprintf(stderr, "fizzpaw-land: no full screen here: %s\n", SDL_GetError());
                    fullScreen = false;
                    return;
                }
                if (auto* sdl = dynamic_cast<SdlGraphicsDevice*>(device.get())) sdl->setOutputScaled(on);
                renderer.invalidate();
            };
            constexpr int kMaxCatchUp = 5;
            while (step < stopAt && !director.quitRequested()) {
                SDL_Event ev;
                while (SDL_PollEvent(&ev)) {
                    switch (ev.type) {
                    case SDL_QUIT: director.end(); break;
                    case SDL_MOUSEBUTTONDOWN:
                        // During a replay the mouse is ignored, as are the keys, so live input
                        // cannot disturb the recorded run; closing the window still ends it.
                        if (ev.button.button == SDL_BUTTON_LEFT && opt.replay.empty()) {
                            if (hook.pointerUsed) hook.pointerUsed();
                            mouseDown = true;
                            // SDL counts y downwards from the top and the game upwards from the
                            // bottom: in a window 800 high, a click at y 100 becomes 700.
                            record({0, InputEvent::Kind::Down, float(ev.button.x),
                                    float(opt.height - ev.button.y)});
                        }
                        break;
                    case SDL_MOUSEMOTION:
                        // Movement counts as a touch move while the left button is held. mouseDown
                        // is set by a press alone, so moves and releases do not reach the game
                        // without a press before them.
                        if (mouseDown && opt.replay.empty())
                            record({0, InputEvent::Kind::Move, float(ev.motion.x),
                                    float(opt.height - ev.motion.y)});
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (ev.button.button == SDL_BUTTON_LEFT && mouseDown && opt.replay.empty()) {
                            mouseDown = false;
                            record({0, InputEvent::Kind::Up, float(ev.button.x),
                                    float(opt.height - ev.button.y)});
                        }
                        break;
                    case SDL_KEYDOWN:
                    case SDL_KEYUP: {
                        const bool down = ev.type == SDL_KEYDOWN;
                        const SDL_Keycode k = ev.key.keysym.sym;
                        if (!opt.replay.empty()) break;
                        using PK = GameOptionsHook::PlayKey;
                        std::optional<PK> key;
                        // The number keys rely on consecutive codes on both sides: key 3, on the
                        // main row or the keypad, becomes Item1 + 2. A key that matches nothing
                        // leaves `key` empty and goes to no play hook.
                        if (k == SDLK_LEFT) key = PK::Left;
                        else if (k == SDLK_RIGHT) key = PK::Right;
                        else if (k == SDLK_UP) key = PK::Up;
                        else if (k == SDLK_DOWN) key = PK::Down;
                        else if (k == SDLK_SPACE) key = PK::Fire;
                        else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) key = PK::Enter;
                        else if (k == SDLK_TAB)
                            key = (ev.key.keysym.mod & KMOD_SHIFT) ? PK::SwapBack : PK::Swap;
                        else if (k >= SDLK_1 && k <= SDLK_7) key = PK(int(PK::Item1) + int(k - SDLK_1));
                        else if (k >= SDLK_KP_1 && k <= SDLK_KP_7)
                            key = PK(int(PK::Item1) + int(k - SDLK_KP_1));
                        // Automatic repeats go to their own hook and stop here, so holding Escape
                        // sends one Back and holding F11 switches once.
                        if (ev.key.repeat) {
                            if (down && key && hook.playKeyRepeat)
                                for (const InputEvent& e : hook.playKeyRepeat(*key)) record(e);
                            break;
                        }
                        if (down && (k == SDLK_ESCAPE || k == SDLK_AC_BACK)) {
                            record({0, InputEvent::Kind::Back});
                        } else if (down && k == SDLK_F11) {
                            fullScreen = !fullScreen;
                            setFullScreen(fullScreen);
                        } else if (key && hook.playKey) {
                            // Presses and releases are both passed on, which lets the hook know
                            // how long a key is held.
                            for (const InputEvent& e : hook.playKey(*key, down)) record(e);
                        }
                        break;
                    }
                    case SDL_WINDOWEVENT:
                        switch (ev.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            // Minimising stops the drawing, while losing the focus alone does not,
                            // since the window may still be visible.
                            if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) hidden = true;
                            // Minimising can bring a focus loss as well. The flag lets the first
                            // of the two through and drops the second, so Background and
                            // Foreground reach the game in turns.
                            if (!background && opt.replay.empty()) {
                                background = true;
                                record({0, InputEvent::Kind::Background});
                            }
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            hidden = false;
                            if (background && opt.replay.empty()) {
                                background = false;
                                record({0, InputEvent::Kind::Foreground});
                            }
                            renderer.invalidate();
                            break;
                        case SDL_WINDOWEVENT_EXPOSED:
                        case SDL_WINDOWEVENT_SIZE_CHANGED: renderer.invalidate(); break;
                        }
                        break;
                    }
                }
                const auto now = clk::now();
                int due = 0;
                // Counts the steps that have fallen due. With an interval of 1/60 s and a delay of
                // 200 ms, five are run and the rest are given up, so a long stall does not cause a
                // burst of catching up.
                while (next <= now && due < kMaxCatchUp) {
                    ++due;
                    next += std::chrono::duration_cast<clk::duration>(interval);
                }
                if (next <= now)
                    next = now + std::chrono::duration_cast<clk::duration>(interval); // drop the rest
                for (int i = 0; i < due && step < stopAt && !director.quitRequested(); ++i) {
                    // The hooks are asked once per step and not once per pass of the outer loop,
                    // so several steps caught up together each get their own input.
                    if (hook.playKeysStep && opt.replay.empty())
                        for (const InputEvent& e : hook.playKeysStep()) record(e);
                    if (hook.autoStep && opt.replay.empty())
                        for (const InputEvent& e : hook.autoStep()) record(e);
                    // When several steps are due, the last alone is drawn, as the earlier pictures
                    // would be replaced at once. A minimised window draws none, but the game goes
                    // on stepping.
                    runStep(i == due - 1 && !hidden);
                }
                // Measured again because the steps took time. A wait of 1 ms or less, or one
                // already past, goes straight back to polling.
                const auto wait = next - clk::now();
                if (wait > std::chrono::milliseconds(1)) std::this_thread::sleep_for(wait);
            }
        }

        // Events that came with the last poll (e.g. beside the window's close) reached the
        // game after its last step; a replay delivers them the same way.
        while (nextEvent < script.events.size() && script.events[nextEvent].frame <= step)
            deliver(director, script.events[nextEvent++]);
        int status = 0;
        if (recording) {
            // Notes the number of steps run, so that a replay stops at the same step even when the
            // last event came much earlier.
            writeInputEnd(recordOut, step);
            recordOut.close(); // a full disk shows here at the latest
            if (!recordOut) {
                std::fprintf(stderr, "fizzpaw-land: cannot write the recording %s\n", opt.record.c_str());
                // The failure is remembered, not returned, so the screenshot and the settings are
                // still saved.
                status = 1;
            }
        }
        if (!opt.screenshot.empty()) {
            // Draw the last frame again (without presenting) and read it back; a run that
            // did not draw builds it first.
            if (opt.noDraw) renderer.drawFrame();
            // The picture at its own size, also after F11.
            if (auto* sdl = dynamic_cast<SdlGraphicsDevice*>(device.get())) sdl->setOutputScaled(false);
            // Submits the frame the renderer already holds; no further step is run, so the picture
            // shows the state the game stopped in.
            device->submit(renderer.lastFrame());
            engine::Image shot;
            if (!device->readPixels(0, shot) || !savePng(shot, opt.screenshot)) {
                std::fprintf(stderr, "fizzpaw-land: cannot write the screenshot %s\n",
                             opt.screenshot.c_str());
                status = 1;
            }
        }
        // Settings are committed before the game is taken down. The game is then destroyed ahead
        // of the sound engine's end, so its clean-up still finds the audio running.
        if (settings) settings->flush();
        app.reset();
        audio.end();
        return status;
    }
}

} // namespace platform
