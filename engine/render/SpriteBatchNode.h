#pragma once
// Groups sprites that come from one atlas. It is an ordinary parent for drawing: each
// child draws with its own frame's texture, so a child whose frame lives in another
// file than the batch's still draws correctly.
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Resources;

class SpriteBatchNode : public Node {
public:
    static std::shared_ptr<SpriteBatchNode> create(Resources& resources, const std::string& file,
                                                   unsigned capacity = 29);
    const TexturePtr& texture() const { return texture_; }
    unsigned capacity() const { return capacity_; }

private:
    TexturePtr texture_;
    unsigned capacity_ = 0;
};

} // namespace engine
