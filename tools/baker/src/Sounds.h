// Sounds: the 21 effects and the music loop, synthesized here and written as Ogg Vorbis
// (44.1 kHz). The game names them "sound/NAME.mp3"; the engine resolves a missing ".mp3"
// to the same path with ".ogg", so no file carries a misleading extension.
#pragma once

#include <filesystem>

namespace baker {
void bakeSounds(const std::filesystem::path& out);
}
