// Routes touches to layers: targeted handlers first (priority order, lower first; at
// equal priority the most recently registered first), then standard handlers with
// the touches nobody swallowed. See Layer.h for the rules a layer sees.
// Handlers added during a dispatch take part from the next event; a handler removed
// during a dispatch gets nothing more, and loses its claims.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/scene/Touch.h"

namespace engine {

class Layer;

class TouchDispatcher {
public:
    void addTargetedHandler(Layer& layer, int priority, bool swallows);
    void addStandardHandler(Layer& layer, int priority);
    void removeHandler(Layer& layer);
    bool hasHandler(const Layer& layer) const;
    size_t handlerCount() const;
    // The targeted handlers' layers in the order a new touch would ask them.
    std::vector<std::shared_ptr<Layer>> targetedLayers() const;

    // When disabled (during a scene fade), new touches are ignored; touches already
    // claimed still move and end.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Entry points (window points, origin bottom-left).
    void touchDown(int id, Vec2 p);
    void touchMove(int id, Vec2 p);
    void touchUp(int id, Vec2 p);
    void touchCancel(int id, Vec2 p);

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler {
        std::weak_ptr<Layer> layer;
        const Layer* raw = nullptr;
        int priority = 0;
        bool swallows = false;
        bool targeted = true;
        uint64_t serial = 0;
        std::set<int> claimed; // touch ids this handler claimed (targeted)
        bool removed = false;
    };
    void add(Layer& layer, int priority, bool swallows, bool targeted);
    void dispatch(Phase phase, Touch& touch);

    std::vector<std::shared_ptr<Handler>> handlers_; // sorted in dispatch order
    std::vector<Touch> touches_;                     // touches that are down
    uint64_t nextSerial_ = 1;
    bool enabled_ = true;
};

} // namespace engine
