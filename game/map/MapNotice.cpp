/*
 * Builds the OK / close panel of a map notice, decides which press counts and reports the buttons
 * to a JSON dump. A subclass calls buildPanel first, because writeButtons dereferences both stored
 * buttons.
 */
#include "game/map/MapNotice.h"

#include <nlohmann/json.hpp>

#include "engine/scene/MenuItemSprite.h"
#include "game/app/CommonUtiles.h"
#include "game/map/DialogParts.h"

namespace game {

engine::Sprite& MapNotice::buildPanel(std::function<void()> onOk, std::function<void()> onClose)
{
    const dialog::OkCloseNotice notice =
        dialog::buildOkCloseNotice(*this, std::move(onOk), std::move(onClose));
    ok_ = notice.ok;
    close_ = notice.close;
    setFocusScope(true); // the keyboard stays in the notice
    if (ok_) ok_->setPreferredFocus(true);
    panel_ = notice.panel;
    return *panel_;
}

bool MapNotice::takeAnswer()
{
    // closing_ is tested before the sound, so a press during the shrink stays silent as well.
    if (closing_) return false;
    closing_ = true;
    CommonUtiles::playBtnClkSound(5);
    return true;
}

void MapNotice::writeButtons(nlohmann::json& out) const
{
    out["closing"] = closing_;
    const engine::Vec2 ok = dialog::screenCentre(*ok_), close = dialog::screenCentre(*close_);
    out["ok_button"] = {ok.x, ok.y};
    out["close_button"] = {close.x, close.y};
}

} // namespace game
