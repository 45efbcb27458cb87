/*
 * Passes a link to SDL and logs the outcome; true means SDL reported no error, not that a page
 * loaded.
 */
#include "platform/sdl/OpenUrl.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace platform {

bool openUrl(const std::string& url)
{
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::log("OpenURL %s failed: %s", url.c_str(), SDL_GetError());
        return false;
    }
    engine::log("OpenURL %s", url.c_str());
    return true;
}

} // namespace platform
