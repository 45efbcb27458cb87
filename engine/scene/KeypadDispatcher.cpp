/*
 * Sends the back key through a copy of the entry list, so layers may come and go while it is
 * handled.
 */
#include "engine/scene/KeypadDispatcher.h"

#include <algorithm>

#include "engine/scene/Layer.h"

namespace engine {

void KeypadDispatcher::add(Layer& layer)
{
    // Adding a layer again moves it to the end.
    remove(layer);
    auto e = std::make_shared<Entry>();
    e->layer = std::static_pointer_cast<Layer>(layer.weak_from_this().lock());
    e->raw = &layer;
    entries_.push_back(std::move(e));
}

void KeypadDispatcher::remove(Layer& layer)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->raw == &layer) {
            (*it)->removed = true;
            entries_.erase(it);
            return;
        }
    }
}

size_t KeypadDispatcher::count() const { return entries_.size(); }

void KeypadDispatcher::backClicked()
{
    const auto snapshot = entries_;
    for (const auto& e : snapshot) {
        // The copy shares its entries with the list, so a layer removed by an earlier handler is
        // skipped.
        if (e->removed) continue;
        if (auto layer = e->layer.lock()) layer->keyBackClicked();
    }
}

} // namespace engine
