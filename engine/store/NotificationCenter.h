// NotificationCenter: named notifications delivered to observers on the main thread.
// The program owns one instance (no singleton).
//
// Rules while a post is being delivered (they also hold for nested posts):
//  - the observers called are those registered for the name when the post began, in the
//    order they were added;
//  - an observer removed before its turn (by itself, by another call-back, or with all of
//    its target) is not called;
//  - an observer added during the post is not called by that post, only by later ones;
//  - a call-back may remove itself; it runs to its end on its own copy.
// One target has at most one observer per name: adding it again replaces the call-back
// (the replacement counts as added during the post).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class NotificationCenter {
public:
    using ObserverTarget = const void*;
    using Callback = std::function<void(void* object)>;

    void addObserver(ObserverTarget target, const std::string& name, Callback callback);
    void removeObserver(ObserverTarget target, const std::string& name);
    void removeAllObservers(ObserverTarget target);
    void postNotification(const std::string& name, void* object = nullptr);

    // Number of observers of `name` (all names when empty); for checks and tests.
    std::size_t observerCount(const std::string& name = {}) const;

private:
    struct Observer {
        ObserverTarget target;
        Callback callback;
        bool removed = false;
    };
    using List = std::vector<std::shared_ptr<Observer>>;
    std::unordered_map<std::string, List> observers_;
};

} // namespace engine
