// The puppet with the baked character art: where its parts sit, how the lock state swaps
// frames, and where each pose leaves the parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/render/Resources.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"
#include "game/app/AtlasLoader.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/characters/AMMaskedSprite.h"
#include "game/characters/CatsGallery.h"
#include "game/characters/Character.h"
#include "tests/support/Harness.h"

using game::Character;

namespace {

struct Stage {
    fizztest::Harness h;
    engine::Resources& res = h.withResources();
    std::shared_ptr<engine::Scene> scene = engine::Node::create<engine::Scene>();
    game::GameSettings settings{*h.settings()};

    Stage()
    {
        game::loadGameAtlases(res);
        h.run(scene);
    }
    std::shared_ptr<Character> cat(int n, bool showBall = false, int mode = Character::kModeFollowLock)
    {
        auto c = Character::createCharacter(res, h.settings(), n, showBall, mode);
        if (c) scene->addChild(c);
        return c;
    }
    bool shows(const engine::Sprite* s, const std::string& frame)
    {
        return s && s->displayFrame() == res.spriteFrames().find(frame);
    }
};

void expectAnchor(const engine::Sprite* s, float x, float y, const char* what)
{
    ASSERT_NE(s, nullptr) << what;
    EXPECT_FLOAT_EQ(s->anchorPoint().x, x) << what;
    EXPECT_FLOAT_EQ(s->anchorPoint().y, y) << what;
}

} // namespace

TEST(CharacterFigure, ArtForEveryPartIsBaked)
{
    Stage st;
    const char* parts[] = {"body", "head", "cry", "earL", "earR", "eyeL", "eyeR", "armL", "armR", "tail"};
    for (int n = 1; n <= 5; ++n)
        for (const char* p : parts) {
            const std::string name = "character" + std::to_string(n) + "_" + p;
            EXPECT_TRUE(st.res.spriteFrames().has(name + ".png")) << name;
            if (std::string(p) == "cry") continue;
            // A silhouette is drawn where its part was and turns about the same anchor: same size.
            const auto coloured = st.res.spriteFrames().find(name + ".png");
            const auto silhouette = st.res.spriteFrames().find(name + "_Mask.png");
            ASSERT_TRUE(coloured && silhouette) << name;
            EXPECT_EQ(silhouette->originalSize(), coloured->originalSize()) << name;
        }
    for (const char* extra :
         {"character4_cap.png", "character5_cap.png", "character5_cap_back.png", "character4_cap_Mask.png",
          "character5_cap_Mask.png", "character5_cap_back_Mask.png", "icon_check.png", "character_cryL0.png",
          "character_cryR4.png"})
        EXPECT_TRUE(st.res.spriteFrames().has(extra)) << extra;
}

TEST(CharacterFigure, PartsFollowTheLayout)
{
    Stage st;
    for (int n = 1; n <= 5; ++n) {
        auto c = st.cat(n, true);
        ASSERT_NE(c->head(), nullptr);
        EXPECT_EQ(c->cap() != nullptr, n >= 4) << n;
        EXPECT_EQ(c->capBack() != nullptr, n == 5) << n;
        EXPECT_EQ(c->rightEar()->isVisible(), n != 5) << n;
        EXPECT_FALSE(c->checkMark()->isVisible());
        EXPECT_FLOAT_EQ(c->anchorPoint().y, 0.0f);
        EXPECT_EQ(c->head()->parent(), c.get());
        EXPECT_EQ(c->leftEar()->parent(), c->head());
        EXPECT_EQ(c->leftArm()->parent(), c.get());
        EXPECT_EQ(c->tail()->zOrder(), -1);
    }
    auto c2 = st.cat(2);
    const engine::Size body = c2->contentSize();
    EXPECT_FLOAT_EQ(c2->head()->positionX(), 0.35f * body.width);
    EXPECT_FLOAT_EQ(c2->head()->positionY(), 0.84f * body.height);
    EXPECT_EQ(c2->leftEye()->position(), (engine::Vec2{49, 85}));
    expectAnchor(c2->leftArm(), 0.92f, 0.72f, "cat 2 left arm");
    // Special ball only when asked for and on a figure that follows the lock state.
    EXPECT_EQ(st.cat(3, true)->specialBall() != nullptr, true);
    EXPECT_EQ(st.cat(3, false)->specialBall(), nullptr);
    EXPECT_EQ(st.cat(3, true, Character::kModeDisplay)->specialBall(), nullptr);
    EXPECT_TRUE(st.shows(st.cat(3, true)->specialBall(), "bubble_35.png"));
}

TEST(CharacterFigure, LockedCatIsASilhouetteUntilUnlocked)
{
    Stage st;
    auto c = st.cat(4, true);
    EXPECT_FALSE(c->isUnlocked());
    EXPECT_TRUE(st.shows(c.get(), "character4_body_Mask.png"));
    EXPECT_TRUE(st.shows(c->rightEar(), "character4_earR_Mask.png"));
    EXPECT_TRUE(st.shows(c->cap(), "character4_cap_Mask.png"));
    EXPECT_FALSE(c->specialBall()->isVisible());
    c->setMark(true); // a locked cat cannot be marked
    EXPECT_FALSE(c->checkMark()->isVisible());

    c->unlockCharacter();
    EXPECT_TRUE(st.settings.characterUnlocked(4));
    EXPECT_EQ(st.settings.characterLevel(4), 0);
    EXPECT_TRUE(st.shows(c.get(), "character4_body.png"));
    EXPECT_TRUE(st.shows(c->head(), "character4_head.png"));
    EXPECT_TRUE(st.shows(c->tail(), "character4_tail.png"));
    expectAnchor(c.get(), 0.5f, 0.0f, "body");
    expectAnchor(c->head(), 0.5f, 0.0f, "head");
    expectAnchor(c->rightEar(), 0.25f, 0.58f, "right ear");
    expectAnchor(c->leftEar(), 0.75f, 0.58f, "left ear");
    expectAnchor(c->rightArm(), 0.1f, 0.85f, "right arm");
    expectAnchor(c->tail(), 0.9f, 0.12f, "tail");
    expectAnchor(c->cap(), 0.5f, 0.5f, "cap");
    EXPECT_TRUE(c->checkMark()->isVisible());
    EXPECT_TRUE(c->specialBall()->isVisible());

    // Buying and levelling through the figure store as well.
    c->getCharacter();
    EXPECT_EQ(st.settings.characterLevel(4), 1);
    c->increaseCharacterLevel();
    EXPECT_EQ(c->level(), 2);
    EXPECT_EQ(c->nextPrice(), 598);
    EXPECT_EQ(c->powerNeeded(), 150);
    // A new figure reads the stored state; a display-only one is in colour even when locked.
    EXPECT_EQ(st.cat(4)->level(), 2);
    EXPECT_TRUE(st.shows(st.cat(5, false, Character::kModeDisplay).get(), "character5_body.png"));
}

// The idle animations as their timelines: each part's steps (an angle or scale to reach,
// or an amount to turn by, in so many seconds, eased sine in-out or not), repeated. The
// figure is sampled frame by frame over more than one round of every track and compared
// with where the timeline says the part is.
TEST(CharacterFigure, IdleAnimationsFollowTheirTimelines)
{
    struct Step {
        float value, seconds;
    };
    struct Track {
        const char* what;
        engine::Sprite* (Character::*part)() const;
        bool scaleY;   // the blink scales the eye's height; the rest turn
        bool relative; // turns by an amount (the tail) rather than to an angle
        bool eased;    // every step eased sine in-out; the blink eases its first step only
        std::vector<Step> steps;
    };
    const Track tracks[] = {
        {"head", &Character::head, false, false, false, {{-5, 0.5f}, {5, 1.0f}, {0, 0.5f}}},
        {"left ear",
         &Character::leftEar,
         false,
         false,
         false,
         {{-15, 0.2f}, {7, 0.2f}, {-15, 0.4f}, {0, 0.5f}}},
        {"right ear",
         &Character::rightEar,
         false,
         false,
         false,
         {{15, 0.2f}, {7, 0.2f}, {15, 0.4f}, {0, 0.5f}}},
        {"left eye", &Character::leftEye, true, false, true, {{0, 0.2f}, {1, 0.01f}, {1, 0.79f}}},
        {"right eye", &Character::rightEye, true, false, true, {{0, 0.2f}, {1, 0.01f}, {1, 0.79f}}},
        {"left arm",
         &Character::leftArm,
         false,
         false,
         true,
         {{-8, 0.18f}, {7, 0.35f}, {0, 0.17f}, {-5, 0.09f}, {4, 0.17f}, {0, 0.08f}}},
        {"right arm",
         &Character::rightArm,
         false,
         false,
         true,
         {{8, 0.18f}, {-7, 0.35f}, {0, 0.17f}, {5, 0.09f}, {-4, 0.17f}, {0, 0.08f}}},
        {"tail",
         &Character::tail,
         false,
         true,
         true,
         {{8, 0.18f}, {-15, 0.35f}, {7, 0.17f}, {15, 0.18f}, {-30, 0.35f}, {15, 0.17f}}},
    };
    const auto sineInOut = [](float t) { return -0.5f * (std::cos(float(M_PI) * t) - 1.0f); };
    // Where the timeline puts the part at time t, and whether t is clear of a step so
    // short (the blink's reopening) that one frame straddles it.
    const auto expected = [&](const Track& k, float t, bool& clear) {
        float round = 0;
        for (const Step& s : k.steps) round += s.seconds;
        t = std::fmod(t, round);
        float from = k.scaleY ? 1.0f : 0.0f, start = 0;
        clear = true;
        for (std::size_t i = 0; i < k.steps.size(); ++i) {
            const Step& s = k.steps[i];
            const float to = k.relative ? from + s.value : s.value;
            if (s.seconds < 1.0f / 60 && std::fabs(t - start) < 1.5f / 60) clear = false;
            if (t < start + s.seconds || i + 1 == k.steps.size()) {
                float u = std::min(1.0f, (t - start) / s.seconds);
                if (k.eased && (!k.scaleY || i == 0)) u = sineInOut(u);
                return from + (to - from) * u;
            }
            from = to;
            start += s.seconds;
        }
        return from;
    };

    Stage st;
    auto c = st.cat(1, false, Character::kModeDisplay);
    for (int frame = 1; frame <= 150; ++frame) {
        st.h.runFrames(1);
        const float t = float(frame) / 60;
        for (const Track& k : tracks) {
            const engine::Sprite* part = (c.get()->*k.part)();
            bool clear = true;
            const float want = expected(k, t, clear);
            if (!clear) continue;
            const float got = k.scaleY ? part->scaleY() : part->rotation();
            // A tenth of a degree (or of the eye's height) absorbs the rounding of the sums.
            ASSERT_NEAR(got, want, k.scaleY ? 0.01f : 0.1f) << k.what << " at frame " << frame;
        }
    }
}

TEST(CharacterPoses, AimFreezesAndTiltsTheHeadOnlyNearUp)
{
    Stage st;
    auto c = st.cat(1);
    st.h.runSeconds(0.3); // the idle sway has turned the head
    const float swayed = c->head()->rotation();
    EXPECT_NE(swayed, 0.0f);

    c->readyAction(10); // 80 from up: not below 75, the head stays as it froze
    EXPECT_FLOAT_EQ(c->head()->rotation(), swayed);
    EXPECT_FLOAT_EQ(c->leftArm()->rotation(), -40.0f);
    EXPECT_FLOAT_EQ(c->rightArm()->rotation(), 40.0f);
    EXPECT_FLOAT_EQ(c->leftEye()->scaleY(), 1.0f);
    const float tailBefore = c->tail()->rotation();
    st.h.runSeconds(0.2);
    EXPECT_FLOAT_EQ(c->head()->rotation(), swayed); // frozen
    EXPECT_NE(c->tail()->rotation(), tailBefore);   // the tail keeps swinging

    c->readyAction(20);
    EXPECT_NEAR(c->head()->rotation(), 70.0f / 3.0f, 1e-4);
    c->readyAction(150);
    EXPECT_NEAR(c->head()->rotation(), -20.0f, 1e-4);
}

TEST(CharacterPoses, ThrowEndsWhereItStartedAndIdleResumes)
{
    for (int n : {1, 3}) { // cat 1 throws unevened, the others eased and shorter
        Stage st;
        auto c = st.cat(n);
        st.h.runSeconds(0.2);
        c->readyAction(60);
        const float left = c->leftArm()->rotation(), right = c->rightArm()->rotation();
        const float y = c->positionY();
        c->shootCharacterAction();
        EXPECT_FLOAT_EQ(c->head()->rotation(), 0.0f);
        const float swing = n == 1 ? 230.0f : 200.0f;
        // 4 of the 9 frames of the wind-up: cat 1 winds evenly, the others eased sine in-out.
        st.h.runFrames(4);
        const float u = 4.0f / 9.0f, wound = n == 1 ? u : -0.5f * (std::cos(float(M_PI) * u) - 1.0f);
        EXPECT_NEAR(c->leftArm()->rotation(), left - swing * wound, 0.5f) << n;
        EXPECT_NEAR(c->rightArm()->rotation(), right + swing * wound, 0.5f) << n;
        st.h.runFrames(5); // 0.15 s: the arms are wound all the way, the hop at its top
        EXPECT_NEAR(c->leftArm()->rotation(), left - swing, 1.0f) << n;
        EXPECT_NEAR(c->rightArm()->rotation(), right + swing, 1.0f) << n;
        EXPECT_NEAR(c->positionY(), y + 10.0f, 0.01f) << n;
        st.h.runFrames(6); // half of the 0.2 s swing back by 30
        EXPECT_NEAR(c->leftArm()->rotation(), left - swing + 15.0f, 0.5f) << n;
        EXPECT_NEAR(c->rightArm()->rotation(), right + swing - 15.0f, 0.5f) << n;
        bool back = false;
        for (int f = 0; f < 20 && !back; ++f) {
            st.h.runFrames(1);
            back = c->leftArm()->rotation() == left && c->rightArm()->rotation() == right;
        }
        EXPECT_TRUE(back) << "cat " << n << " arms at " << c->leftArm()->rotation() << " / "
                          << c->rightArm()->rotation();
        st.h.runSeconds(0.1);
        EXPECT_FLOAT_EQ(c->positionY(), y);
        // Idle again: one animation per arm, and it moves them.
        EXPECT_EQ(c->leftArm()->numberOfRunningActions(), 1u);
        EXPECT_EQ(c->head()->numberOfRunningActions(), 1u);
        EXPECT_NE(c->leftArm()->rotation(), left);
    }
}

TEST(CharacterPoses, DefeatCriesWithThePerCatTears)
{
    struct Case {
        int cat;
        engine::Vec2 left, right;
        bool swapped;
        float scaleX;
        bool narrowEyes, armsDown;
    };
    const Case cases[] = {
        {1, {58, 37}, {118, 37}, false, 1.0f, true, true}, {2, {48, 56}, {108, 56}, true, 0.8f, false, false},
        {3, {38, 38}, {101, 38}, true, 1.0f, false, true}, {4, {57, 82}, {121, 82}, true, 1.0f, true, false},
        {5, {47, 37}, {104, 37}, true, 0.8f, false, true},
    };
    for (const Case& k : cases) {
        Stage st;
        auto c = st.cat(k.cat, false, Character::kModeDisplay);
        st.h.runSeconds(0.25);
        c->defeatCharacterAction();
        const std::string n = std::to_string(k.cat);
        EXPECT_TRUE(st.shows(c->head(), "character" + n + "_cry.png")) << n;
        EXPECT_FLOAT_EQ(c->head()->rotation(), 0.0f);
        EXPECT_FLOAT_EQ(c->leftEye()->scaleY(), k.narrowEyes ? 0.7f : 1.0f) << n;
        EXPECT_FLOAT_EQ(c->leftArm()->rotation(), k.armsDown ? 95.0f : 0.0f) << n;
        EXPECT_FLOAT_EQ(c->rightArm()->rotation(), k.armsDown ? -95.0f : 0.0f) << n;
        ASSERT_NE(c->leftTears(), nullptr);
        EXPECT_EQ(c->leftTears()->parent(), c->head());
        EXPECT_EQ(c->leftTears()->position(), k.left) << n;
        EXPECT_EQ(c->rightTears()->position(), k.right) << n;
        EXPECT_FLOAT_EQ(c->rightTears()->scaleX(), k.scaleX) << n;
        EXPECT_TRUE(st.shows(c->leftTears(), "character_cryL0.png"));
        st.h.runSeconds(0.1); // the first frame of the tear animation
        EXPECT_TRUE(st.shows(c->leftTears(), k.swapped ? "character_cryR1.png" : "character_cryL1.png")) << n;
        EXPECT_TRUE(st.shows(c->rightTears(), k.swapped ? "character_cryL1.png" : "character_cryR1.png"))
            << n;
        // The arms shake: 3 degrees over the first 0.2 s.
        st.h.runSeconds(0.1);
        EXPECT_NEAR(c->leftArm()->rotation(), (k.armsDown ? 95.0f : 0.0f) + 3.0f, 0.2f) << n;
        EXPECT_FLOAT_EQ(c->head()->rotation(), 0.0f); // the head stays still
        // Crying again does not stack tears.
        const std::size_t parts = c->head()->childrenCount();
        c->defeatCharacterAction();
        EXPECT_EQ(c->head()->childrenCount(), parts);
    }
}

TEST(CharacterPoses, WinBouncesForever)
{
    Stage st;
    auto c = st.cat(2, false, Character::kModeDisplay);
    const float y = c->positionY();
    c->winCharacterAction();
    // Up 15 in 0.3 s eased in-out at rate 1.5, down again at rate 0.6: sampled 5 frames in.
    const auto easeInOut = [](float t, float rate) {
        return t < 0.5f ? 0.5f * std::pow(2 * t, rate) : 1.0f - 0.5f * std::pow(2 - 2 * t, rate);
    };
    st.h.runFrames(5);
    EXPECT_NEAR(c->positionY(), y + 15.0f * easeInOut(5.0f / 18, 1.5f), 0.01f);
    st.h.runFrames(13);
    EXPECT_NEAR(c->positionY(), y + 15.0f, 0.01f);
    st.h.runFrames(5);
    EXPECT_NEAR(c->positionY(), y + 15.0f - 15.0f * easeInOut(5.0f / 18, 0.6f), 0.01f);
    st.h.runFrames(13 + 30); // down, then the 0.5 s wait
    EXPECT_NEAR(c->positionY(), y, 0.01f);
    st.h.runSeconds(0.3); // up again
    EXPECT_NEAR(c->positionY(), y + 15.0f, 0.01f);
    c->winCharacterAction(); // asking again does not bounce twice as high
    float highest = y;
    for (int f = 0; f < 90; ++f) {
        st.h.runFrames(1);
        highest = std::max(highest, c->positionY());
    }
    EXPECT_NEAR(highest, y + 15.0f, 0.01f);
}

TEST(CharacterPoses, QuickThrowsNeitherDriftTheArmsNorLiftTheCat)
{
    Stage st;
    auto c = st.cat(2, false, Character::kModeDisplay);
    c->stopCharacterAction();
    const float y = c->positionY();
    for (int i = 0; i < 4; ++i) {
        c->shootCharacterAction();
        st.h.runFrames(7);
    }
    st.h.runSeconds(1.0);
    EXPECT_FLOAT_EQ(c->positionY(), y);
    EXPECT_EQ(c->leftArm()->numberOfRunningActions(), 1u);
    // Back in the idle swing (-8 .. 7 degrees), not turned round by the throws.
    EXPECT_GE(c->leftArm()->rotation(), -8.01f);
    EXPECT_LE(c->leftArm()->rotation(), 7.01f);
}

TEST(CatsGallery, CyclesEveryPoseWithFiveFiguresAndNeverTouchesThePlayersStore)
{
    fizztest::Harness h;
    engine::Resources& res = h.withResources();
    game::loadGameAtlases(res);
    game::gameContext().resources = &res;
    auto gallery = engine::Node::create<game::CatsGallery>(res);
    ASSERT_NE(gallery, nullptr);
    h.run(gallery);
    ASSERT_NE(gallery->carousel(), nullptr);
    EXPECT_EQ(gallery->carousel()->childrenCount(), 5u);
    int seen = 0;
    h.runSeconds(game::CatsGallery::kPoseSeconds / 2); // sample each pose half-way through
    for (int pose = 0; pose < game::CatsGallery::kPoseCount; ++pose) {
        EXPECT_EQ(gallery->pose(), pose);
        ASSERT_EQ(gallery->posed().size(), 5u);
        if (pose == game::CatsGallery::kLocked) {
            EXPECT_FALSE(gallery->posed()[3]->isUnlocked());
        }
        if (pose == game::CatsGallery::kDefeat) {
            EXPECT_NE(gallery->posed()[0]->leftTears(), nullptr);
        }
        ++seen;
        h.runSeconds(game::CatsGallery::kPoseSeconds);
    }
    EXPECT_EQ(seen, game::CatsGallery::kPoseCount);
    EXPECT_EQ(gallery->pose(), 0); // round again
    game::GameSettings settings(*h.settings());
    EXPECT_FALSE(settings.characterUnlocked(2));
    // Its throwaway store leaves nothing behind in the temporary folder.
    h.run(engine::Node::create<engine::Scene>());
    gallery.reset();
    const std::string mine = "fizzpaw-cats-gallery-" + std::to_string(::getpid()) + ".";
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        EXPECT_NE(e.path().filename().string().rfind(mine, 0), 0u) << e.path();
    game::gameContext().resources = nullptr;
}
