/*
 * Pivots a scene about its centre and gives it a size before its children enter.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene::Scene()
{
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
}

void Scene::onEnter()
{
    // Runs before the base call so that children can read the size in their onEnter.
    if (director() && contentSize().isZero()) setContentSize(director()->winSize());
    Node::onEnter();
}

} // namespace engine
