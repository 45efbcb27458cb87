#include "engine/store/NotificationCenter.h"

#include <algorithm>

namespace engine {

void NotificationCenter::addObserver(ObserverTarget target, const std::string& name, Callback callback)
{
    removeObserver(target, name);
    if (!callback) return;
    observers_[name].push_back(std::make_shared<Observer>(Observer{target, std::move(callback)}));
}

void NotificationCenter::removeObserver(ObserverTarget target, const std::string& name)
{
    auto it = observers_.find(name);
    if (it == observers_.end()) return;
    List& list = it->second;
    std::erase_if(list, [target](const std::shared_ptr<Observer>& o) {
        if (o->target != target) return false;
        o->removed = true; // a post in progress holds its own reference and skips it
        return true;
    });
    if (list.empty()) observers_.erase(it);
}

void NotificationCenter::removeAllObservers(ObserverTarget target)
{
    for (auto it = observers_.begin(); it != observers_.end();) {
        std::erase_if(it->second, [target](const std::shared_ptr<Observer>& o) {
            if (o->target != target) return false;
            o->removed = true;
            return true;
        });
        it = it->second.empty() ? observers_.erase(it) : std::next(it);
    }
}

void NotificationCenter::postNotification(const std::string& name, void* object)
{
    auto it = observers_.find(name);
    if (it == observers_.end()) return;
    // A snapshot: the call-backs may change the registry (and invalidate `it`) freely.
    const List snapshot = it->second;
    for (const auto& observer : snapshot) {
        if (observer->removed) continue;
        // The snapshot keeps this observer (and so the running function) alive even if the
        // call-back removes or replaces it; an observer's call-back is never reassigned.
        observer->callback(object);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const
{
    if (!name.empty()) {
        auto it = observers_.find(name);
        return it == observers_.end() ? 0 : it->second.size();
    }
    std::size_t n = 0;
    for (const auto& [key, list] : observers_) n += list.size();
    return n;
}

} // namespace engine
