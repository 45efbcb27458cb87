/*
 * Shows a dialog over play with three choices: close, continue or skip. open() creates it and
 * attaches it to the layer, and init() builds the panel and its buttons. The buttons share the one
 * callback given to open() and differ by their tags, which button() also uses to look them up.
 */
#include "game/play/SaveMeDialog.h"

#include "engine/actions/Actions.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/Globals.h"
#include "game/play/DialogButtons.h"

namespace game {

std::shared_ptr<SaveMeDialog> SaveMeDialog::open(engine::Node& layer, engine::MenuItem::Callback press)
{
    // The callback goes in at construction because init() hands press_ to the buttons. If creation
    // fails, the layer is left untouched.
    auto dialog = engine::Node::create<SaveMeDialog>(std::move(press));
    if (!dialog) return nullptr;
    dialog->setPosition(0, 0);
    // Starts at a tenth of its size so that the action below can make it pop up in 0.3 seconds.
    dialog->setScale(0.1f);
    layer.addChild(dialog, kPlayDialogZ, kTag);
    dialog->runAction(engine::ScaleTo::create(0.3f, 1.0f));
    return dialog;
}

bool SaveMeDialog::init()
{
    if (!engine::Layer::init()) return false;
    setFocusScope(true); // the keyboard stays in the dialog
    const float W = winSize.width;
    const float H = winSize.height;
    setContentSize(winSize);

    CommonUtiles::newBgSprite("background/mask.png", W / 2, H / 2, this, 0);
    auto panel = CommonUtiles::newSprite("background/bg_contact.png", W / 2, H / 2, this, 1, true, 0.8f);
    const engine::Size p = panel->contentSize();
    // The frame and the title are drawn at the panel's own scale.
    auto child = [](engine::Node& parent, const char* name, float x, float y) {
        auto sprite = engine::Sprite::createWithSpriteFrameName(*gameContext().resources, name);
        sprite->setPosition(x, y);
        parent.addChild(sprite, 1);
        return sprite;
    };
    auto frame = child(*panel, "dlg_top_frame.png", p.width / 2, p.height);
    const engine::Size f = frame->contentSize();
    // Positions count in the parent's own space, so the title is placed by the frame's size and
    // not the screen's.
    child(*frame, "title_saveme.png", f.width / 2, f.height * 0.6f);

    auto button = [&](const char* name, float fx, float fy, int tag) {
        // fx and fy are fractions of the panel: 0.95 and 0.95 put the close button near its top
        // right corner.
        return dialogButton(name, fx * p.width, fy * p.height, 1.0f, tag, press_, PressedLook::Grown);
    };
    close_ = button("btn_dlg_close.png", 0.95f, 0.95f, kCloseTag);
    continue_ = button("btn_saveme_add.png", 0.55f, 0.65f, kContinueTag);
    skip_ = button("btn_saveme_skip.png", 0.55f, 0.32f, kSkipTag);
    continue_->setPreferredFocus(true);
    auto menu = engine::Menu::create(close_, continue_, skip_);
    menu->setPosition(0, 0);
    panel->addChild(menu, 2);
    return true;
}

void SaveMeDialog::setButtonsEnabled(bool on)
{
    // The null test lets this be called even when the buttons have not been built.
    for (auto* item : {close_.get(), continue_.get(), skip_.get()})
        if (item) item->setEnabled(on);
}

engine::MenuItemSprite* SaveMeDialog::button(int tag) const
{
    switch (tag) {
    case kCloseTag: return close_.get();
    case kContinueTag: return continue_.get();
    case kSkipTag: return skip_.get();
    default: return nullptr;
    }
}

} // namespace game
