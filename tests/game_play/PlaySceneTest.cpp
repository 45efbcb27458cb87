// Building the level-play screen: the values it reads and clamps, the nodes the other
// rules rely on (tags, parents, z-orders, places), the item pad's unlock rule, the back
// key, the coin observer, and the start slide with the ready-go step.
#include <gtest/gtest.h>

#include <climits>

#include <nlohmann/json.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ParticleRain.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/store/NotificationCenter.h"
#include "game/characters/Character.h"
#include "game/data/LevelTables.h"
#include "tests/game_play/PlayScreen.h"

namespace playtest {
namespace {

int countBalls(GameScene& scene)
{
    int n = 0;
    for (const auto& child : scene.boardView().batch()->children())
        n += child->tag() >= 1000 && child->tag() < 2500;
    return n;
}

TEST(PlayScreenBuild, LevelOneHasItsShotsBallsTargetAndShooter)
{
    PlayScreen s(1);
    GameScene& scene = *s.scene;
    ASSERT_NE(s.scene, nullptr);
    EXPECT_EQ(scene.level(), 1);
    EXPECT_FALSE(scene.playing());
    EXPECT_FALSE(scene.isTouchEnabled());

    // One sprite per ball of the layout, 10 points of target each, saved before play.
    int layoutBalls = 0;
    for (int cell = 0; cell < Board::kLayoutCells; ++cell) layoutBalls += s.board().display(cell) != 0;
    EXPECT_EQ(countBalls(scene), layoutBalls);
    EXPECT_EQ(s.rules().scores().targetScore(), 10 * layoutBalls);
    game::GameSettings settings(*s.h.settings());
    EXPECT_EQ(settings.targetScore(), 10 * layoutBalls);
    EXPECT_EQ(settings.store().getIntegerForKey("mapcenter_level", -1), 1);

    // Ball 7 of the layout sits at its cell's centre with tag 1000 + cell.
    for (int cell = 0; cell < Board::kLayoutCells; ++cell) {
        if (s.board().display(cell) == 0) continue;
        engine::Node* node = s.ball(cell);
        ASSERT_NE(node, nullptr) << cell;
        EXPECT_EQ(node->tag(), 1000 + cell);
        EXPECT_FLOAT_EQ(node->positionX(), s.board().getBallPosition(cell).x);
        EXPECT_FLOAT_EQ(node->positionY(), s.board().getBallPosition(cell).y);
    }

    // Shots, loaded and next balls.
    EXPECT_EQ(s.rules().shotsLeft(), gLevelMaxBallCount[0]);
    EXPECT_EQ(scene.hud().shotsLabel()->getString(), std::to_string(gLevelMaxBallCount[0]));
    engine::Node* loaded = scene.getChildByTag(GameScene::kLoadedTag);
    engine::Node* next = scene.getChildByTag(GameScene::kNextTag);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(loaded->zOrder(), 3);
    EXPECT_EQ(loaded->position(), s.shooter());
    EXPECT_EQ(next->position(), s.nextPoint());
    EXPECT_EQ(scene.boardView().batch()->zOrder(), 1);
    EXPECT_EQ(scene.getChildByTag(GameScene::kFlyingTag), nullptr);

    // Top bar: coins 200 by default, no cat rescued yet, the cat total of the level.
    EXPECT_EQ(scene.hud().coinLabel()->getString(), "200");
    EXPECT_EQ(scene.hud().rescuedLabel()->getString(), "0");
    EXPECT_EQ(scene.hud().catTotalLabel()->getString(), std::to_string(s.board().catTotal()));
    EXPECT_FALSE(scene.hud().pauseButton()->isEnabled());
    EXPECT_EQ(scene.hud().scoreBar()->percentage(), 0.0f);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(scene.hud().star(i)->isVisible());

    // The ceiling panel hangs half a ball above row 0, which starts at the window's top.
    EXPECT_FLOAT_EQ(s.board().boardTop(), 800.0f);
    EXPECT_FLOAT_EQ(scene.ceilingPanel()->positionY(), 800.0f + 22.5f);
}

TEST(PlayScreenBuild, StoredValuesAreClamped)
{
    PlayScreen s(1, [](game::GameSettings& g) {
        g.store().setIntegerForKey("current_level", 131);
        g.setCoin(1234567);
    });
    EXPECT_EQ(s.scene->level(), 130);
    EXPECT_EQ(s.scene->coins(), 999999);
    EXPECT_EQ(s.scene->hud().coinLabel()->getString(), "999999");

    // A cat index far out of range is the last cat, not an overflow.
    for (int stored : {INT_MAX, INT_MIN}) {
        PlayScreen odd(1, [&](game::GameSettings& g) { g.store().setIntegerForKey("character_id", stored); });
        EXPECT_EQ(odd.scene->catNumber(), stored > 0 ? 5 : 1) << stored;
    }
}

TEST(PlayScreenBuild, ItemButtonsFollowTheUnlockRuleAndTheirCounts)
{
    PlayScreen s(3, [](game::GameSettings& g) {
        g.setCompleteLevel(2);
        g.setItemCount(5, 3);
    });
    game::PlayHud& hud = s.scene->hud();
    struct Case {
        int item;
        bool enabled;
        bool lockShown;
        const char* count;
    };
    const Case cases[] = {{1, true, false, "0"},     {2, true, false, "0"}, {3, false, true, nullptr},
                          {4, false, true, nullptr}, {5, true, false, "3"}, {6, false, true, nullptr},
                          {7, false, true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(hud.itemEnabled(c.item), c.enabled);
        EXPECT_EQ(hud.itemLock(c.item)->isVisible(), c.lockShown);
        EXPECT_EQ(hud.itemCountLabel(c.item)->isVisible(), c.count != nullptr);
        if (c.count) {
            EXPECT_EQ(hud.itemCountLabel(c.item)->getString(), c.count);
        }
        EXPECT_EQ(hud.itemButton(c.item)->tag(), c.item);
    }
    // Item buttons sit in a row, 68 points apart, 34 points up.
    EXPECT_FLOAT_EQ(hud.itemButton(1)->positionX(), 36.0f);
    EXPECT_FLOAT_EQ(hud.itemButton(7)->positionX(), 36.0f + 6 * 68.0f);
    EXPECT_FLOAT_EQ(hud.itemButton(3)->positionY(), 34.0f);

    // Controls off while a dialog covers the screen, back on by the same rule.
    s.scene->setMenuEnabled(false);
    for (int k = 1; k <= 7; ++k) EXPECT_FALSE(hud.itemEnabled(k));
    s.scene->setMenuEnabled(true);
    EXPECT_TRUE(hud.itemEnabled(5));
    EXPECT_FALSE(hud.itemEnabled(4));
    EXPECT_TRUE(s.scene->isTouchEnabled());
    EXPECT_TRUE(hud.pauseButton()->isEnabled());
}

TEST(PlayScreenBuild, PowerNeededFollowsTheCatsLevel)
{
    // Cat 1 plays at level 3 whatever the store holds; the others at their stored level.
    struct Case {
        int cat, storedLevel, needed;
    };
    for (const Case c : {Case{1, 0, 100}, Case{1, 1, 100}, Case{2, 0, 180}, Case{2, 1, 180}, Case{4, 2, 150},
                         Case{5, 3, 100}}) {
        PlayScreen s(1, [&](game::GameSettings& g) {
            g.setCharacterId(c.cat - 1);
            g.setCharacterLevel(c.cat, c.storedLevel);
        });
        EXPECT_EQ(s.scene->catNumber(), c.cat);
        EXPECT_EQ(s.rules().scores().powerNeeded(), c.needed)
            << "cat " << c.cat << " stored level " << c.storedLevel;
    }
    PlayScreen s(1, [](game::GameSettings& g) {
        g.setCharacterId(2);
        g.setCharacterLevel(3, 3);
    });
    EXPECT_EQ(s.scene->catNumber(), 3);
    EXPECT_EQ(s.rules().scores().powerNeeded(), 100);
    // Cat 3 stands on the launcher.
    game::Character* cat = nullptr;
    for (const auto& child : s.scene->children())
        if (auto* c = dynamic_cast<game::Character*>(child.get())) cat = c;
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->number(), 3);
    EXPECT_EQ(cat->zOrder(), 2);
    EXPECT_EQ(cat->position(), Vec2(240.0f, 112.0f));
    EXPECT_FLOAT_EQ(cat->scale(), 0.6f);
    // Cat 3's item is item 5: its pad is the selected one and carries the power ring.
    EXPECT_EQ(s.scene->hud().powerRing()->position(), s.scene->hud().itemButton(5)->position());
}

TEST(PlayScreenBuild, CoinNotificationRefreshesTheCounter)
{
    PlayScreen s(1);
    game::GameSettings(*s.h.settings()).setCoin(777);
    s.h.notifications()->postNotification("NOTIFIACTION_OBSERVE_COINS");
    EXPECT_EQ(s.scene->hud().coinLabel()->getString(), "777");
}

TEST(PlayScreenStart, SlideThenReadyGoStartsPlay)
{
    PlayScreen s(8); // a tall layout: the board slides up before play
    // Boss level: the inert anchor in cell 5, raised 50 points and all but invisible.
    ASSERT_TRUE(s.scene->bossLevel());
    EXPECT_EQ(s.board().logical(5), 21);
    ASSERT_NE(s.ball(5), nullptr);
    EXPECT_EQ(s.ball(5)->opacity(), 1);
    EXPECT_FLOAT_EQ(s.ball(5)->positionY(), 850.0f);
    const float rise = s.board().getAllBallHeight() * s.board().geometry().rowHeight - 400.0f;
    ASSERT_GT(rise, 0.0f);
    s.h.runSeconds(0.9);
    EXPECT_FALSE(s.scene->playing());
    ASSERT_TRUE(s.startPlay());
    EXPECT_TRUE(s.scene->isTouchEnabled());
    EXPECT_TRUE(s.scene->hud().pauseButton()->isEnabled());
    EXPECT_EQ(s.soundCount(11), 1);
    // The board top followed the panel up by the slide.
    s.h.runFrames(1);
    EXPECT_NEAR(s.board().boardTop(), 800.0f + rise, 0.01f);
    const int lowest = s.board().getAllBallHeight() - 1;
    EXPECT_NEAR(s.board().getBallPosition(lowest, 0).y, 400.0f + s.board().geometry().rowHeight, 0.01f);
    // Every ball moved with it (the boss anchor aside, which hides above the top).
    for (int cell = 10; cell < Board::kLayoutCells; ++cell) {
        if (s.board().display(cell) == 0) continue;
        ASSERT_NE(s.ball(cell), nullptr);
        EXPECT_NEAR(s.ball(cell)->positionY(), s.board().getBallPosition(cell).y, 0.01f) << cell;
    }
}

TEST(PlayScreenStart, ShortBoardStartsWithoutSliding)
{
    PlayScreen s(1);
    ASSERT_LE(s.board().getAllBallHeight() * s.board().geometry().rowHeight, 400.0f);
    s.h.runSeconds(1.0);
    EXPECT_FALSE(s.scene->playing());
    s.h.runSeconds(0.15);
    EXPECT_TRUE(s.scene->playing());
    EXPECT_FLOAT_EQ(s.board().boardTop(), 800.0f);
}

TEST(PlayScreenStart, TheDeadLineShowsOnlyWhileTheBoardHangsLow)
{
    PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    s.h.runFrames(1);
    EXPECT_FALSE(s.scene->deadLine()->isVisible());
    // A ball in row 14 (y about 254) is below the warning line (0.14 H + 130 + 2 d = 332).
    s.layout({{0, 2}, {140, 2}});
    s.h.runFrames(1);
    EXPECT_TRUE(s.scene->deadLine()->isVisible());
}

// The snow seen on the window: how far down it has fallen and how large its flakes are,
// as fractions of the window, after the same time.
struct Snowfall {
    float lowest = 1;   // the lowest flake's centre over the window's height
    float meanSize = 0; // flake width over the window's width
    std::size_t flakes = 0;
};

Snowfall snowAfter(engine::Size window, double seconds)
{
    fizztest::HarnessOptions options;
    options.window = window;
    PlayScreen s(1, {}, options);
    engine::ParticleRain* snow = nullptr;
    for (const auto& child : s.scene->children())
        if (auto* rain = dynamic_cast<engine::ParticleRain*>(child.get())) snow = rain;
    EXPECT_NE(snow, nullptr);
    s.h.runSeconds(seconds);
    engine::DrawList list;
    s.h.director().drawScene(list);
    Snowfall f;
    for (const engine::DrawCommand& q : list.commands()) {
        if (q.source != snow) continue;
        const engine::DrawBounds b = q.bounds();
        f.lowest = std::min(f.lowest, (b.minY + b.maxY) / 2 / window.height);
        f.meanSize += (b.maxX - b.minX) / window.width;
        ++f.flakes;
    }
    if (f.flakes) f.meanSize /= float(f.flakes);
    return f;
}

// Every window size shows the same snowfall: as many flakes, as large beside the screen,
// as far down it (at 960 x 1600 the flakes once stayed small in the top third).
TEST(PlayScreenBuild, SnowLooksTheSameAtEveryWindowSize)
{
    const Snowfall design = snowAfter({480, 800}, 3.5);
    ASSERT_GT(design.flakes, 50u);
    EXPECT_LT(design.lowest, 0.5f);
    for (engine::Size window : {engine::Size(720, 1200), engine::Size(960, 1600)}) {
        const Snowfall f = snowAfter(window, 3.5);
        EXPECT_EQ(f.flakes, design.flakes) << window.width;
        EXPECT_NEAR(f.lowest, design.lowest, 0.02f) << window.width;
        EXPECT_NEAR(f.meanSize, design.meanSize, 0.1f * design.meanSize) << window.width;
    }
}

TEST(PlayScreenBackKey, BeforePlayItLeavesForTheMap)
{
    int built = 0;
    GameScene::setLevelMapMaker([&built] {
        ++built;
        return engine::Node::create<engine::Scene>();
    });
    PlayScreen s(1);
    s.h.back();
    s.h.runFrames(1);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(s.h.director().hasPendingScene() || s.h.director().outgoingScene() != nullptr);
    GameScene::setLevelMapMaker({});
}

TEST(PlayScreenDump, StateJsonCarriesBothBoards)
{
    PlayScreen s(2);
    ASSERT_TRUE(s.startPlay());
    const auto state = nlohmann::json::parse(game::playStateJson(s.h.director()));
    EXPECT_EQ(state["scene"], "GameScene");
    EXPECT_EQ(state["level"], 2);
    EXPECT_EQ(state["playing"], true);
    EXPECT_EQ(state["shots_left"], gLevelMaxBallCount[1]);
    ASSERT_EQ(state["board"].size(), 1500u);
    ASSERT_EQ(state["display"].size(), 1500u);
    for (int cell = 0; cell < Board::kCells; ++cell) EXPECT_EQ(state["board"][cell], s.board().logical(cell));
    EXPECT_EQ(state["loaded_code"], s.rules().loadedCode());
}

} // namespace
} // namespace playtest
