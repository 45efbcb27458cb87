// Makes the node invisible.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Acts once per start through execute(); it does not restore the earlier visibility when it stops.
class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
    std::shared_ptr<Action> clone() const override { return create(); }

protected:
    void execute() override;
};

} // namespace engine
