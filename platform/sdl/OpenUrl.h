#pragma once
// Opens a link with the desktop's URL handler (the browser), through SDL: no shell is run,
// so the link's text is never interpreted. This header does not include SDL.

#include <string>

namespace platform {

// Hands `url` to the desktop's handler; false (with a log line) when it could not.
bool openUrl(const std::string& url);

} // namespace platform
