#pragma once
// The create() / scene() pattern every screen and dialog of the game follows.
//
// create() builds the layer and runs its build step (the layer's init()). Most layers
// are returned whatever the build step reported; the dialogs and the scroll layer
// (StrictBuild) are dropped when it fails, and create() returns nothing.
// scene() wraps a new layer in a new, empty scene as its only child.

#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace game {

enum class BuildFailure { Ignored, Dropped };

template <class T, BuildFailure OnFailure = BuildFailure::Ignored> class SceneFactory {
public:
    static std::shared_ptr<T> create()
    {
        if constexpr (OnFailure == BuildFailure::Dropped) {
            return engine::Node::create<T>();
        } else {
            auto layer = std::make_shared<T>();
            layer->init();
            return layer;
        }
    }

    static std::shared_ptr<engine::Scene> scene()
    {
        auto scene = engine::Node::create<engine::Scene>();
        auto layer = T::create();
        if (scene && layer) scene->addChild(layer);
        return scene;
    }
};

} // namespace game
