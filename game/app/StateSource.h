#pragma once
// A screen that can describe itself for --dump-state: it writes its own fields into one
// JSON object, "scene" naming its class.

#include <nlohmann/json_fwd.hpp>

namespace game {

class StateSource {
public:
    virtual ~StateSource() = default;
    virtual void writeState(nlohmann::json& out) const = 0;
};

} // namespace game
