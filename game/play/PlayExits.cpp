/*
 * Swaps the running scene for the map or a fresh play scene through the director of the node
 * passed in; a node without a director makes both calls do nothing.
 */
#include "game/play/PlayExits.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/app/SceneSwitch.h"
#include "game/app/Screens.h"

namespace game {

void leavePlayForMap(engine::Node& from)
{
    engine::Director* director = from.director();
    if (!director) return;
    std::shared_ptr<engine::Scene> next = makeScreen(Screen::LevelMap);
    // The splash screen stands in when no map screen can be made.
    if (!next) next = makeScreen(Screen::Splash);
    switchScene(*director, SceneSwitch::PlayDialogToNext, std::move(next));
}

void restartLevelPlay(engine::Node& from)
{
    engine::Director* director = from.director();
    if (!director) return;
    switchScene(*director, SceneSwitch::PlayDialogToNext, makeScreen(Screen::LevelPlay));
}

} // namespace game
