#pragma once
// What the game prepares once it is launched, whichever way play is reached: through the
// start menu, or directly with --level. It is the one place that reads the launch-time
// preferences into the globals, starts the music, preloads the effects and loads the
// atlases and the shared animations.

namespace game {

struct GameContext;

// "music" and "sound_effect" (true when never stored) into `music` and `sound_effect`.
void readLaunchPreferences(GameContext& context);
// Preloads the music and starts it looping; with music off it is paused at once, so the
// toggle can later resume it from its beginning. Then preloads effects 1 to 16.
void startMusicAndEffects(GameContext& context);
// The seven atlases and the four shared animations (AtlasLoader).
void loadGameArt(GameContext& context);
// All three, in that order: what the start menu does on every build, and what --level
// does before it opens level play.
void prepareLaunch(GameContext& context);

inline constexpr const char* kMusicFile = "sound/music_game.mp3";

} // namespace game
