#pragma once
// Running the program itself as a script does: one command line, the output dropped, and
// the --dump-state it wrote read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

// Runs `exe` with `options` and `--dump-state dump`; a non-zero exit fails the calling test.
// Returns the dump, or null when the run wrote none.
inline nlohmann::json runForState(const std::string& exe, const std::string& options,
                                  const std::filesystem::path& dump)
{
    const std::string command =
        "'" + exe + "' " + options + " --dump-state '" + dump.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(dump);
    if (!in) return {};
    return nlohmann::json::parse(in);
}

} // namespace testsupport
