// The program's own options as a tester types them: a bad value is refused with one line
// and status 2 before anything runs (no store is made, nothing is played), and an output
// that cannot be written fails the run with one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string err;
};

std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Outcome runProgram(const fs::path& dir, const std::vector<std::string>& args)
{
    std::string command = quoted(FIZZ_GAME_EXE) + " --headless --data-dir " + quoted((dir / "data").string());
    for (const auto& a : args) command += " " + quoted(a);
    const fs::path errFile = dir / "stderr.txt";
    command += " >/dev/null 2>" + quoted(errFile.string());
    Outcome o;
    const int raw = std::system(command.c_str());
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errFile);
    o.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return o;
}

class ProgramOptions : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("fizz-options-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(ProgramOptions, BadValuesExitWithStatusTwoBeforeAnythingRuns)
{
    const std::vector<std::vector<std::string>> table = {
        // --level: 0 would mean challenge play, the others no level at all.
        {"--level", "0"},
        {"--level", "-1"},
        {"--level", "131"},
        {"--level", "2147483647"},
        {"--level", "99999999999999999999"},
        {"--level", ""},
        {"--level", "5x"},
        {"--dump-level", ""},
        {"--dump-level", "99999999999"},
        {"--dump-level", "0"},
        {"--dump-state", ""},
        {"--dump-state", dir_.string()},
        {"--dump-state", "/no/such/folder/state.json"},
        {"--gallery", "dogs"},
        {"--frames", "99999999999999999999"},
        {"--size", "4294967776x800"},
    };
    for (const auto& args : table) {
        const Outcome o = runProgram(dir_, args);
        EXPECT_EQ(o.status, 2) << args[0] << " \"" << args[1] << "\": " << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        // Refused before the store is opened: no current_level was written anywhere.
        EXPECT_TRUE(fs::is_empty(dir_ / "data")) << args[0] << " \"" << args[1] << "\"";
    }
}

TEST_F(ProgramOptions, TheFirstAndLastLevelAreTaken)
{
    for (const char* level : {"1", "130"}) {
        const Outcome o = runProgram(dir_, {"--level", level, "--frames", "2"});
        EXPECT_EQ(o.status, 0) << level << ": " << o.err;
    }
}

TEST_F(ProgramOptions, AStateDumpThatCannotBeWrittenFailsTheRun)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const Outcome o = runProgram(dir_, {"--frames", "2", "--dump-state", "/dev/full"});
    EXPECT_NE(o.status, 0);
    EXPECT_NE(o.status, -1); // an exit, not a crash
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_NE(o.err.find("/dev/full"), std::string::npos) << o.err;
}

} // namespace
