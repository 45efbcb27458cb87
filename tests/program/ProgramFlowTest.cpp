// The program itself from launch to level play, as a script drives it: taps in a replay,
// --dump-state at the end. The map's and the start dialog's dumps say where to tap next,
// at the design size and at twice that, and with the steps not drawn (--no-draw).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "game/data/LevelTables.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

struct Tap {
    int frame;
    float x, y;
};

class Program {
public:
    Program(float scale, bool draw)
        : scale_(scale)
        , draw_(draw)
        , dir_(fs::temp_directory_path() / ("fizz-flow-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(int(scale * 10)) + (draw ? "" : "-undrawn")))
    {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~Program() { fs::remove_all(dir_); }

    // Runs `frames` steps with the taps (in design points) and returns the dump.
    nlohmann::json run(int frames, const std::vector<Tap>& taps)
    {
        {
            std::ofstream replay(dir_ / "taps.txt");
            for (const Tap& t : taps) {
                replay << t.frame << " down " << t.x * scale_ << ' ' << t.y * scale_ << '\n'
                       << t.frame + 2 << " up " << t.x * scale_ << ' ' << t.y * scale_ << '\n';
            }
        }
        fs::remove(dir_ / "settings.sqlite");
        const std::string size = std::to_string(int(480 * scale_)) + "x" + std::to_string(int(800 * scale_));
        return testsupport::runForState(FIZZ_GAME_EXE,
                                        std::string("--headless") + (draw_ ? "" : " --no-draw") + " --size " +
                                            size + " --frames " + std::to_string(frames) +
                                            " --seed 7 --data-dir '" + dir_.string() + "' --replay '" +
                                            (dir_ / "taps.txt").string() + "'",
                                        dir_ / "state.json");
    }

private:
    float scale_;
    bool draw_;
    fs::path dir_;
};

// Play on the start menu, level 1's button on the map (at the bottom), in design points.
constexpr Tap kPlay{260, 240, 0.54f * 800};
const Tap kLevelOne{0, g_faLevelPos[0][0] * 480, g_faLevelPos[0][1] * 800};

struct Run {
    float scale;
    bool draw;
};

class ProgramFlow : public ::testing::TestWithParam<Run> {};

TEST_P(ProgramFlow, FromLaunchThroughTheMapAndTheStartDialogIntoLevelPlay)
{
    const float scale = GetParam().scale;
    Program program(scale, GetParam().draw);
    EXPECT_EQ(program.run(100, {})["scene"], "SplashScene");
    EXPECT_EQ(program.run(250, {})["scene"], "StartScene");
    EXPECT_EQ(program.run(350, {kPlay})["scene"], "LoadingScene");

    // A first day: the map opens the prize wheel by itself; its close button gives the map back.
    const nlohmann::json map = program.run(470, {kPlay});
    ASSERT_EQ(map["scene"], "SelectLevelScene") << map.dump();
    EXPECT_EQ(map["frontier_level"], 1);
    EXPECT_NEAR(map["frontier_button"][0].get<float>(), kLevelOne.x * scale, 1);
    EXPECT_NEAR(map["frontier_button"][1].get<float>(), kLevelOne.y * scale, 1);
    ASSERT_EQ(map["open_dialog"], "spin_machine") << map.dump();
    EXPECT_EQ(map["spin_machine"]["free"], true);
    const Tap close{480, map["spin_machine"]["close_button"][0].get<float>() / scale,
                    map["spin_machine"]["close_button"][1].get<float>() / scale};
    const Tap levelOne{510, kLevelOne.x, kLevelOne.y};

    const nlohmann::json dialog = program.run(560, {kPlay, close, levelOne});
    ASSERT_EQ(dialog["scene"], "SelectLevelScene");
    EXPECT_EQ(dialog["spin_machine"], nullptr);
    ASSERT_TRUE(dialog["start_dialog"].is_object()) << dialog.dump();
    EXPECT_EQ(dialog["start_dialog"]["level"], 1);
    const Tap start{570, dialog["start_dialog"]["start_button"][0].get<float>() / scale,
                    dialog["start_dialog"]["start_button"][1].get<float>() / scale};

    const nlohmann::json play = program.run(800, {kPlay, close, levelOne, start});
    EXPECT_EQ(play["scene"], "GameScene") << play.dump().substr(0, 300);
    EXPECT_EQ(play["level"], 1);
}

INSTANTIATE_TEST_SUITE_P(BothSizes, ProgramFlow,
                         ::testing::Values(Run{1.0f, true}, Run{2.0f, true}, Run{1.0f, false}),
                         [](const ::testing::TestParamInfo<Run>& info) {
                             return std::to_string(int(info.param.scale)) + "x" +
                                    (info.param.draw ? "" : "Undrawn");
                         });

} // namespace
