// fizzpaw-land: the desktop program. The platform runner owns the window, the loop and
// the engine's services; this file adds the game's own options and its application.
#include <CLI/CLI.hpp>

#include <chrono>
#include <climits>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Services.h"
#include "game/app/AdsManager.h"
#include "game/app/AppDelegate.h"
#include "game/app/DesktopHost.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/LaunchSetup.h"
#include "game/app/SceneSeed.h"
#include "game/app/Screens.h"
#include "game/app/VideoOverlay.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/MenuWalker.h"
#include "game/characters/CatsGallery.h"
#include "game/data/LevelDump.h"
#include "game/flow/GameFlow.h"
#include "game/flow/KeyboardInput.h"
#include "game/play/rules/Items.h"
#include "platform/sdl/DesktopRunner.h"
#include "platform/sdl/OpenUrl.h"
#include "platform/sdl/OptionChecks.h"

namespace {

// The application, plus the --dump-state file written as it goes: the runner destroys
// the application before the director, so the running scene is still there.
class DumpingAppDelegate : public game::AppDelegate {
public:
    DumpingAppDelegate(SceneMaker first, std::string dumpPath, bool& dumpFailed)
        : game::AppDelegate(std::move(first))
        , dumpPath_(std::move(dumpPath))
        , dumpFailed_(dumpFailed)
    {}
    ~DumpingAppDelegate() override
    {
        if (!dumpPath_.empty() && services().director)
            dumpFailed_ = !game::writeSceneStateDump(*services().director, dumpPath_);
    }

private:
    std::string dumpPath_;
    bool& dumpFailed_; // the program's status says so
};

} // namespace

int main(int argc, char** argv)
{
    std::optional<int> dumpLevel;
    std::optional<int> playLevel;
    bool playChallenge = false;
    std::string dumpState;
    std::string gallery;
    bool dumpFailed = false;
    bool autoplay = false;
    std::string skill = "perfect";
    bool useItems = false;
    std::optional<game::AutoPlayer> bot;
    std::optional<game::MenuWalker> walker; // the demo's way through the menus and dialogs
    bool headlessRun = false;
    long runSeed = 1;
    // The desktop stands in for the phone's host app; it lives as long as the run.
    std::unique_ptr<game::DesktopHost> host;

    platform::GameOptionsHook hook;
    engine::Director* director = nullptr;
    game::KeyboardInput keyboard;
    // The window shows the cat's face of the play screen's counter as its icon.
    hook.iconAtlas = "common/top.plist";
    hook.iconFrame = "icon_cat.png";
    hook.addOptions = [&](CLI::App& cli) {
        // (--dump-level answers a number outside 1-130 itself.)
        cli.add_option("--dump-level", dumpLevel,
                       "Print level N (1-130) as the level tables hold it, and exit")
            ->check(platform::wholeNumber(INT_MIN, INT_MAX));
        cli.add_option("--level", playLevel,
                       "Open level play of level N (1-130) directly, with the cat in character_id")
            ->check(platform::wholeNumber(1, game::keys::kLevelCount));
        cli.add_flag("--challenge", playChallenge,
                     "Open a challenge run directly, with the cat in character_id")
            ->excludes("--level");
        cli.add_option("--dump-state", dumpState,
                       "At the end, write the running scene's state to FILE as JSON")
            ->check(platform::outputFile());
        cli.add_flag("--autoplay", autoplay,
                     "The player program plays level play (with --headless: the --level given, default 1, "
                     "then prints one line and exits; in a window: a demo that also taps its way "
                     "through the menus from level to level)");
        cli.add_option("--skill", skill, "The player program's skill: perfect or human")
            ->check(CLI::IsMember({"perfect", "human"}));
        cli.add_flag("--items", useItems,
                     "With --autoplay: the player program takes up items, and starts with at least "
                     "3 of each item the level has unlocked");
        cli.add_option("--gallery", gallery,
                       "Open a review screen first: cats (the five cats, their poses, the carousel)")
            ->check(CLI::IsMember({"cats"}));
    };
    hook.beforeLaunch = [&](const platform::DesktopOptions& options,
                            engine::Services& services) -> std::optional<int> {
        game::setSeedOverride(options.seed);
        if (services.settings && services.notifications) {
            host = std::make_unique<game::DesktopHost>(*services.settings, *services.notifications,
                                                       platform::openUrl);
            game::AdsManager::install(*host);
            game::DesktopHost* h = host.get();
            services.director->setStepObserver([h](double dt) { h->tick(dt); });
            game::VideoOverlay::follow(*host, *services.director, services.resources);
        }
        headlessRun = options.headless;
        runSeed = options.seed.value_or(1);
        if (autoplay) {
            if (headlessRun && !playLevel) playLevel = 1;
            game::AutoPlayOptions o;
            game::parseBotSkill(skill, o.skill);
            o.seed = static_cast<uint64_t>(runSeed);
            o.thinkFrames = headlessRun ? 1 : 40; // a window shows each aim for a moment
            o.useItems = useItems;
            bot.emplace(o);
            // Headless it only ever meets a dialog the game did not end with (the pause
            // dialog, the item shop), which it closes as the window's demo does.
            walker.emplace();
        }
        if (autoplay && useItems && services.settings) {
            // The bot's stock: what a player holds who bought the smallest package of each
            // item the level has unlocked (no coins are spent for it).
            game::GameSettings settings(*services.settings);
            const int level = playLevel.value_or(std::max(settings.completeLevel() + 1, 1));
            for (int k = 1; k <= 7; ++k)
                if (level >= game::Items::kUnlockLevel[k - 1])
                    settings.setItemCount(k, std::max(settings.itemCount(k), game::kBotItemStock));
        }
        if (playLevel && services.settings)
            game::GameSettings(*services.settings).setCurrentLevel(*playLevel);
        if (playChallenge && services.settings) game::GameSettings(*services.settings).setCurrentLevel(0);
        director = services.director;
        return std::nullopt;
    };
    // The keyboard: the keys become the touches a finger would make.
    auto asEvents = [](const std::vector<game::KeyboardInput::Touch>& touches) {
        std::vector<platform::InputEvent> out;
        for (const auto& t : touches) {
            using P = game::KeyboardInput::Touch::Phase;
            const auto kind = t.phase == P::Down   ? platform::InputEvent::Kind::Down
                              : t.phase == P::Move ? platform::InputEvent::Kind::Move
                                                   : platform::InputEvent::Kind::Up;
            out.push_back({0, kind, t.point.x, t.point.y});
        }
        return out;
    };
    const auto gameKey = [](platform::GameOptionsHook::PlayKey key) {
        using PK = platform::GameOptionsHook::PlayKey;
        using K = game::KeyboardInput::Key;
        if (key >= PK::Item1) return K(int(K::Item1) + int(key) - int(PK::Item1));
        return key == PK::Left       ? K::Left
               : key == PK::Right    ? K::Right
               : key == PK::Up       ? K::Up
               : key == PK::Down     ? K::Down
               : key == PK::Fire     ? K::Space
               : key == PK::Enter    ? K::Enter
               : key == PK::SwapBack ? K::BackTab
                                     : K::Tab;
    };
    hook.playKey = [&](platform::GameOptionsHook::PlayKey key, bool down) {
        return director ? asEvents(keyboard.key(*director, gameKey(key), down))
                        : std::vector<platform::InputEvent>{};
    };
    hook.playKeyRepeat = [&](platform::GameOptionsHook::PlayKey key) {
        return director ? asEvents(keyboard.repeat(*director, gameKey(key)))
                        : std::vector<platform::InputEvent>{};
    };
    hook.playKeysStep = [&] {
        return director ? asEvents(keyboard.step(*director)) : std::vector<platform::InputEvent>{};
    };
    hook.pointerUsed = [&] {
        if (director) keyboard.pointerUsed(*director);
    };

    // The player program's touches, and one line per game it finished.
    bool reported = false;
    const auto wallStart = std::chrono::steady_clock::now();
    hook.autoStep = [&]() -> std::vector<platform::InputEvent> {
        if (!bot || !director) return {};
        std::vector<platform::InputEvent> out;
        std::vector<game::AutoPlayer::Touch> touches = bot->step(*director);
        if (walker && touches.empty()) touches = walker->step(*director);
        for (const game::AutoPlayer::Touch& t : touches) {
            using P = game::AutoPlayer::Touch::Phase;
            const auto kind = t.phase == P::Down   ? platform::InputEvent::Kind::Down
                              : t.phase == P::Move ? platform::InputEvent::Kind::Move
                                                   : platform::InputEvent::Kind::Up;
            out.push_back({0, kind, t.point.x, t.point.y});
        }
        if (!bot->result()) reported = false;
        else if (!reported) {
            reported = true;
            const game::AutoPlayResult& r = *bot->result();
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            std::printf(
                "level=%d seed=%ld skill=%s result=%s shots=%d/%d left=%d score=%d stars=%d cats=%d/%d "
                "frames=%lld wall_s=%.3f%s\n",
                r.level, runSeed, game::botSkillName(bot->options().skill),
                r.stuck ? "stuck"
                : r.won ? "won"
                        : "lost",
                r.shotsFired, r.shotsGiven, r.shotsLeft, r.score, r.stars, r.catsRescued, r.catTotal,
                static_cast<long long>(r.frames), wall,
                useItems ? (" items=" + std::to_string(r.itemsUsed)).c_str() : "");
            std::fflush(stdout);
            if (headlessRun) director->end();
        }
        return out;
    };

    auto makeApp = [&]() -> std::unique_ptr<engine::Application> {
        game::installGameFlow();
        game::AppDelegate::SceneMaker first = [] { return game::makeScreen(game::Screen::Splash); };
        if (playLevel) {
            // --level skips the menus, so what the start menu prepares is prepared here.
            first = [] {
                game::prepareLaunch(game::gameContext());
                return game::makeScreen(game::Screen::LevelPlay);
            };
        }
        if (playChallenge) {
            first = [] {
                game::prepareLaunch(game::gameContext());
                return game::makeScreen(game::Screen::Challenge);
            };
        }
        if (gallery == "cats") first = [] { return game::CatsGallery::scene(); };
        return std::make_unique<DumpingAppDelegate>(std::move(first), dumpState, dumpFailed);
    };
    // --dump-level is answered from the tables alone: no window, audio device or settings
    // store is opened for it (it runs on machines without a display, and leaves no file).
    {
        platform::DesktopOptions parsed;
        if (auto status = platform::parseDesktopOptions(argc, argv, parsed, hook)) return *status;
        if (dumpLevel) return game::dumpLevel(*dumpLevel, std::cout, std::cerr);
    }
    int status = platform::runDesktop(argc, argv, makeApp, hook);
    if (status == 0 && dumpFailed) status = 1;
    game::AdsManager::uninstall();
    game::uninstallGameFlow();
    return status;
}
