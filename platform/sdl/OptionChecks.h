#pragma once
// Checks for the command line, shared by the runner's options and the game's own: a number
// is a whole decimal number within its range (not empty, no trailing text, never wrapped
// or saturated), a file or folder name is not empty, and an output file is one that can be
// made: its folder exists and the name is not itself a folder. A value that fails is a bad
// option: one line, status 2.
#include <CLI/CLI.hpp>

#include <string>

namespace platform {

// Whole decimal number in [lo, hi]; false for "", "5x", "+-3" or one that overflows.
bool parseWholeNumber(const std::string& text, long long lo, long long hi, long long& out);

CLI::Validator wholeNumber(long long lo, long long hi);
CLI::Validator nonEmpty();
CLI::Validator outputFile();

} // namespace platform
