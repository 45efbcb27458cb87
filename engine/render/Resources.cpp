#include "engine/render/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {

float Resources::readContentScale(const std::string& root)
{
    std::ifstream in((std::filesystem::path(root) / "content-scale").string());
    float s = 0;
    if (in >> s && s > 0 && s <= 16) return s;
    return 1.0f;
}

Resources::Resources(std::string root, GraphicsDevice* device)
    : root_(std::move(root))
    , device_(device)
    , textures_(root_, device, readContentScale(root_))
    , frames_(textures_)
{}

Resources::~Resources() = default;

BMFontPtr Resources::bitmapFont(const std::string& fntFile)
{
    if (auto it = fonts_.find(fntFile); it != fonts_.end()) return it->second;
    auto font = std::make_shared<BMFont>();
    font->file = fntFile;
    std::ifstream in(fullPath(fntFile), std::ios::binary);
    std::string error;
    if (!in) {
        log("Resources: cannot open bitmap font %s", fntFile.c_str());
    } else {
        std::stringstream ss;
        ss << in.rdbuf();
        if (!parseBMFont(ss.str(), font->data, error)) {
            log("Resources: cannot read bitmap font %s: %s", fntFile.c_str(), error.c_str());
            font->data = {};
        } else {
            const auto dir = std::filesystem::path(fntFile).parent_path();
            for (const auto& page : font->data.pages)
                font->pages.push_back(textures_.addImage((dir / page).string()));
            font->scale = font->pages.empty() ? 1.0f : font->pages[0]->fileScale();
        }
    }
    fonts_[fntFile] = font;
    return font;
}

std::string Resources::trueTypePath(const std::string& fontName)
{
    if (auto it = ttfPaths_.find(fontName); it != ttfPaths_.end()) return it->second;
    std::error_code ec;
    std::string found;
    for (const std::string& candidate :
         {fullPath(fontName), fullPath("fonts/" + fontName), fullPath("fonts/" + fontName + ".ttf")}) {
        if (std::filesystem::is_regular_file(candidate, ec)) {
            found = candidate;
            break;
        }
    }
    if (found.empty()) {
        found = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        log("Resources: font %s not found, using %s", fontName.c_str(), found.c_str());
    }
    ttfPaths_[fontName] = found;
    return found;
}

} // namespace engine
