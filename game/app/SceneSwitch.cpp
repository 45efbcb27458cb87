/*
 * Both overloads end in one replaceScene call: the named switch only looks up its fade, and the
 * test for an empty scene sits in the other overload.
 */
#include "game/app/SceneSwitch.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace game {

void switchScene(engine::Director& director, SceneSwitch s, std::shared_ptr<engine::Scene> next)
{
    switchScene(director, std::move(next), fadeOf(s));
}

void switchScene(engine::Director& director, std::shared_ptr<engine::Scene> next, float fadeSeconds)
{
    if (!next) return;
    director.replaceScene(std::move(next), fadeSeconds);
}

} // namespace game
