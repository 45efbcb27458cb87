// Replay files from any bytes: never a crash; a script that parses writes back (as a
// recording does) into one that parses to the same events, calendar and length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/sdl/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    platform::InputScript script;
    int bad = 0;
    std::string error;
    if (!platform::parseInputScript(in, script, bad, error)) {
        if (bad <= 0 || error.empty()) std::abort();
        return 0;
    }
    std::ostringstream out;
    out.precision(9);
    if (script.clockSeconds) out << "clock " << *script.clockSeconds << ' ' << script.clockDay << '\n';
    for (const platform::InputEvent& e : script.events) platform::writeInputEvent(out, e);
    if (script.endFrame) platform::writeInputEnd(out, *script.endFrame);
    std::istringstream again(out.str());
    platform::InputScript copy;
    if (!platform::parseInputScript(again, copy, bad, error)) std::abort();
    if (copy.events != script.events || copy.clockSeconds != script.clockSeconds ||
        copy.endFrame != script.endFrame || (script.clockSeconds && copy.clockDay != script.clockDay))
        std::abort();
    return 0;
}
