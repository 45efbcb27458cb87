// Private to engine/store: one log line per call to standard error.
#pragma once

#include <cstdarg>
#include <cstdio>

namespace engine {

[[gnu::format(printf, 1, 2)]] inline void storeLog(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::vfprintf(stderr, fmt, args);
    va_end(args);
    std::fputc('\n', stderr);
}

} // namespace engine
