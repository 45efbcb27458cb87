/*
 * Shows still pictures for a fixed time and then hands over to the start menu. init queues the
 * wait and the scene change as one action on the layer, so the change needs no input.
 */
#include "game/menus/SplashScene.h"

#include <nlohmann/json.hpp>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "game/app/CommonUtiles.h"
#include "game/app/Globals.h"
#include "game/app/SceneSwitch.h"
#include "game/app/Screens.h"

namespace game {

bool SplashScene::init()
{
    if (!engine::Layer::init()) return false;
    const float w = winSize.width, h = winSize.height;
    CommonUtiles::newBgSprite("loading/loading-bg.png", w / 2, h / 2, this, 0);
    CommonUtiles::newSprite("loading/logo.png", 0.5f * w, 0.6f * h, this, 0, false, 1.0f);
    CommonUtiles::newSprite("loading/loading.png", 0.5f * w, 0.35f * h, this, 0, false, 1.0f);
    runAction(engine::Sequence::create(engine::DelayTime::create(kSeconds), engine::CallFunc::create([this] {
                                           // The start menu is built only now, after the wait, and
                                           // only if there is a director; otherwise the splash
                                           // stays up.
                                           if (engine::Director* d = director())
                                               switchScene(*d, SceneSwitch::SplashToStartMenu,
                                                           makeScreen(Screen::StartMenu));
                                       })));
    return true;
}

void SplashScene::writeState(nlohmann::json& out) const { out["scene"] = "SplashScene"; }

} // namespace game
