#pragma once
// A loaded bitmap font: the parsed ".fnt" and its page textures, shared through the
// font cache. Glyph metrics are in page pixels; divide by the page's content scale.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/BMFontData.h"
#include "engine/render/Texture.h"

namespace engine {

struct BMFont {
    std::string file;
    BMFontData data;
    std::vector<TexturePtr> pages;
    float scale = 1.0f; // page pixels per point
    bool valid() const { return !pages.empty() && pages[0] && pages[0]->valid(); }
};

using BMFontPtr = std::shared_ptr<const BMFont>;

} // namespace engine
