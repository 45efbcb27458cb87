/*
 * Turns the dialog's restart button into a switch to a new challenge screen and leaves the other
 * buttons to the level pause dialog.
 */
#include "game/challenge/GameChallengePauseScene.h"

#include "engine/scene/Director.h"
#include "engine/scene/MenuItem.h"
#include "game/app/CommonUtiles.h"
#include "game/app/SceneSwitch.h"
#include "game/app/Screens.h"

namespace game {

std::shared_ptr<GameChallengePauseScene> GameChallengePauseScene::create()
{
    return engine::Node::create<GameChallengePauseScene>();
}

void GameChallengePauseScene::backCallBack(engine::MenuItem& sender)
{
    if (sender.tag() != kRestartTag) {
        GamePauseScene::backCallBack(sender);
        return;
    }
    // The flag is never cleared, so a second tap during the transition cannot start another
    // switch.
    if (restarting_) return;
    restarting_ = true;
    CommonUtiles::playBtnClkSound(5);
    if (engine::Director* d = director())
        switchScene(*d, SceneSwitch::PlayDialogToNext, makeScreen(Screen::Challenge));
}

} // namespace game
