/*
 * Connects the engine's services to the game at launch and pauses or resumes music and animation
 * as the app leaves and returns. Launch copies the services into both this object and the shared
 * game context, which the rest of the game reads. The screen metrics come next, since the focus
 * ring and the first scene are sized from them. The destructor undoes the context.
 */
#include "game/app/AppDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/AdsManager.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"

namespace game {

AppDelegate::AppDelegate(SceneMaker firstScene)
    : firstScene_(std::move(firstScene))
{}

AppDelegate::~AppDelegate()
{
    // Music and every loaded effect go with the application.
    if (services_.audio) services_.audio->end();
    GameContext& context = gameContext();
    // Clears the shared context only while it still holds this object's director, so a context
    // since filled by another delegate survives.
    if (context.director == services_.director) context = GameContext{};
}

bool AppDelegate::applicationDidFinishLaunching(engine::Services& services)
{
    services_ = services;
    GameContext& context = gameContext();
    context.settings = services.settings;
    context.notifications = services.notifications;
    context.director = services.director;
    context.audio = services.audio;
    context.resources = services.resources;
    context.clock = services.clock;

    engine::Director& director = *services.director;
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60.0);
    // Must run before keyboardFocusStyle(), which multiplies its sizes by fScaleN, and before the
    // first scene is built.
    setScreenMetrics(director.winSize(), director.winSizeInPixels().width);
    director.menuFocus().setRingStyle(keyboardFocusStyle());

    // With no scene maker, or one that returns null, launch still succeeds and simply runs no
    // scene.
    std::shared_ptr<engine::Scene> first = firstScene_ ? firstScene_() : nullptr;
    if (first) director.runWithScene(std::move(first));
    return true;
}

engine::MenuFocus::RingStyle AppDelegate::keyboardFocusStyle()
{
    // The buttons' own warm light: a golden line edged in brown (it reads on the snow
    // too) in a honey glow, sized with the screen.
    engine::MenuFocus::RingStyle style;
    style.line = {255, 214, 64, 255};
    style.rim = {140, 70, 10, 220};
    style.glow = {255, 170, 20, 220};
    style.lineWidth = 3.0f * fScaleN;
    style.glowWidth = 11.0f * fScaleN;
    style.radius = 16.0f * fScaleN;
    style.padding = 2.0f * fScaleN;
    return style;
}

namespace {

// "music" as both lifecycle hooks read it (true when never stored).
bool readMusic()
{
    GameContext& context = gameContext();
    return context.settings ? GameSettings(*context.settings).music() : true;
}

} // namespace

void AppDelegate::applicationDidEnterBackground()
{
    engine::log("applicationDidEnterBackground");
    if (services_.director) services_.director->stopAnimation();
    // The setting is read afresh in both hooks, so music is resumed only if it is on at the moment
    // of return.
    music = readMusic();
    if (music && services_.audio) services_.audio->pauseBackgroundMusic();
    AdsManager::showLocalNotification();
}

void AppDelegate::applicationWillEnterForeground()
{
    engine::log("applicationWillEnterForeground");
    if (services_.director) services_.director->startAnimation();
    music = readMusic();
    if (music && services_.audio) services_.audio->resumeBackgroundMusic();
    AdsManager::cancelLocalNotification();
}

} // namespace game
