// Bitmap-font descriptions from any bytes: never a crash, a refusal says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/BMFontData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::BMFontData font;
    std::string error;
    if (!engine::parseBMFont(text, font, error) && error.empty()) std::abort();
    return 0;
}
