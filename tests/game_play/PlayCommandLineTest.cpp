// The program's own way of scripting a game: --level opens level play directly, --seed
// fixes its generator, --replay gives the touches and --dump-state writes the state at
// the end. The dump must hold what a bare copy of the rules gives for the same shots,
// and a run that skips drawing (--no-draw) must end in the same state.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/base/Random48.h"
#include "game/data/LevelTables.h"
#include "game/play/Board.h"
#include "game/play/rules/PlayRules.h"
#include "game/play/rules/SpecialBalls.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using game::Board;

// Shots far enough apart that each one has settled, burst and dropped before the next.
constexpr int kFirstShotFrame = 120; // play starts about 1.1 s after the build
constexpr int kShotGap = 200;

std::vector<Vec2> shotPoints()
{
    std::vector<Vec2> out;
    for (float degrees : {90.0f, 62.0f, 118.0f, 40.0f, 140.0f}) {
        const double r = degrees * 3.141592653589793 / 180.0;
        out.push_back({240.0f + static_cast<float>(300.0 * std::cos(r)),
                       142.0f + static_cast<float>(300.0 * std::sin(r))});
    }
    return out;
}

// Runs the program headless and returns its --dump-state.
nlohmann::json runProgram(const fs::path& dir, int level, long seed, const std::vector<Vec2>& shots,
                          const std::string& extra = {})
{
    const fs::path replay = dir / "shots.txt";
    {
        std::ofstream out(replay);
        out.precision(9);
        int frame = kFirstShotFrame;
        for (const Vec2& p : shots) {
            out << frame << " down " << p.x << ' ' << p.y << '\n'
                << frame + 2 << " up " << p.x << ' ' << p.y << '\n';
            frame += kShotGap;
        }
    }
    const fs::path dump = dir / "state.json";
    const int frames = kFirstShotFrame + kShotGap * static_cast<int>(shots.size());
    fs::remove_all(dir / "data");
    return testsupport::runForState(
        FIZZ_GAME_EXE,
        "--headless " + extra + " --data-dir \"" + (dir / "data").string() + "\" --resources \"" +
            FIZZ_PLAY_TEST_RESOURCES + "\" --level " + std::to_string(level) + " --seed " +
            std::to_string(seed) + " --replay \"" + replay.string() + "\" --frames " + std::to_string(frames),
        dump);
}

class PlayCommandLine : public testing::TestWithParam<int> {};

TEST_P(PlayCommandLine, ReplayedShotsEndWithTheBoardAndScoreTheRulesGive)
{
    const int level = GetParam();
    const long seed = 17;
    // Its own folder: other builds may run this test at the same time.
    const fs::path dir = fs::temp_directory_path() /
                         ("fizz-play-cli-" + std::to_string(level) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::vector<Vec2> shots = shotPoints();
    const nlohmann::json state = runProgram(dir, level, seed, shots);
    const nlohmann::json undrawn = runProgram(dir, level, seed, shots, "--no-draw");
    fs::remove_all(dir);
    EXPECT_EQ(undrawn, state);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["scene"], "GameScene");
    EXPECT_EQ(state["level"], level);
    EXPECT_EQ(state["seed"], seed);
    EXPECT_EQ(state["playing"], true);
    EXPECT_EQ(state["flying"], false);

    // The same shots on a bare copy of the rules, where the start slide left the board.
    Board board(game::BoardGeometry::forLevelPlay(480.0f, 800.0f, 1.0f, 1.0f));
    board.loadLevel(level);
    board.setBoardTop(state["board_top"].get<float>());
    engine::Random48 rng(seed);
    game::PlayRules rules(board, rng);
    rules.addExtension(std::make_unique<game::SpecialBalls>());
    rules.createBoardNodes();
    rules.setShotsLeft(gLevelMaxBallCount[level - 1]);
    rules.chooseFirstBalls();
    rules.setPlaying(true);
    for (const Vec2& p : shots) {
        ASSERT_TRUE(rules.shooter().fire(p));
        for (int frame = 0; frame < kShotGap; ++frame) rules.step();
        rules.clearEvents();
    }

    EXPECT_EQ(state["shots_left"], gLevelMaxBallCount[level - 1] - static_cast<int>(shots.size()));
    EXPECT_EQ(state["score"], rules.scores().score());
    EXPECT_EQ(state["target_score"], rules.scores().targetScore());
    EXPECT_EQ(state["loaded_code"], rules.loadedCode());
    EXPECT_EQ(state["next_code"], rules.nextCode());
    ASSERT_EQ(state["board"].size(), static_cast<size_t>(Board::kCells));
    ASSERT_EQ(state["display"].size(), static_cast<size_t>(Board::kCells));
    int shown = 0;
    for (int cell = 0; cell < Board::kCells; ++cell) {
        EXPECT_EQ(state["board"][cell], board.logical(cell)) << "cell " << cell;
        EXPECT_EQ(state["display"][cell], board.display(cell)) << "cell " << cell;
        shown += board.display(cell) != 0;
    }
    EXPECT_EQ(state["ball_sprites"], shown); // one sprite per shown ball, none left over
}

// A short board, and a tall boss board that slides up before play.
INSTANTIATE_TEST_SUITE_P(ShortAndSliding, PlayCommandLine, testing::Values(1, 8));

// --level skips the start menu, which reads the launch preferences everywhere else: with
// a fresh store both are on, so level play has its music and its sounds.
TEST(PlayCommandLineLaunch, TheLevelPathReadsMusicAndSoundsAndTheCatsGauge)
{
    const fs::path dir = fs::temp_directory_path() / ("fizz-play-launch-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path dump = dir / "state.json";
    const std::string command = std::string("\"") + FIZZ_GAME_EXE + "\" --headless --data-dir \"" +
                                (dir / "data").string() + "\" --resources \"" + FIZZ_PLAY_TEST_RESOURCES +
                                "\" --level 3 --frames 30 --dump-state \"" + dump.string() +
                                "\" >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(dump);
    ASSERT_TRUE(in);
    const nlohmann::json state = nlohmann::json::parse(in);
    fs::remove_all(dir);
    EXPECT_EQ(state["scene"], "GameScene");
    EXPECT_EQ(state["music"], true);
    EXPECT_EQ(state["sound_effect"], true);
    EXPECT_EQ(state["cat_number"], 1);
    EXPECT_EQ(state["power_needed"], 100);
}

} // namespace
