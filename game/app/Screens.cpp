/*
 * Keeps one maker function per screen, indexed by the enum's value; installing a second maker for
 * a screen replaces the first.
 */
#include "game/app/Screens.h"

#include <array>

#include "engine/scene/Scene.h"

namespace game {

namespace {

std::array<ScreenMaker, static_cast<std::size_t>(Screen::kCount)>& makers()
{
    // Built on first use, so a maker can be installed even during another file's static
    // initialisation.
    static std::array<ScreenMaker, static_cast<std::size_t>(Screen::kCount)> table;
    return table;
}

} // namespace

void setScreenMaker(Screen screen, ScreenMaker maker)
{
    makers()[static_cast<std::size_t>(screen)] = std::move(maker);
}

std::shared_ptr<engine::Scene> makeScreen(Screen screen)
{
    const ScreenMaker& maker = makers()[static_cast<std::size_t>(screen)];
    return maker ? maker() : nullptr;
}

void clearScreenMakers()
{
    for (ScreenMaker& maker : makers()) maker = {};
}

} // namespace game
