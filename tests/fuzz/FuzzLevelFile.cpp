// Level files from any bytes: never a crash; a refusal names the file and line, and a
// level that compiles keeps every value in its range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/levels/LevelFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const levels::ParseResult r =
        levels::parseLevel(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    if (!r.level) {
        if (r.error.rfind("fuzz.txt:", 0) != 0) std::abort();
        return 0;
    }
    const levels::LevelData& l = *r.level;
    if (l.number < 1 || l.number > 130 || l.shots < 1 || l.shots > 999) std::abort();
    if (l.catCount < 0 || l.catCount > levels::kMaxCats) std::abort();
    for (const auto& row : l.grid)
        for (int code : row)
            if (code < 0 || code > 23) std::abort();
    return 0;
}
