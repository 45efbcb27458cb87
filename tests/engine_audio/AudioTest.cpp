/*
 * Drives the audio engine over a recording null backend, then the SDL backend directly with files
 * it cannot play. In the engine tests the backend is handed to AudioEngine while the test keeps a
 * reference, so requests go in through the engine and are read back as recorded calls. Later
 * checks depend on state left by earlier calls, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "tests/support/TestFiles.h"

using namespace engine;
using namespace rendertest;

TEST(AudioEngine, RecordsEffectsInOrderWithTheMp3ToOggRule)
{
    TempDir dir;
    dir.write("sound/pop.ogg", "x");
    dir.write("sound/click.mp3", "x");
    auto backend = std::make_unique<NullAudioBackend>(true);
    // Bound before the move empties the pointer. The engine owns the backend from then on, so the
    // reference is good only while the engine keeps it.
    NullAudioBackend& rec = *backend;
    AudioEngine audio(std::move(backend), dir.str());
    audio.playEffect("sound/pop.mp3");
    audio.playEffect("sound/click.mp3");
    // Neither an .ogg nor an .mp3 of this name exists, so both requests record nothing: five calls
    // leave three entries.
    audio.playEffect("sound/missing.mp3");
    audio.playEffect("sound/missing.mp3");
    audio.playEffect("sound/pop.mp3", true);
    const std::string root = dir.str() + "/";
    EXPECT_EQ(rec.effectsPlayed(), (std::vector<std::string>{root + "sound/pop.ogg", root + "sound/click.mp3",
                                                             root + "sound/pop.ogg"}));
    EXPECT_TRUE(rec.calls().back().loop);
    EXPECT_EQ(audio.resolve("sound/missing.mp3"), "");
}

TEST(AudioEngine, MusicStateVolumesAndShutdown)
{
    auto backend = std::make_unique<NullAudioBackend>();
    NullAudioBackend& rec = *backend;
    AudioEngine audio(std::move(backend), "/res");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("sound/music_game.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(rec.calls().back().loop);
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // Volumes are clamped to the range 0 to 1: 1.5 reads back as 1, and -1 as 0.
    audio.setBackgroundMusicVolume(1.5f);
    audio.setEffectsVolume(-1);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.0f);
    audio.end();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Counted after the first end, so the shutdown entry is included; the effect and the second
    // end must add nothing.
    const std::size_t n = rec.calls().size();
    audio.playEffect("sound/x.mp3");
    audio.end();
    EXPECT_EQ(rec.calls().size(), n); // nothing after shut-down
    EXPECT_EQ(rec.calls().back().op, "shutdown");
}

TEST(SdlAudioBackend, OpensSomeDriverAndPlaysSilenceForMissingFiles)
{
    platform::SdlAudioBackend backend; // falls back to the dummy driver without a device
    EXPECT_TRUE(backend.isOpen()) << "driver " << backend.driver();
    EXPECT_FALSE(backend.preloadEffect("/nonexistent/x.ogg"));
    EXPECT_EQ(backend.playEffect("/nonexistent/x.ogg", false), 0u);
    EXPECT_FALSE(backend.playMusic("/nonexistent/m.ogg", true));
    EXPECT_FALSE(backend.isMusicPlaying());
    // A file that is there but no sound: silent, and one line however often it is played.
    rendertest::TempDir dir;
    dir.write("broken.ogg", "OggS but not really a sound file");
    const std::string broken = (dir.path / "broken.ogg").string();
    // The capture spans all three rounds and the unload, so six failed plays may write only two
    // lines.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(backend.playEffect(broken, false), 0u);
        EXPECT_FALSE(backend.playMusic(broken, false));
    }
    backend.unloadEffect(broken);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2)
        << "one line for the effect, one for the music: " << err;
    backend.shutdown();
}
