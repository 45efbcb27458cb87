// Makes the node visible.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Holds no fields of its own, so clone() needs no arguments and simply builds a fresh Show.
class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
    std::shared_ptr<Action> clone() const override { return create(); }

protected:
    void execute() override;
};

} // namespace engine
