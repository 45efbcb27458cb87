// pvr.ccz (and bare pvr) textures from any bytes: never a crash or an allocation past
// the decoder's limits, and a decoded picture holds exactly its width x height pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    for (bool ccz : {true, false}) {
        engine::Image img;
        std::string error;
        const bool ok = ccz ? engine::decodePvrCcz(bytes, img, error) : engine::decodePvr(bytes, img, error);
        if (ok && (img.width <= 0 || img.height <= 0 ||
                   img.pixels.size() != std::size_t(img.width) * std::size_t(img.height) * 4))
            std::abort();
        if (!ok && error.empty()) std::abort();
    }
    return 0;
}
