// Atlas plists from any bytes: never a crash, and a parsed atlas has sane frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/AtlasPlist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string xml(reinterpret_cast<const char*>(data), size);
    engine::AtlasData atlas;
    std::string error;
    std::vector<std::string> warnings;
    if (engine::parseAtlasPlist(xml, atlas, error, &warnings)) {
        for (const auto& f : atlas.frames)
            if (f.name.empty()) std::abort();
    } else if (error.empty()) {
        std::abort(); // a refusal always says why
    }
    return 0;
}
