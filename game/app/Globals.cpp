/*
 * Defines the shared globals and sets them from the window size or back to their start values.
 */
#include "game/app/Globals.h"

engine::Size winSize{0.0f, 0.0f};
float fScaleX = 0.0f;
float fScaleY = 0.0f;
float fScaleN = 0.0f;
float fScaleRetina = 0.0f;
bool music = false;
bool sound_effect = false;
bool isExitGame = false;
bool isExitSceneOpen = false;
int next_screen = 1;
std::string fontList = "fonts/bauhaus 93.ttf";

namespace game {

void setScreenMetrics(engine::Size points, float pixelWidth)
{
    winSize = points;
    fScaleX = points.width / kDesignWidth;
    fScaleY = points.height / kDesignHeight;
    // Takes the smaller factor: a 720 by 1280 window gives 1.5 and 1.6, so 1.5.
    fScaleN = fScaleX > fScaleY ? fScaleY : fScaleX;
    fScaleRetina = pixelWidth / points.width;
}

void resetGlobals()
{
    // These values must stay equal to the initialisers above.
    winSize = {0.0f, 0.0f};
    fScaleX = fScaleY = fScaleN = fScaleRetina = 0.0f;
    music = false;
    sound_effect = false;
    isExitGame = false;
    isExitSceneOpen = false;
    next_screen = 1;
    fontList = "fonts/bauhaus 93.ttf";
}

} // namespace game
