/*
 * Ties each screen name to the scene it creates, and describes the running scene as JSON. For a
 * dump, writeSceneStateDump calls sceneStateJson, which takes the state from level play or from a
 * StateSource child of the scene and then adds the keyboard focus if a button has it. The makers
 * stay registered until uninstallGameFlow clears them.
 */
#include "game/flow/GameFlow.h"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/scene/Director.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "game/app/ButtonsOnScreen.h"
#include "game/app/Screens.h"
#include "game/app/StateSource.h"
#include "game/challenge/GameChallengeScene.h"
#include "game/map/SelectLevelScene.h"
#include "game/menus/LoadingScene.h"
#include "game/menus/RateScene.h"
#include "game/menus/SplashScene.h"
#include "game/menus/StartScene.h"
#include "game/play/GameScene.h"
#include "game/play/GameSuccessScene.h"
#include "game/play/PlayStateDump.h"

namespace game {

void installGameFlow()
{
    setScreenMaker(Screen::Splash, [] { return SplashScene::scene(); });
    setScreenMaker(Screen::StartMenu, [] { return StartScene::scene(); });
    setScreenMaker(Screen::Loading, [] { return LoadingScene::scene(); });
    setScreenMaker(Screen::LevelMap, [] { return SelectLevelScene::scene(); });
    setScreenMaker(Screen::LevelPlay, [] { return GameScene::scene(); });
    setScreenMaker(Screen::Challenge, [] { return GameChallengeScene::scene(); });
    // The map is made through makeScreen when the lambda runs, so level play needs no direct link
    // to the map's class.
    GameScene::setLevelMapMaker([] { return makeScreen(Screen::LevelMap); });
    GameSuccessScene::setRateDialogMaker(
        []() -> std::shared_ptr<engine::Node> { return RateScene::create(); });
}

void uninstallGameFlow()
{
    clearScreenMakers();
    GameScene::setLevelMapMaker({});
    GameSuccessScene::setRateDialogMaker({});
}

namespace {

// `keyboard_focus`: the centre of the button the keyboard's focus is on, only while it
// shows (a run without keys dumps just as before).
std::string withKeyboardFocus(engine::Director& director, std::string dump)
{
    engine::MenuItem* item = director.menuFocus().focused();
    // Without a focused item the text is returned untouched, neither parsed nor written again.
    if (!item) return dump;
    nlohmann::json out = nlohmann::json::parse(dump);
    out["keyboard_focus"] = centreOnScreen(*item);
    return out.dump();
}

std::string stateJsonWithoutFocus(engine::Director& director)
{
    if (runningGameScene(director)) return playStateJson(director);
    nlohmann::json out = nlohmann::json::object();
    // Set before the search, so a running scene with no StateSource among its direct children
    // still reports a null scene.
    out["scene"] = nullptr;
    if (engine::Scene* scene = director.runningScene()) {
        for (const auto& child : scene->children()) {
            if (const auto* source = dynamic_cast<const StateSource*>(child.get())) {
                source->writeState(out);
                // Only the first source found writes; a later one could overwrite its keys.
                break;
            }
        }
    }
    return out.dump();
}

} // namespace

std::string sceneStateJson(engine::Director& director)
{
    return withKeyboardFocus(director, stateJsonWithoutFocus(director));
}

bool writeSceneStateDump(engine::Director& director, const std::string& path)
{
    std::ofstream file(path, std::ios::trunc);
    if (file) file << sceneStateJson(director) << '\n' << std::flush; // a full disk shows at the flush
    // One test covers both a file that did not open and a write or flush that failed, since either
    // leaves the stream in a failed state.
    if (!file) {
        std::fprintf(stderr, "fizzpaw-land: cannot write the state dump %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace game
