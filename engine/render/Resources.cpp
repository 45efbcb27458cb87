/*
 * Sets up the art caches of one run and finds fonts for them. The content scale is read from the
 * root while the object is being built, because the texture cache needs it from the start. Both
 * font lookups remember their answer, failures included, so a bad name costs one search and one
 * log line.
 */
#include "engine/render/Resources.h"

#include <filesystem>
#include <sstream>

#include "engine/base/FileBytes.h"
#include "engine/base/Log.h"
#include "engine/render/ContentScale.h"

namespace engine {

float Resources::readContentScale(const std::string& root)
{
    std::string text, error;
    const std::filesystem::path file = std::filesystem::path(root) / "content-scale";
    if (!readFileBytes(file, text, error, 64)) {
        // No file means art at one pixel a point; one that is there and cannot be read says why.
        std::error_code ec;
        // symlink_status does not follow links, so a link to a missing file counts as present and
        // is logged.
        if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found)
            log("Resources: ignoring content-scale (%s)", error.c_str());
        return 1.0f;
    }
    std::istringstream in(text);
    float s = 0;
    // Only the leading number counts: "2 dense" gives 2. NaN fails both comparisons and ends in
    // the log line below.
    if (in >> s && s >= kMinContentScale && s <= kMaxContentScale) return s;
    log("Resources: ignoring content-scale \"%s\" (not a number from %g to %g)", text.substr(0, 20).c_str(),
        double(kMinContentScale), double(kMaxContentScale));
    return 1.0f;
}

// Members are built in the order the class declares them: root_ before textures_, which reads it
// after root was moved from, and textures_ before frames_, which refers to it.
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
    std::string text, error;
    if (!readFileBytes(fullPath(fntFile), text, error)) {
        log("Resources: cannot open bitmap font %s: %s", fntFile.c_str(), error.c_str());
    } else {
        if (!parseBMFont(text, font->data, error)) {
            log("Resources: cannot read bitmap font %s: %s", fntFile.c_str(), error.c_str());
            // Drops anything a failed parse may have left behind, so the font stays plainly
            // invalid.
            font->data = {};
        } else {
            const auto dir = std::filesystem::path(fntFile).parent_path();
            // Page names are relative to the font file: "fonts/a.fnt" with page "a_0.png" loads
            // "fonts/a_0.png". addImage does not return null, so the first page can be asked for
            // its scale.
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
    // For "Marker" this tries "Marker", "fonts/Marker" and "fonts/Marker.ttf" under the root; a
    // directory of that name does not match.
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
