/*
 * Joins a prefix and a number into a settings key; snprintf cuts it at 95 characters.
 */
#include "game/app/SettingsKeys.h"

#include <cstdio>

namespace game {

namespace keys {

std::string compose(const char* prefix, int n)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s%d", prefix, n);
    return buffer;
}

} // namespace keys

} // namespace game
