#pragma once
// The handful of process-wide values the scenes share: the screen metrics set once at
// launch and a few switches. They are the game's own globals (the engine keeps none).

#include <string>

#include "engine/base/Size.h"

// Window size in points; set once at launch.
extern engine::Size winSize;
// winSize width / 480, height / 800, the smaller of the two, and pixels per point.
extern float fScaleX;
extern float fScaleY;
extern float fScaleN;
extern float fScaleRetina;

// Mirrors of the "music" and "sound_effect" settings.
extern bool music;
extern bool sound_effect;

// The quit dialog: the player confirmed quitting / the dialog is showing.
extern bool isExitGame;
extern bool isExitSceneOpen;

// Where the loading screen leads: 1 = level map, 2 = level play.
extern int next_screen;

// The TrueType font of labels that do not name their own.
extern std::string fontList;

namespace game {

// The design screen every layout is drawn against.
inline constexpr float kDesignWidth = 480.0f;
inline constexpr float kDesignHeight = 800.0f;

// Sets winSize and the four scale factors from the window size in points and the
// window width in pixels.
void setScreenMetrics(engine::Size points, float pixelWidth);

// Puts every global back to its value at process start (tests run many launches).
void resetGlobals();

} // namespace game
