// The quit question on the start menu and the rate prompt over the success dialog, used with
// touches as a player uses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Menu.h"
#include "game/app/AdsManager.h"
#include "game/app/HostBridge.h"
#include "game/menus/ExitScene.h"
#include "game/menus/RateScene.h"
#include "game/menus/StartScene.h"
#include "game/play/GameSuccessScene.h"
#include "tests/game_map/FlowScreen.h"

namespace {

using flowtest::FlowScreen;
using game::ExitScene;
using game::GameSuccessScene;
using game::RateScene;
using game::Screen;
using game::StartScene;

// What reaches the host, in order: "method" or "method(text)".
class RecordingHost final : public game::HostBridge {
public:
    // Installs itself as the bridge AdsManager calls. Each test declares it after its FlowScreen,
    // so calls made during launch are not recorded, and it is uninstalled before the game is torn
    // down.
    RecordingHost() { game::AdsManager::install(*this); }
    ~RecordingHost() override { game::AdsManager::uninstall(); }
    void call(Target, const std::string& method) override { calls.push_back(method); }
    void call(Target, const std::string& method, const std::string& text) override
    {
        // The text goes in brackets, so a search for "OpenURL(" matches only a call that carried a
        // text.
        calls.push_back(method + "(" + text + ")");
    }
    bool called(const std::string& prefix) const
    {
        // rfind with position 0 tests only the start of the string, which makes this a prefix
        // match.
        return std::any_of(calls.begin(), calls.end(),
                           [&](const auto& c) { return c.rfind(prefix, 0) == 0; });
    }
    std::vector<std::string> calls;
};

// Looks through the start menu's children. The result is null both when another layer runs and
// when no dialog is up, so callers check it before use.
ExitScene* exitDialog(FlowScreen& f)
{
    auto* menu = f.layer<StartScene>();
    if (!menu) return nullptr;
    for (const auto& child : menu->children())
        if (auto* d = dynamic_cast<ExitScene*>(child.get())) return d;
    return nullptr;
}

engine::Vec2 at(const nlohmann::json& p) { return {p[0].get<float>(), p[1].get<float>()}; }

TEST(ExitDialog, TheBackKeyOpensItAndEachAnswerClosesIt)
{
    struct Case {
        const char* answer;
        bool quits;
        bool opensLink;
    };
    // Every answer gets a freshly launched game, because "yes" leaves the director asked to quit.
    for (const Case& c :
         {Case{"yes", true, false}, Case{"no", false, false}, Case{"more_games", false, true}}) {
        SCOPED_TRACE(c.answer);
        FlowScreen f(Screen::StartMenu);
        RecordingHost host;
        f.h.back();
        ASSERT_NE(exitDialog(f), nullptr);
        EXPECT_TRUE(isExitSceneOpen);
        EXPECT_TRUE(host.called("showAddMobRectangle"));
        // The menu's enabled state is checked only after a step has run, both here and after the
        // dialog closes.
        f.h.runFrames(1);
        EXPECT_FALSE(f.layer<StartScene>()->playMenu()->isEnabled());
        // A second back key while it is open opens no second one.
        f.h.back();
        // The answers' positions are read while the dialog is up, since its state turns null once
        // it closes.
        const nlohmann::json dialog = f.state()["exit_dialog"];
        ASSERT_TRUE(dialog.is_object());

        // Drops the calls that opening made, so that the front of the list is the first call
        // caused by the answer.
        host.calls.clear();
        f.h.tap(at(dialog[c.answer]));
        EXPECT_EQ(exitDialog(f), nullptr);
        EXPECT_FALSE(isExitSceneOpen);
        EXPECT_EQ(isExitGame, c.quits);
        ASSERT_FALSE(host.calls.empty());
        // Hiding the ad rectangle has to be the very first call, ahead of any link being opened.
        EXPECT_EQ(host.calls.front().rfind("hideAddMobRectangle", 0), 0u);
        EXPECT_EQ(host.called("OpenURL("), c.opensLink);
        f.h.runFrames(1);
        EXPECT_EQ(f.h.director().quitRequested(), c.quits);
        EXPECT_TRUE(f.layer<StartScene>()->playMenu()->isEnabled());
        EXPECT_TRUE(f.state()["exit_dialog"].is_null());
    }
}

TEST(ExitDialog, ATouchBesideTheAnswersDoesNothing)
{
    FlowScreen f(Screen::StartMenu);
    f.h.back();
    ExitScene* dialog = exitDialog(f);
    ASSERT_NE(dialog, nullptr);
    const engine::Vec2 yes = fizztest::Harness::centreOf(*dialog->yes());
    const engine::Vec2 no = fizztest::Harness::centreOf(*dialog->no());
    // Makes sure the midpoint really lies outside the yes button; otherwise the first touch below
    // would be an answer.
    ASSERT_FALSE(dialog->yes()->boundingBox().containsPoint((yes + no) * 0.5f));
    for (engine::Vec2 p : {(yes + no) * 0.5f, engine::Vec2{5, 5}, engine::Vec2{240, 790}}) {
        f.h.tap(p);
        f.h.runFrames(1);
    }
    // The same pointer shows that the dialog was neither closed nor replaced by another.
    EXPECT_EQ(exitDialog(f), dialog);
    EXPECT_TRUE(isExitSceneOpen);
    EXPECT_FALSE(isExitGame);
    EXPECT_FALSE(f.h.director().quitRequested());
}

// A success dialog of `level` over the start menu's scene (which has loaded the art).
GameSuccessScene* openSuccess(FlowScreen& f, int level, bool rated)
{
    // The level, the rated flag and a score above the target are stored before the dialog is
    // created, as it is built from them.
    game::GameSettings s = f.settings();
    s.setCurrentLevel(level);
    s.setIsRated(rated);
    s.setTargetScore(1000);
    s.setLevelScore(1500);
    s.flush();
    auto dialog = GameSuccessScene::create();
    if (!dialog) return nullptr;
    f.h.director().runningScene()->addChild(dialog, 15);
    f.h.runFrames(1);
    // The scene holds the dialog as its child, so the plain pointer stays good after the local
    // owner goes.
    return dialog.get();
}

RateScene* rateOf(GameSuccessScene& success)
{
    return success.getChildByTag<RateScene>(GameSuccessScene::kRateTag);
}

TEST(RateDialog, OfferedOnEveryFourthLevelUntilRated)
{
    struct Case {
        int level;
        bool rated;
        bool offered;
    };
    // 8 and 4 divide by four and are offered; 9 does not. A rated game gets no prompt even on 8,
    // and level 0 gets none although it divides by four.
    for (const Case& c : {Case{8, false, true}, Case{4, false, true}, Case{9, false, false},
                          Case{8, true, false}, Case{0, false, false}}) {
        SCOPED_TRACE(c.level);
        FlowScreen f(Screen::StartMenu);
        GameSuccessScene* success = openSuccess(f, c.level, c.rated);
        ASSERT_NE(success, nullptr);
        EXPECT_EQ(rateOf(*success) != nullptr, c.offered);
    }
}

TEST(RateDialog, HoldsTheSuccessButtonsUntilLaterOrNever)
{
    // Both closing answers end the same way for the success buttons, but only "never" leaves the
    // game marked as rated.
    for (int closing : {RateScene::kLaterTag, RateScene::kNeverTag}) {
        SCOPED_TRACE(closing);
        FlowScreen f(Screen::StartMenu);
        RecordingHost host;
        GameSuccessScene* success = openSuccess(f, 8, false);
        ASSERT_NE(success, nullptr);
        RateScene* rate = rateOf(*success);
        ASSERT_NE(rate, nullptr);
        nlohmann::json state;
        success->writeState(state);
        const nlohmann::json answers = state["rate_dialog"];
        ASSERT_TRUE(answers.is_object());
        // Kept to show later that pressing Next under the prompt changed no scene.
        engine::Scene* menuScene = f.h.director().runningScene();

        // Rating now tells the host and stores the flag but leaves the prompt standing, so a
        // closing answer is still needed.
        f.h.tap(at(answers["rate_now"]));
        EXPECT_TRUE(host.called("onRate"));
        EXPECT_TRUE(f.settings().isRated());
        EXPECT_EQ(rateOf(*success), rate);
        // The success dialog's buttons do nothing while the prompt is up (its own menu
        // takes the touches over them, so they are pressed directly).
        FlowScreen::press(success->button(GameSuccessScene::kNextTag));
        // A second gives a scene change time to show itself, if the press had started one.
        f.h.runSeconds(1);
        EXPECT_EQ(f.h.director().runningScene(), menuScene);

        // Clears the flag that "rate now" set, so that the check after the closing answer sees
        // only what that answer stored.
        f.settings().setIsRated(false);
        f.h.tap(at(answers[closing == RateScene::kLaterTag ? "later" : "never"]));
        EXPECT_EQ(rateOf(*success), nullptr);
        EXPECT_EQ(f.settings().isRated(), closing == RateScene::kNeverTag);
        // With the prompt gone a real touch reaches Next, and the map follows.
        f.h.tap(fizztest::Harness::centreOf(*success->button(GameSuccessScene::kNextTag)));
        EXPECT_TRUE(f.runUntil("SelectLevelScene", 2));
    }
}

} // namespace
