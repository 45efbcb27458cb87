// Delivers the back key to every layer that enabled it, in order of registration.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class Layer;

class KeypadDispatcher {
public:
    void add(Layer& layer);
    void remove(Layer& layer);
    size_t count() const;
    void backClicked();

private:
    struct Entry {
        std::weak_ptr<Layer> layer;
        const Layer* raw = nullptr;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace engine
