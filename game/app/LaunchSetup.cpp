/*
 * Copies the sound preferences into the globals, starts the music and loads the art, with
 * prepareLaunch() running the three steps in order. Each step accepts a null service in the
 * context, by falling back to defaults or doing nothing.
 */
#include "game/app/LaunchSetup.h"

#include "engine/audio/AudioEngine.h"
#include "game/app/AtlasLoader.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"

namespace game {

namespace {

// The effects the menus and play use first; the boss and hammer sounds load when played.
constexpr int kPreloadedEffects = 16;

} // namespace

void readLaunchPreferences(GameContext& context)
{
    if (context.settings) {
        GameSettings settings(*context.settings);
        music = settings.music();
        sound_effect = settings.soundEffect();
    } else {
        // Without a store the catalogue's defaults apply, the same ones a never-written key reads
        // as.
        music = keys::music.def;
        sound_effect = keys::soundEffect.def;
    }
}

void startMusicAndEffects(GameContext& context)
{
    engine::AudioEngine* audio = context.audio;
    if (!audio) return;
    audio->preloadBackgroundMusic(kMusicFile);
    if (music) {
        audio->setBackgroundMusicVolume(1.0f);
        audio->playBackgroundMusic(kMusicFile, true);
    } else {
        audio->playBackgroundMusic(kMusicFile, true);
        audio->pauseBackgroundMusic();
    }
    for (int n = 1; n <= kPreloadedEffects; ++n) audio->preloadEffect(CommonUtiles::soundFile(n));
}

void loadGameArt(GameContext& context)
{
    if (!context.resources) return;
    loadGameAtlases(*context.resources);
    buildSharedAnimations(*context.resources);
}

void prepareLaunch(GameContext& context)
{
    // Must come first: startMusicAndEffects() tests the `music` global, which starts out false and
    // gets its value here.
    readLaunchPreferences(context);
    startMusicAndEffects(context);
    loadGameArt(context);
}

} // namespace game
