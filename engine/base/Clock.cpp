/*
 * Each call takes a fresh reading from the system and caches nothing, so two calls in a row may
 * fall on either side of midnight.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

int64_t SystemClock::secondsSinceEpoch() { return static_cast<int64_t>(std::time(nullptr)); }

int SystemClock::localDayOfMonth()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

int64_t SystemClock::wallMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace engine
