/*
 * Builds a menu item from three images, each taken from an atlas frame or an image file.
 * gameContext().resources must be installed before the first button is made.
 */
#include "game/app/MenuButtons.h"

#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "game/app/GameContext.h"

namespace game {

namespace {

std::shared_ptr<engine::Sprite> buttonImage(ButtonSource source, const std::string& name)
{
    engine::Resources& resources = *gameContext().resources;
    return source == ButtonSource::AtlasFrame ? engine::Sprite::createWithSpriteFrameName(resources, name)
                                              : engine::Sprite::create(resources, name);
}

} // namespace

std::shared_ptr<engine::MenuItemSprite>
makeMenuButton(ButtonSource source, const std::string& normal, const std::string& selected,
               const std::string& disabled, float x, float y, float scale, int tag,
               engine::MenuItem::Callback callback, float pressedScale)
{
    auto pressed = buttonImage(source, selected);
    // Scales the pressed image alone, so the other two keep their size; the item's own scale is
    // set separately below.
    pressed->setScale(pressedScale);
    auto item = engine::MenuItemSprite::create(buttonImage(source, normal), pressed,
                                               buttonImage(source, disabled), std::move(callback));
    item->setScale(scale);
    item->setPosition(x, y);
    // A scene's backCallBack dispatches on this tag, so buttons with different actions need
    // different tags.
    item->setTag(tag);
    return item;
}

} // namespace game
