#pragma once
// Frame animations by name. A missing name is logged once and yields null.
#include <map>
#include <set>
#include <string>

#include "engine/render/Animation.h"

namespace engine {

class AnimationCache {
public:
    void addAnimation(AnimationPtr animation, const std::string& name);
    void removeAnimation(const std::string& name) { animations_.erase(name); }
    AnimationPtr animationByName(const std::string& name);
    bool has(const std::string& name) const { return animations_.count(name) != 0; }
    std::size_t size() const { return animations_.size(); }
    void removeAll() { animations_.clear(); }

private:
    std::map<std::string, AnimationPtr> animations_;
    std::set<std::string> loggedMissing_;
};

} // namespace engine
