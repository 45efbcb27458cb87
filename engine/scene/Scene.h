// The root of a screen. The Director runs one scene at a time (two during a fade).
// Its content size is the window size once it is on stage (unless set before).
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    Scene();
    void onEnter() override;
};

} // namespace engine
