/*
 * Makes a node that holds its atlas texture through the shared cache; the capacity is only stored
 * and limits nothing here.
 */
#include "engine/render/SpriteBatchNode.h"

#include "engine/render/Resources.h"

namespace engine {

std::shared_ptr<SpriteBatchNode> SpriteBatchNode::create(Resources& resources, const std::string& file,
                                                         unsigned capacity)
{
    auto b = Node::create<SpriteBatchNode>();
    b->texture_ = resources.textures().addImage(file);
    b->capacity_ = capacity;
    return b;
}

} // namespace engine
