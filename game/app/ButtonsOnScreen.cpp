/*
 * Finds tagged menu buttons in a scene tree and reports their centres as JSON. For each name in
 * the table, the tree is searched for the first visible item with that tag. Items that could not
 * be pressed are then dropped.
 */
#include "game/app/ButtonsOnScreen.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"

namespace game {
namespace {

// The first menu item with `tag` under `root` that shows (it and every parent up to root).
const engine::MenuItem* shownItemByTag(const engine::Node& root, int tag)
{
    for (const auto& child : root.children()) {
        // Skipping a hidden child also skips everything below it; the root's own visibility is not
        // tested.
        if (!child->isVisible()) continue;
        if (child->tag() == tag)
            if (const auto* item = dynamic_cast<const engine::MenuItem*>(child.get())) return item;
        // A node that has the tag but is not a menu item does not end the search; its children are
        // still tried.
        if (const engine::MenuItem* found = shownItemByTag(*child, tag)) return found;
    }
    return nullptr;
}

} // namespace

nlohmann::json centreOnScreen(const engine::Node& node)
{
    const engine::Size size = node.contentSize();
    const engine::Vec2 p = node.convertToWorldSpace({size.width / 2, size.height / 2});
    return nlohmann::json::array({p.x, p.y});
}

nlohmann::json namedButtonsOnScreen(const engine::Node& root,
                                    std::initializer_list<std::pair<int, const char*>> names)
{
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [tag, name] : names) {
        const engine::MenuItem* item = shownItemByTag(root, tag);
        // Only the first visible match counts: if it is disabled, a later item with the same tag
        // is not tried.
        if (!item || !item->isEnabled()) continue;
        const auto* menu = dynamic_cast<const engine::Menu*>(item->parent());
        if (menu && !menu->isEnabled()) continue;
        out[name] = centreOnScreen(*item);
    }
    return out;
}

} // namespace game
