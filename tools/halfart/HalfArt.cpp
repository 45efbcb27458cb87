// fizz_half_art: writes every picture of a resource folder halved (engine::downsample2x,
// the halving a 1x screen would do at load) under <root>/1x/, where the texture cache
// takes it from, so a 1x screen decodes a quarter of the pixels and halves nothing.
//
//   fizz_half_art <resource-root>
#include <filesystem>
#include <string>
#include <vector>

#include <cstdio>

#include "engine/base/FileBytes.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "platform/sdl/ImageFile.h"

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fizz_half_art <resource-root>\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path rel = fs::relative(it->path(), root);
        if (it->is_directory() && rel == "1x") {
            it.disable_recursion_pending();
            continue;
        }
        const std::string name = rel.generic_string();
        if (it->is_regular_file() && (name.ends_with(".png") || engine::isPvrCczName(name)))
            names.push_back(name);
    }
    if (ec) {
        std::fprintf(stderr, "fizz_half_art: %s: %s\n", root.c_str(), ec.message().c_str());
        return 1;
    }
    int failed = 0;
    for (const std::string& name : names) {
        engine::Image img;
        std::string error;
        bool ok = false;
        if (engine::isPvrCczName(name)) {
            std::vector<std::uint8_t> bytes;
            ok = engine::readFileBytes((root / name).string(), bytes, error) &&
                 engine::decodePvrCcz(bytes, img, error);
        } else {
            ok = platform::loadPng((root / name).string(), img);
        }
        const fs::path out = root / engine::halfArtName(name);
        fs::create_directories(out.parent_path(), ec);
        if (!ok || img.width < 2 || img.height < 2 ||
            !platform::savePng(engine::downsample2x(img), out.string())) {
            // No copy: the game halves this one itself.
            fs::remove(out, ec);
            std::fprintf(stderr, "fizz_half_art: %s: not halved %s\n", name.c_str(), error.c_str());
            ++failed;
        }
    }
    std::printf("fizz_half_art: %zu pictures halved into %s\n", names.size() - failed, (root / "1x").c_str());
    return 0;
}
