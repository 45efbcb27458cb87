// The game's scenes on the software screen: redrawing only where something changed gives
// the very pixels of whole frames, frame after frame, while redrawing far less. Level play
// (falling snow, the launcher cat, the turning swap arrow), the start menu's breathing
// title and buttons, the sinking challenge board, and the map with its prize wheel and
// start dialog, the shop, and level play's pause dialog, the save-me offer, the fail dialog
// and the success dialog (its light turning over the play scene, whose snow falls on
// behind the panels), each played the same way twice: on the headless screen (RGBA, so
// ABGR textures) and on one laid out as a window's under X (XRGB, so ARGB textures, which
// take the screen's own copies and painter where the headless layout goes to SDL).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/WordHash.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/app/LaunchSetup.h"
#include "game/app/Screens.h"
#include "game/flow/GameFlow.h"
#include "game/play/GameFailScene.h"
#include "game/play/GameScene.h"
#include "game/play/GameSuccessScene.h"
#include "game/play/SaveMeDialog.h"
#include "platform/sdl/SdlGraphicsDevice.h"
#include "tests/support/Harness.h"

namespace {

using game::Screen;

struct Frames {
    std::vector<std::uint64_t> pictures; // a hash of each frame's pixels
    long redrawn = 0;                    // pixels redrawn over all frames
    int unchanged = 0;                   // frames that redrew nothing
};

using Input = std::function<void(fizztest::Harness&, int frame)>;

Frames play(Screen first, bool partial, int frames, const Input& input, std::uint32_t screenFormat)
{
    Frames out;
    {
        fizztest::HarnessOptions options;
        options.screenFormat = screenFormat;
        fizztest::Harness h(options);
        auto& device = static_cast<platform::SdlGraphicsDevice&>(h.withGraphics(FIZZ_FLOW_TEST_RESOURCES));
        device.setPartialRedraw(partial);
        game::GameSettings settings(*h.settings());
        settings.setCurrentLevel(first == Screen::Challenge ? 0 : 1);
        settings.flush();
        game::installGameFlow();
        auto app = std::make_unique<game::AppDelegate>([first] {
            game::prepareLaunch(game::gameContext());
            return game::makeScreen(first);
        });
        h.launch(*app);
        engine::Image picture;
        for (int frame = 0; frame < frames; ++frame) {
            if (input) input(h, frame);
            h.runFrames(1);
            EXPECT_TRUE(device.readPixels(0, picture));
            engine::WordHash hash;
            for (std::size_t i = 0; i + 8 <= picture.pixels.size(); i += 8) {
                std::uint64_t w;
                std::memcpy(&w, picture.pixels.data() + i, 8);
                hash.add(w);
            }
            out.pictures.push_back(hash.h);
            out.redrawn += device.lastRedrawnPixels();
            if (device.lastRedrawnPixels() == 0) ++out.unchanged;
        }
        app.reset();
        game::uninstallGameFlow();
    }
    game::resetGlobals();
    return out;
}

// Opens a dialog over the running level play scene at the frame given.
Input dialogAt(int at, std::function<void(game::GameScene&)> open)
{
    return [at, open](fizztest::Harness& h, int frame) {
        if (frame != at) return;
        for (const auto& child : h.scene()->children())
            if (auto* play = dynamic_cast<game::GameScene*>(child.get())) {
                open(*play);
                return;
            }
        ADD_FAILURE() << "no level play scene";
    };
}

} // namespace

class RedrawScenes : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RedrawScenes, PartialRedrawsDrawTheSamePixelsAsWholeFramesInEveryScene)
{
    struct Case {
        const char* what;
        Screen first;
        int frames;
        Input input;
        double mostRedrawn; // of the whole frames' pixels
    };
    const long screen = 480 * 800;
    const std::vector<Case> cases = {
        {"level play", Screen::LevelPlay, 240, {}, 0.3},
        {"the start menu", Screen::StartMenu, 150, {}, 0.3},
        {"challenge play, sinking", Screen::Challenge, 600, {}, 0.7},
        // The prize wheel a new day opens, closed; then level 1's start dialog.
        {"the map, its wheel and a start dialog", Screen::LevelMap, 240,
         [](fizztest::Harness& h, int frame) {
             if (frame == 60) h.tap(447, 661);
             if (frame == 120) h.tap(146, 91);
         },
         0.4},
        {"the map's shop", Screen::LevelMap, 200,
         [](fizztest::Harness& h, int frame) {
             if (frame == 60) h.tap(447, 661);
             if (frame == 120) h.tap(432, 760);
         },
         0.35},
        {"level play's pause dialog", Screen::LevelPlay, 260,
         [](fizztest::Harness& h, int frame) {
             if (frame == 200) h.tap(457, 778);
         },
         0.4},
        {"the save-me offer", Screen::LevelPlay, 260,
         dialogAt(120,
                  [](game::GameScene& play) { game::SaveMeDialog::open(play, [](engine::MenuItem&) {}); }),
         0.3},
        {"the fail dialog", Screen::LevelPlay, 260,
         dialogAt(120, [](game::GameScene& play) { play.addChild(game::GameFailScene::create(), 15); }), 0.3},
        {"the success dialog", Screen::LevelPlay, 260,
         dialogAt(120, [](game::GameScene& play) { play.addChild(game::GameSuccessScene::create(), 15); }),
         0.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Frames partial = play(c.first, true, c.frames, c.input, GetParam());
        const Frames full = play(c.first, false, c.frames, c.input, GetParam());
        ASSERT_EQ(partial.pictures.size(), full.pictures.size());
        for (std::size_t i = 0; i < full.pictures.size(); ++i)
            ASSERT_EQ(partial.pictures[i], full.pictures[i]) << "frame " << i;
        EXPECT_EQ(full.redrawn, long(c.frames) * screen);
        EXPECT_LT(double(partial.redrawn), c.mostRedrawn * double(full.redrawn));
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenLayouts, RedrawScenes,
                         ::testing::Values(std::uint32_t(0), std::uint32_t(SDL_PIXELFORMAT_RGB888)),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return info.param == 0 ? std::string("Headless") : std::string("WindowUnderX");
                         });
