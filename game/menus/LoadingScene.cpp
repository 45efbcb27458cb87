/*
 * Keeps the rectangle ad up for a fixed wait, then changes scene according to the global
 * next_screen. init starts the timer, and onLoadingEnd, which that timer calls, takes the ad down
 * and picks the destination. next_screen is therefore read when the wait ends, not when the layer
 * is built.
 */
#include "game/menus/LoadingScene.h"

#include <nlohmann/json.hpp>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "game/app/AdsManager.h"
#include "game/app/CommonUtiles.h"
#include "game/app/Globals.h"
#include "game/app/SceneSwitch.h"
#include "game/app/Screens.h"

namespace game {

bool LoadingScene::init()
{
    if (!engine::Layer::init()) return false;
    AdsManager::hideAddMob();
    AdsManager::showAddMobRectangle();
    const float w = winSize.width, h = winSize.height;
    CommonUtiles::newBgSprite("loading/loading-bg.png", w / 2, h / 2, this, 0);
    CommonUtiles::newSprite("loading/loading.png", w / 2, h / 2, this, 0, false, 1.0f);
    runAction(engine::Sequence::create(engine::DelayTime::create(kSeconds),
                                       engine::CallFunc::create([this] { onLoadingEnd(); })));
    return true;
}

void LoadingScene::onLoadingEnd()
{
    // The ad is hidden before anything else, so it goes away even when there is no director or
    // when next_screen names no destination and the layer stays up.
    AdsManager::hideAddMobRectangle();
    engine::Director* d = director();
    if (!d) return;
    switch (loadingDestination(next_screen)) {
    case LoadingDestination::LevelMap:
        switchScene(*d, SceneSwitch::LoadingToNext, makeScreen(Screen::LevelMap));
        break;
    case LoadingDestination::LevelPlay:
        switchScene(*d, SceneSwitch::LoadingToNext, makeScreen(Screen::LevelPlay));
        break;
    case LoadingDestination::None: break;
    }
}

void LoadingScene::writeState(nlohmann::json& out) const
{
    out["scene"] = "LoadingScene";
    out["next_screen"] = next_screen;
}

} // namespace game
