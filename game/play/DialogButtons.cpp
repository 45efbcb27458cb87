/*
 * Turns an atlas frame name into a menu item with a normal and a pressed image, and starts a
 * finished dialog on its way into view. The builder and the later frame change both take the
 * pressed image from one helper, so a switch keeps its press look when its state changes. Sprites
 * come from the resources of the game context, which must be set before a button is built.
 */
#include "game/play/DialogButtons.h"

#include "engine/actions/Actions.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/app/GameContext.h"
#include "game/app/Globals.h"

namespace game {

namespace {

std::shared_ptr<engine::Sprite> pressedImage(const std::string& frame, PressedLook look)
{
    auto image = engine::Sprite::createWithSpriteFrameName(*gameContext().resources, frame);
    if (look == PressedLook::Grown) {
        image->setScale(1.1f);
    } else {
        image->setOpacity(150);
    }
    return image;
}

} // namespace

std::shared_ptr<engine::MenuItemSprite> dialogButton(const std::string& frame, float x, float y, float scale,
                                                     int tag, engine::MenuItem::Callback callback,
                                                     PressedLook look)
{
    auto normal = engine::Sprite::createWithSpriteFrameName(*gameContext().resources, frame);
    auto item = engine::MenuItemSprite::create(normal, pressedImage(frame, look), std::move(callback));
    item->setScale(scale);
    item->setPosition(x, y);
    item->setTag(tag);
    return item;
}

void setButtonFrame(engine::MenuItemSprite& item, const std::string& frame, PressedLook look)
{
    item.setNormalImage(engine::Sprite::createWithSpriteFrameName(*gameContext().resources, frame));
    item.setSelectedImage(pressedImage(frame, look));
}

void slideDialogIn(engine::Node& layer, std::shared_ptr<engine::Node> dialog)
{
    if (!dialog) return;
    dialog->setPosition(0.0f, winSize.height);
    // The plain pointer is taken first, because `dialog` is given away in the next call and can't
    // be used after it.
    engine::Node* moving = dialog.get();
    layer.addChild(std::move(dialog), kPlayDialogZ);
    moving->runAction(engine::EaseBackInOut::create(engine::MoveTo::create(0.5f, {0.0f, 0.0f})));
}

} // namespace game
