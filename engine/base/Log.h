// The engine's log: one line per call to standard error, printf-style.
#pragma once

namespace engine {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void log(const char* fmt, ...);

} // namespace engine
