#pragma once
// Sprite frames by name, loaded from property-list atlases (formats 2 and 3).
// A frame that is asked for and missing is logged once and an empty frame returned.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/SpriteFrame.h"

namespace engine {

class TextureCache;

class SpriteFrameCache {
public:
    explicit SpriteFrameCache(TextureCache& textures)
        : textures_(textures)
    {}

    // The texture is the one the metadata names (beside the plist), else the plist's
    // name with ".png". Returns false (and logs) when the atlas cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The caller names the texture file (e.g. "common/common1.pvr.ccz").
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFrame(const SpriteFramePtr& frame, const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeAll();

    // Never null: an empty frame when missing (logged once per name).
    SpriteFramePtr spriteFrameByName(const std::string& name);
    // Null when missing, silently.
    SpriteFramePtr find(const std::string& name) const;
    bool has(const std::string& name) const { return frames_.count(name) != 0; }
    std::size_t size() const { return frames_.size(); }

private:
    bool load(const std::string& plist, const std::string* textureFile);

    TextureCache& textures_;
    std::map<std::string, SpriteFramePtr> frames_;
    std::map<std::string, std::vector<std::string>> byFile_;
    std::set<std::string> loggedMissing_;
};

} // namespace engine
