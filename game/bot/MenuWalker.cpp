#include "game/bot/MenuWalker.h"

#include <initializer_list>

#include <nlohmann/json.hpp>

#include "engine/scene/Director.h"
#include "game/flow/GameFlow.h"
#include "game/play/GameScene.h"
#include "game/play/PlayStateDump.h"

namespace game {

namespace {

// A point as the dumps write it: [x, y] in window points.
bool pointOf(const nlohmann::json& j, engine::Vec2& out)
{
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// The first of `names` that `buttons` holds.
bool firstButton(const nlohmann::json& buttons, std::initializer_list<const char*> names, engine::Vec2& at,
                 std::string& which)
{
    if (!buttons.is_object()) return false;
    for (const char* name : names) {
        auto it = buttons.find(name);
        if (it != buttons.end() && pointOf(*it, at)) {
            which = name;
            return true;
        }
    }
    return false;
}

// Where to tap on the screen `s` dumps, and what for; false: nothing to do here now.
bool chooseTap(const nlohmann::json& s, engine::Vec2& at, std::string& what)
{
    const std::string scene = s.value("scene", std::string());
    if (scene == "StartScene") {
        if (s.contains("exit_dialog") && s["exit_dialog"].is_object())
            return firstButton(s["exit_dialog"], {"no"}, at, what);
        return firstButton(s.value("buttons", nlohmann::json::object()), {"play"}, at, what);
    }
    if (scene == "SelectLevelScene") {
        const std::string open = s.value("open_dialog", std::string("none"));
        if (open == "start") {
            const nlohmann::json dialog = s.value("start_dialog", nlohmann::json());
            if (dialog.is_object() && pointOf(dialog.value("start_button", nlohmann::json()), at)) {
                what = "start";
                return true;
            }
            return false;
        }
        if (open != "none") {
            // Every other dialog of the map has a close button.
            const std::string key = open == "daily_missions" ? std::string("daily_dialog") : open;
            const nlohmann::json dialog = s.value(key, nlohmann::json());
            if (dialog.is_object() && pointOf(dialog.value("close_button", nlohmann::json()), at)) {
                what = open + " close";
                return true;
            }
            return false;
        }
        if (s.value("avatar_walking", false)) return false; // the next level's dialog opens by itself
        if (pointOf(s.value("frontier_button", nlohmann::json()), at)) {
            what = "frontier";
            return true;
        }
        const nlohmann::json levels = s.value("level_buttons", nlohmann::json::object());
        const std::string current = std::to_string(s.value("current_level", 1));
        if (levels.is_object() && levels.contains(current) && pointOf(levels[current], at)) {
            what = "level " + current;
            return true;
        }
        return false;
    }
    // Level play's dialogs name themselves in "scene".
    if (s.contains("rate_dialog") && s["rate_dialog"].is_object())
        return firstButton(s["rate_dialog"], {"later"}, at, what);
    if (s.contains("dialog") && s["dialog"].is_string())
        return firstButton(s.value("buttons", nlohmann::json::object()),
                           {"next", "retry", "skip", "resume", "close"}, at, what);
    return false;
}

} // namespace

std::vector<AutoPlayer::Touch> MenuWalker::step(engine::Director& director)
{
    std::vector<AutoPlayer::Touch> out;
    // A game under way is the AutoPlayer's: its screen is not even read.
    if (GameScene* play = runningGameScene(director); play && play->openDialogName().empty()) {
        waited_ = 0;
        return out;
    }
    if (director.runningScene() != scene_) {
        scene_ = director.runningScene();
        waited_ = 0;
    }
    if (++waited_ < pace_ || waited_ % 5 != 0) return out;
    const nlohmann::json s = nlohmann::json::parse(sceneStateJson(director), nullptr, false);
    if (s.is_discarded() || !s.is_object()) return out;
    // A dialog that has just opened is given its pace too.
    const std::string screen = s.value("scene", std::string()) + "/" +
                               (s.contains("open_dialog") ? s["open_dialog"].dump() : std::string()) + "/" +
                               (s.contains("dialog") ? s["dialog"].dump() : std::string());
    if (screen != screenSeen_) {
        screenSeen_ = screen;
        waited_ = 0;
        return out;
    }
    engine::Vec2 at;
    std::string what;
    if (!chooseTap(s, at, what)) return out;
    const std::string tap = s.value("scene", std::string("?")) + " " + what;
    // The same button again only when the screen stood still well past its pace (a tap
    // during a fade or a dialog's growing in is not always taken).
    if (tap == lastTap_ && waited_ < 4 * pace_) return out;
    waited_ = 0;
    out.push_back({AutoPlayer::Touch::Phase::Down, at});
    out.push_back({AutoPlayer::Touch::Phase::Up, at});
    ++taps_;
    lastTap_ = tap;
    return out;
}

} // namespace game
