/*
 * Loads atlases into one map from name to frame. Each load reads and parses the property list,
 * picks a texture through the texture cache, then files every frame under its name and aliases.
 * byFile_ remembers which names a list brought in, so they can be removed together. Sprites share
 * ownership of their frames, so removal here does not take a frame from a sprite that shows it.
 */
#include "engine/render/SpriteFrameCache.h"

#include <filesystem>

#include "engine/base/FileBytes.h"
#include "engine/base/Log.h"
#include "engine/render/AtlasPlist.h"
#include "engine/render/TextureCache.h"

namespace engine {

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return load(plist, nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    return load(plist, &textureFile);
}

bool SpriteFrameCache::load(const std::string& plist, const std::string* textureFile)
{
    std::string text, error;
    if (!readFileBytes(textures_.fullPath(plist), text, error)) {
        log("SpriteFrameCache: cannot open %s: %s", plist.c_str(), error.c_str());
        return false;
    }
    AtlasData atlas;
    std::vector<std::string> warnings;
    if (!parseAtlasPlist(text, atlas, error, &warnings)) {
        log("SpriteFrameCache: cannot read %s: %s", plist.c_str(), error.c_str());
        return false;
    }
    if (atlas.badScale) log("SpriteFrameCache: %s: ignoring a metadata scale out of range", plist.c_str());
    for (const auto& w : warnings)
        log("SpriteFrameCache: %s: skipped malformed frame %s", plist.c_str(), w.c_str());

    std::string texName;
    if (textureFile) {
        texName = *textureFile;
    } else if (!atlas.textureFileName.empty()) {
        // The name is taken relative to the list: "ui/menu.plist" naming "art.png" gives
        // "ui/art.png".
        texName = (std::filesystem::path(plist).parent_path() / atlas.textureFileName).string();
    } else {
        texName = std::filesystem::path(plist).replace_extension(".png").string();
    }
    // Not null even when the image fails to load; the frames are then still registered, but their
    // empty() is true and sprites skip them.
    TexturePtr texture = textures_.addImage(texName);
    float scale = texture->fileScale();
    if (atlas.scale) {
        // The atlas says how dense its art is; its texture follows.
        scale = *atlas.scale * textures_.windowPixelRatio();
        // Multiplying by uvScale keeps fileScale() equal to scale. With atlas scale 2, window
        // ratio 2 and uvScale 0.5, scale is 4, the texture gets 2, and 2 / 0.5 is 4 again. The
        // texture is shared, so its other users see the new scale too.
        texture->setContentScale(scale * texture->uvScale());
    }
    auto& names = byFile_[plist];
    for (const auto& f : atlas.frames) {
        auto frame = std::make_shared<SpriteFrame>(
            texture, Rect(float(f.x), float(f.y), float(f.width), float(f.height)), f.rotated,
            Vec2(f.offsetX, f.offsetY), Size(float(f.sourceWidth), float(f.sourceHeight)), scale);
        // A name already in the map is replaced, while sprites holding the old frame keep it.
        frames_[f.name] = frame;
        names.push_back(f.name);
        for (const auto& alias : f.aliases) {
            frames_[alias] = frame;
            names.push_back(alias);
        }
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(const SpriteFramePtr& frame, const std::string& name)
{
    // Null is ignored and leaves an existing entry alone. The name is not tied to a list in
    // byFile_.
    if (frame) frames_[name] = frame;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    auto it = byFile_.find(plist);
    if (it == byFile_.end()) return;
    // Loading a list twice repeats its names here; erasing a name that is already gone does
    // nothing.
    for (const auto& n : it->second) frames_.erase(n);
    byFile_.erase(it);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeAll()
{
    frames_.clear();
    byFile_.clear();
}

SpriteFramePtr SpriteFrameCache::spriteFrameByName(const std::string& name)
{
    if (auto f = find(name)) return f;
    // insert reports true only the first time a name is added, which limits the log to one line
    // per name, even across removeAll().
    if (loggedMissing_.insert(name).second) log("SpriteFrameCache: frame %s not found", name.c_str());
    return std::make_shared<SpriteFrame>();
}

SpriteFramePtr SpriteFrameCache::find(const std::string& name) const
{
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

} // namespace engine
