/*
 * Finds the play layer in the running scene and turns the state it reports into JSON text, which
 * can also be saved to a file.
 */
#include "game/play/PlayStateDump.h"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/play/GameScene.h"

namespace game {

GameScene* runningGameScene(engine::Director& director)
{
    engine::Scene* scene = director.runningScene();
    if (!scene) return nullptr;
    // Only direct children are searched, and the first match wins.
    for (const auto& child : scene->children())
        if (auto* play = dynamic_cast<GameScene*>(child.get())) return play;
    return nullptr;
}

std::string playStateJson(engine::Director& director)
{
    nlohmann::json out = nlohmann::json::object();
    if (GameScene* play = runningGameScene(director)) {
        play->writeState(out);
    } else {
        out["scene"] = nullptr;
    }
    return out.dump();
}

bool writePlayStateDump(engine::Director& director, const std::string& path)
{
    // Opening empties an existing file, so its old content is gone even if the write then fails.
    std::ofstream file(path, std::ios::trunc);
    if (file) file << playStateJson(director) << '\n' << std::flush; // a full disk shows at the flush
    // Catches a failed open as well as a failed write, since both leave the stream in a failed
    // state.
    if (!file) {
        std::fprintf(stderr, "fizzpaw-land: cannot write the state dump %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace game
