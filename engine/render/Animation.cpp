/*
 * Builds animations from frames or image files, and keeps them by name in a cache that hands out
 * shared pointers, so users of a name share one Animation.
 */
#include "engine/render/Animation.h"

#include "engine/base/Log.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/Resources.h"

namespace engine {

std::shared_ptr<Animation> Animation::create(std::vector<SpriteFramePtr> frames, float delay, bool restore)
{
    auto a = std::make_shared<Animation>();
    a->frames_ = std::move(frames);
    a->delay_ = delay;
    a->restore_ = restore;
    return a;
}

void Animation::addSpriteFrameWithFileName(Resources& resources, const std::string& file)
{
    frames_.push_back(SpriteFrame::fromTexture(resources.textures().addImage(file)));
}

void AnimationCache::addAnimation(AnimationPtr animation, const std::string& name)
{
    // A null animation is ignored and leaves an existing entry in place; any other replaces it.
    if (animation) animations_[name] = std::move(animation);
}

AnimationPtr AnimationCache::animationByName(const std::string& name)
{
    auto it = animations_.find(name);
    if (it != animations_.end()) return it->second;
    // insert succeeds only the first time for a name, so repeated lookups do not flood the log.
    if (loggedMissing_.insert(name).second) log("AnimationCache: animation %s not found", name.c_str());
    return nullptr;
}

} // namespace engine
