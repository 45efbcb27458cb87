/*
 * Formats a message into a stack buffer, or into a string when it is too long, and writes it to
 * standard error with exactly one newline at the end.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine {

void log(const char* fmt, ...)
{
    // Format first, then write the line in one call so lines never interleave.
    char buf[1024];
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    std::string line;
    // vsnprintf returns the full length without the terminator, so 1024 is already cut short. The
    // second pass needs a new va_start because the first consumed args.
    if (n >= static_cast<int>(sizeof buf)) {
        line.resize(static_cast<size_t>(n) + 1);
        va_start(args, fmt);
        std::vsnprintf(line.data(), line.size(), fmt, args);
        va_end(args);
        line.resize(static_cast<size_t>(n));
    } else if (n > 0) {
        line.assign(buf, static_cast<size_t>(n));
    }
    while (!line.empty() && line.back() == '\n') line.pop_back();
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace engine
