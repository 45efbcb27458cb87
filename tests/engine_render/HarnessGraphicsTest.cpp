// The harness's drawing option: a scene drawn by the offscreen device each step.
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

using namespace engine;
using namespace rendertest;

// Runs a one-sprite scene on the test harness with drawing switched on, then checks what came out:
// the quad list, the pixels read back and the effects recorded.
TEST(HarnessGraphics, DrawsTheRunningSceneAndRecordsSounds)
{
    TempDir art;
    art.writePng("red.png", Image::filled(20, 20, 255, 0, 0, 255));
    fizztest::Harness h;
    GraphicsDevice& device = h.withGraphics(art.str());
    auto scene = h.run(Node::create<Scene>());
    auto s = Sprite::create(*h.services().resources, "red.png");
    s->setPosition(100, 700);
    scene->addChild(s);
    h.services().audio->playEffect("sound/pop.mp3");
    h.runFrames(2);
    ASSERT_NE(h.renderer(), nullptr);
    EXPECT_EQ(h.renderer()->lastFrame().quadCount(), 1u);
    Image shot;
    ASSERT_TRUE(device.readPixels(0, shot));
    // Pixel rows run from the top while scene y runs up, so y is flipped: (100, 700) is row 99,
    // byte (99 * 480 + 100) * 4 = 190480, the red one.
    auto at = [&](int x, int yUp) { return shot.pixels[std::size_t(((800 - 1 - yUp) * 480 + x) * 4)]; };
    EXPECT_EQ(at(100, 700), 255); // red under the sprite
    EXPECT_EQ(at(300, 300), 0);   // black elsewhere
    // No sound file was written to the directory; only the resolved path is compared.
    EXPECT_EQ(h.audio()->effectsPlayed(), std::vector<std::string>{art.str() + "/sound/pop.mp3"});
}
