/*
 * Builds the CLI11 validators that turn down a bad option value. Each lambda returns an empty
 * string when the value passes and the reason when it does not, as CLI11 expects. Messages quote
 * only the start of a long value.
 */
#include "platform/sdl/OptionChecks.h"

#include <charconv>
#include <climits>
#include <filesystem>

namespace platform {

bool parseWholeNumber(const std::string& text, long long lo, long long hi, long long& out)
{
    long long v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The pointer test refuses trailing text: "5x" parses as 5 but stops at the x. On failure out
    // is left unchanged.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

CLI::Validator wholeNumber(long long lo, long long hi)
{
    const std::string range = lo == LLONG_MIN && hi == LLONG_MAX
                                  ? std::string("of 64 bits")
                                  : "from " + std::to_string(lo) + " to " + std::to_string(hi);
    return CLI::Validator(
        [lo, hi, range](std::string& text) -> std::string {
            long long v = 0;
            if (parseWholeNumber(text, lo, hi, v)) return {};
            return "wants a whole number " + range + " (got \"" + text.substr(0, 24) + "\")";
        },
        "INT");
}

CLI::Validator nonEmpty()
{
    return CLI::Validator(
        [](std::string& text) -> std::string { return text.empty() ? "wants a name, not \"\"" : ""; },
        "NAME");
}

CLI::Validator outputFile()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text.empty()) return "wants a file name, not \"\"";
            namespace fs = std::filesystem;
            // With an error code, is_directory answers false instead of throwing when the path
            // cannot be examined.
            std::error_code ec;
            const fs::path path(text);
            if (fs::is_directory(path, ec)) return "\"" + text.substr(0, 60) + "\" is a folder";
            // A bare name such as "shot.png" has no parent path, so the current folder is checked.
            const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
            if (!fs::is_directory(folder, ec)) return "no folder \"" + folder.string().substr(0, 60) + "\"";
            return {};
        },
        "FILE");
}

} // namespace platform
