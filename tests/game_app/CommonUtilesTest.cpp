// The shared sprite, animation and sound helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/Resources.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/Globals.h"

namespace {

// The helpers reach the engine through the game's context; give them a headless one.
class CommonUtilesTest : public ::testing::Test {
protected:
    // The context gets plain pointers to the fixture's own members, so the fixture stays the owner
    // and has to outlive every helper call.
    void SetUp() override
    {
        game::resetGlobals();
        auto backend = std::make_unique<engine::NullAudioBackend>();
        audioCalls = backend.get();
        audio = std::make_unique<engine::AudioEngine>(std::move(backend), "");
        game::gameContext().audio = audio.get();
        game::gameContext().resources = &resources;
    }
    // A fresh context drops those pointers before the members are destroyed, so a later test
    // cannot reach them.
    void TearDown() override { game::gameContext() = game::GameContext{}; }

    // Takes the window in points and its width in pixels; the retina factor is the second over the
    // first, as in 1200 / 600 = 2.
    void screen(float w, float h, float pixelWidth) { game::setScreenMetrics({w, h}, pixelWidth); }
    // An image of the given point size under `name`, as if loaded from a file.
    void image(const std::string& name, int w, int h)
    {
        resources.textures().addImage(name, engine::Image::filled(w, h, 255, 255, 255, 255), 1.0f);
    }
    // Gives one string per recorded call: the op alone, or op, space and path when there is a
    // path, as in "playEffect sound/sound_wall_reflect.mp3".
    std::vector<std::string> ops() const
    {
        std::vector<std::string> out;
        for (const auto& call : audioCalls->calls())
            out.push_back(call.op + (call.path.empty() ? "" : " " + call.path));
        return out;
    }

    engine::Resources resources{""};
    std::unique_ptr<engine::AudioEngine> audio;
    // Not owned: the backend belongs to `audio` and goes with it.
    engine::NullAudioBackend* audioCalls = nullptr;
};

// Numbers 0 and 22 sit just outside the valid 1 to 21. With effects on, the volume is set whether
// or not the number has a sound, so those two leave a volume call and no effect.
TEST_F(CommonUtilesTest, SoundEffectsPlayByNumberOnlyWhenSwitchedOn)
{
    struct Case {
        bool effectsOn;
        int n;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {false, 5, {}}, // off: not even the volume is touched
        {true, 0, {"setEffectsVolume"}},
        {true, 22, {"setEffectsVolume"}},
        {true, 1, {"setEffectsVolume", "playEffect sound/sound_amazing.mp3"}},
        {true, 15, {"setEffectsVolume", "playEffect sound/sound_wall_reflect.mp3"}},
        {true, 21, {"setEffectsVolume", "playEffect sound/sound_boss_kill2.mp3"}},
    };
    for (const Case& c : cases) {
        // The recorder keeps adding to its list, so each case starts from an empty one.
        audioCalls->clear();
        sound_effect = c.effectsOn;
        game::CommonUtiles::playBtnClkSound(c.n);
        EXPECT_EQ(ops(), c.expected) << "sound " << c.n << (c.effectsOn ? " on" : " off");
    }
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 1.0f);
}

// A number outside the range gives a null pointer, not an empty name. Building a std::string from
// the result is therefore only allowed for a number known to be in range, as in the loop.
TEST_F(CommonUtilesTest, EverySoundNumberHasItsFile)
{
    for (int n = 1; n <= game::CommonUtiles::kSoundCount; ++n) {
        const std::string file = game::CommonUtiles::soundFile(n);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(file.rfind("sound/sound_", 0), 0u) << n;
        EXPECT_EQ(file.substr(file.size() - 4), ".mp3") << n;
    }
    EXPECT_EQ(game::CommonUtiles::soundFile(0), nullptr);
    EXPECT_EQ(game::CommonUtiles::soundFile(22), nullptr);
}

// Each axis gets its own factor, so the picture reaches every edge at the cost of its proportions:
// 720 / 480 = 1.5 across and 1280 / 800 = 1.6 down.
TEST_F(CommonUtilesTest, BackgroundSpriteFillsTheWindow)
{
    screen(720, 1280, 720);
    image("bg.png", 480, 800);
    engine::Node parent;
    auto bg = game::CommonUtiles::newBgSprite("bg.png", 360, 640, &parent, 3);
    EXPECT_FLOAT_EQ(bg->scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(bg->scaleY(), 1.6f);
    EXPECT_EQ(bg->parent(), &parent);
    EXPECT_EQ(bg->zOrder(), 3);
    EXPECT_FLOAT_EQ(bg->positionX(), 360);
}

TEST_F(CommonUtilesTest, SpriteFactoriesScaleByTheirRule)
{
    screen(600, 800, 1200); // not 3:5: fScaleX 1.25, fScaleY 1, fScaleN 1, retina 2
    image("a.png", 10, 10);
    resources.spriteFrames().addSpriteFrame(
        engine::SpriteFrame::fromTexture(resources.textures().addImage("a.png")), "frame.png");
    engine::Node parent;
    struct Case {
        const char* what;
        std::shared_ptr<engine::Sprite> sprite;
        float sx, sy;
    };
    // Each result is a screen factor times retina 2 times the last argument. Stretched uses both
    // axes, 1.25 x 2 = 2.5 and 1 x 2 = 2. Uniform at 0.5 gives 1 x 2 x 0.5 = 1, by width 1.25 x 2
    // = 2.5, and by height at 2.0 gives 1 x 2 x 2 = 4.
    const Case cases[] = {
        {"newSprite stretched", game::CommonUtiles::newSprite("a.png", 0, 0, &parent, 0, false, 1.0f), 2.5f,
         2.0f},
        {"newSprite uniform", game::CommonUtiles::newSprite("a.png", 0, 0, &parent, 0, true, 0.5f), 1.0f,
         1.0f},
        {"newSpriteWidth by width", game::CommonUtiles::newSpriteWidth("a.png", 0, 0, &parent, 0, true, 1.0f),
         2.5f, 2.5f},
        {"newSpriteWidth by height",
         game::CommonUtiles::newSpriteWidth("a.png", 0, 0, &parent, 0, false, 2.0f), 4.0f, 4.0f},
        {"newSpriteFrame by width",
         game::CommonUtiles::newSpriteFrame("frame.png", 0, 0, &parent, 0, true, 1.0f), 2.5f, 2.5f},
        {"newSpriteFrame fitted",
         game::CommonUtiles::newSpriteFrame("frame.png", 0, 0, &parent, 0, false, 1.0f), 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.sprite->scaleX(), c.sx) << c.what;
        EXPECT_FLOAT_EQ(c.sprite->scaleY(), c.sy) << c.what;
    }
    struct ScaleCase {
        const char* what;
        void (*set)(engine::Node*);
        float sx, sy;
    };
    // The same factors without a caller's multiplier. fScaleN equals fScaleY on this window, so
    // the adjusted and the height rule both come to 2.0.
    const ScaleCase scales[] = {
        {"setNormalScale", game::CommonUtiles::setNormalScale, 2.5f, 2.0f},
        {"setAdjustScale", game::CommonUtiles::setAdjustScale, 2.0f, 2.0f},
        {"setWidthScale", game::CommonUtiles::setWidthScale, 2.5f, 2.5f},
        {"setHeightScale", game::CommonUtiles::setHeightScale, 2.0f, 2.0f},
    };
    for (const ScaleCase& c : scales) {
        engine::Node n;
        n.setScale(7.0f, 9.0f); // every helper sets both axes
        c.set(&n);
        EXPECT_FLOAT_EQ(n.scaleX(), c.sx) << c.what;
        EXPECT_FLOAT_EQ(n.scaleY(), c.sy) << c.what;
    }
}

// The two numbers passed are the first frame and how many to take, not first and last: 2 and 10
// pick bomb_effect2 to bomb_effect11, ten frames. Twelve are registered, so there is one spare at
// either end.
TEST_F(CommonUtilesTest, CachedAnimationTakesTheNumberedFramesInOrder)
{
    std::vector<engine::SpriteFramePtr> frames;
    for (int i = 1; i <= 12; ++i) {
        image("fx" + std::to_string(i), 4, 4);
        frames.push_back(
            engine::SpriteFrame::fromTexture(resources.textures().addImage("fx" + std::to_string(i))));
        resources.spriteFrames().addSpriteFrame(frames.back(), "bomb_effect" + std::to_string(i) + ".png");
    }
    auto animation = game::CommonUtiles::newAnimationCache("bomb_effect", 2, 10, 0.05f, false);
    // Must stop the test on a mismatch, since the loop below indexes ten entries.
    ASSERT_EQ(animation->frames().size(), 10u);
    // `frames` starts at index 0 with bomb_effect1, hence the shift by one: entry 0 of the
    // animation is frames[1], which is bomb_effect2.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(animation->frames()[i], frames[i + 1]) << "frame " << i;
    EXPECT_FLOAT_EQ(animation->delayPerUnit(), 0.05f);
    EXPECT_FALSE(animation->restoreOriginalFrame());
}

} // namespace
