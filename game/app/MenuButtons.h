#pragma once
// Buttons as every scene makes them: three sprites (normal, pressed, disabled) in one
// menu item, the pressed one grown a little so a press is felt, and the press handed to
// the scene's backCallBack, which dispatches on the item's tag.
//
// A scene derives from MenuButtons<Scene> and gets newMenuSprite (atlas frames) and
// newMenuSpriteOne (image files); it provides `void backCallBack(engine::MenuItem&)`.

#include <memory>
#include <string>

#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemSprite.h"

namespace game {

enum class ButtonSource { AtlasFrame, ImageFile };

// The item itself, for code that is not a scene. `pressedScale` is the scale of the
// pressed image (1.1 everywhere but the start menu's frame buttons).
std::shared_ptr<engine::MenuItemSprite>
makeMenuButton(ButtonSource source, const std::string& normal, const std::string& selected,
               const std::string& disabled, float x, float y, float scale, int tag,
               engine::MenuItem::Callback callback, float pressedScale = 1.1f);

template <class Scene> class MenuButtons {
protected:
    std::shared_ptr<engine::MenuItemSprite> newMenuSprite(const std::string& normal,
                                                          const std::string& selected,
                                                          const std::string& disabled, float x, float y,
                                                          float scale, int tag, float pressedScale = 1.1f)
    {
        return makeMenuButton(ButtonSource::AtlasFrame, normal, selected, disabled, x, y, scale, tag,
                              dispatcher(), pressedScale);
    }
    std::shared_ptr<engine::MenuItemSprite> newMenuSpriteOne(const std::string& normal,
                                                             const std::string& selected,
                                                             const std::string& disabled, float x, float y,
                                                             float scale, int tag)
    {
        return makeMenuButton(ButtonSource::ImageFile, normal, selected, disabled, x, y, scale, tag,
                              dispatcher());
    }

private:
    // The item holds the scene weakly: a press after the scene is gone does nothing.
    engine::MenuItem::Callback dispatcher()
    {
        std::weak_ptr<Scene> weak =
            std::static_pointer_cast<Scene>(static_cast<Scene*>(this)->shared_from_this());
        return [weak](engine::MenuItem& sender) {
            if (auto scene = weak.lock()) scene->backCallBack(sender);
        };
    }
};

} // namespace game
