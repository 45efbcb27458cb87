/*
 * Turns raw finger events into calls on layers, using a priority-sorted handler list and a list of
 * the touches that are down. Each entry point updates the touch list, then passes a copy of the
 * touch to dispatch(), which offers it to targeted handlers and, if none swallows it, to standard
 * ones. A targeted handler gets the later phases of a touch only if its touchBegan claimed it.
 * Moves, ups and cancels for an id that is not down are dropped.
 */
#include "engine/scene/TouchDispatcher.h"

#include <algorithm>

#include "engine/scene/Layer.h"

namespace engine {

void TouchDispatcher::add(Layer& layer, int priority, bool swallows, bool targeted)
{
    // A layer holds one handler at most: registering again replaces the old one and forgets its
    // claims.
    removeHandler(layer);
    auto h = std::make_shared<Handler>();
    // The layer must already be owned by a shared_ptr; otherwise this stays empty and dispatch()
    // skips the handler.
    h->layer = std::static_pointer_cast<Layer>(layer.weak_from_this().lock());
    h->raw = &layer;
    h->priority = priority;
    h->swallows = swallows;
    h->targeted = targeted;
    h->serial = nextSerial_++;
    // Before the first handler of the same or a later priority: at equal priority the
    // newest answers first (a dialog opened over a screen takes the touch first).
    auto it = std::find_if(handlers_.begin(), handlers_.end(),
                           [&](const std::shared_ptr<Handler>& o) { return o->priority >= priority; });
    // With priorities 0, 5, 5 in the list, a new 5 goes in at index 1, ahead of both older ones.
    handlers_.insert(it, std::move(h));
}

void TouchDispatcher::addTargetedHandler(Layer& layer, int priority, bool swallows)
{
    add(layer, priority, swallows, true);
}

void TouchDispatcher::addStandardHandler(Layer& layer, int priority) { add(layer, priority, false, false); }

void TouchDispatcher::removeHandler(Layer& layer)
{
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        // A running dispatch still holds the erased handler in its snapshot, so the removed flag
        // is what stops further calls.
        if ((*it)->raw == &layer) {
            (*it)->removed = true;
            (*it)->claimed.clear();
            handlers_.erase(it);
            return;
        }
    }
}

bool TouchDispatcher::hasHandler(const Layer& layer) const
{
    return std::any_of(handlers_.begin(), handlers_.end(), [&](auto& h) { return h->raw == &layer; });
}

size_t TouchDispatcher::handlerCount() const { return handlers_.size(); }

std::vector<std::shared_ptr<Layer>> TouchDispatcher::targetedLayers() const
{
    std::vector<std::shared_ptr<Layer>> out;
    for (const auto& h : handlers_)
        if (h->targeted && !h->removed)
            if (auto layer = h->layer.lock()) out.push_back(std::move(layer));
    return out;
}

void TouchDispatcher::dispatch(Phase phase, Touch& touch)
{
    const auto snapshot = handlers_;
    const int id = touch.id();
    bool swallowed = false;

    for (const auto& h : snapshot) {
        if (!h->targeted || h->removed) continue;
        std::shared_ptr<Layer> layer = h->layer.lock(); // alive through its handler
        if (!layer) continue;
        if (phase == Phase::Began) {
            bool claimed = layer->touchBegan(touch);
            // A layer may unregister inside touchBegan: no claim is kept then, but its swallowing
            // still counts.
            if (claimed && !h->removed) h->claimed.insert(id);
            if (claimed && h->swallows) {
                swallowed = true;
                break;
            }
            continue;
        }
        if (!h->claimed.count(id)) continue;
        switch (phase) {
        case Phase::Moved: layer->touchMoved(touch); break;
        case Phase::Ended:
            // Dropped before the call, so the claim is gone whatever the call-back does.
            h->claimed.erase(id);
            layer->touchEnded(touch);
            break;
        case Phase::Cancelled:
            h->claimed.erase(id);
            layer->touchCancelled(touch);
            break;
        case Phase::Began: break;
        }
        if (h->swallows) {
            swallowed = true;
            break;
        }
    }
    if (swallowed) return;

    std::vector<Touch*> list{&touch};
    for (const auto& h : snapshot) {
        if (h->targeted || h->removed) continue;
        std::shared_ptr<Layer> layer = h->layer.lock();
        if (!layer) continue;
        switch (phase) {
        case Phase::Began: layer->touchesBegan(list); break;
        case Phase::Moved: layer->touchesMoved(list); break;
        case Phase::Ended: layer->touchesEnded(list); break;
        case Phase::Cancelled: layer->touchesCancelled(list); break;
        }
    }
}

void TouchDispatcher::touchDown(int id, Vec2 p)
{
    // An ignored touch is never recorded, so its later moves and up are dropped too, even once
    // enabled again.
    if (!enabled_) return;
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id() == id; });
    if (it != touches_.end()) {
        // A down without its up: end the old touch first.
        touchCancel(id, it->location());
    }
    touches_.emplace_back(id, p);
    // A copy, because call-backs may change touches_ and move its elements.
    Touch touch = touches_.back();
    dispatch(Phase::Began, touch);
}

void TouchDispatcher::touchMove(int id, Vec2 p)
{
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id() == id; });
    if (it == touches_.end()) return;
    it->moveTo(p);
    Touch touch = *it;
    dispatch(Phase::Moved, touch);
}

void TouchDispatcher::touchUp(int id, Vec2 p)
{
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id() == id; });
    if (it == touches_.end()) return;
    // An up at the last known point keeps the last move's delta instead of resetting it to zero.
    if (!(p == it->location())) it->moveTo(p);
    Touch touch = *it;
    touches_.erase(it);
    dispatch(Phase::Ended, touch);
}

void TouchDispatcher::touchCancel(int id, Vec2 p)
{
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id() == id; });
    if (it == touches_.end()) return;
    if (!(p == it->location())) it->moveTo(p);
    Touch touch = *it;
    touches_.erase(it);
    dispatch(Phase::Cancelled, touch);
}

} // namespace engine
