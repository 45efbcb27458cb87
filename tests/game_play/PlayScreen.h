// A level-play screen for tests: the harness with the baked resources and a recording
// audio backend, the application launched on GameScene for a chosen level, and the
// player's touches. Settings can be written before the scene is built.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Resources.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/store/SettingsStore.h"
#include "game/app/AppDelegate.h"
#include "game/app/AtlasLoader.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/play/GameScene.h"
#include "game/play/PlayStateDump.h"
#include "tests/support/Harness.h"

namespace playtest {

using engine::Vec2;
using game::Board;
using game::GameScene;

class PlayScreen {
public:
    using Prepare = std::function<void(game::GameSettings&)>;

    explicit PlayScreen(int level = 1, const Prepare& prepare = {}, fizztest::HarnessOptions options = {})
        : h(options)
    {
        h.withResources(FIZZ_PLAY_TEST_RESOURCES);
        game::GameSettings settings(*h.settings());
        settings.setCurrentLevel(level);
        if (prepare) prepare(settings);
        app = std::make_unique<game::AppDelegate>([] {
            game::loadGameAtlases(*game::gameContext().resources);
            game::buildSharedAnimations(*game::gameContext().resources);
            return GameScene::scene();
        });
        h.launch(*app);
        sound_effect = true;
        scene = game::runningGameScene(h.director());
    }
    ~PlayScreen()
    {
        app.reset(); // ends the audio and forgets the services before the harness goes
        game::resetGlobals();
    }

    game::PlayRules& rules() { return scene->rules(); }
    const Board& board() const { return scene->board(); }
    engine::Node* ball(int cell) { return scene->boardView().ball(cell); }
    Vec2 shooter() const { return scene->board().geometry().shooterPoint; }
    Vec2 nextPoint() const { return scene->board().geometry().nextBallPoint; }

    // Runs until the ready-go step has started play; false if it never does.
    bool startPlay(int limit = 900)
    {
        for (int i = 0; i < limit && !scene->playing(); ++i) h.runFrames(1);
        return scene->playing();
    }

    // The player's shot: finger down above the shooter, a move, lifted at the same point.
    void fireAt(Vec2 p)
    {
        h.touchDown(p.x, p.y);
        h.runFrames(1);
        h.touchMove(p.x, p.y);
        h.touchUp(p.x, p.y);
    }

    // Runs until no ball flies, no burst runs and the board has stopped moving, then 0.5 s
    // more for fades and labels. Returns the frames it took, or -1 when the shot did not
    // resolve within `limit`.
    int settle(int limit = 900)
    {
        for (int i = 0; i < limit; ++i) {
            if (idle()) {
                h.runFrames(30);
                if (idle()) return i; // a descent starts only after the shot has played out
                i += 30;
                continue;
            }
            h.runFrames(1);
        }
        return -1;
    }
    bool idle()
    {
        const game::BoardDescent& motion = scene->descent();
        return !rules().flyingNodePresent() && !rules().matcher().burstRunning() && !motion.movingDown() &&
               !motion.movingUp();
    }

    // How often sound n played so far.
    int soundCount(int n) const
    {
        const std::string file = game::CommonUtiles::soundFile(n);
        const auto played = h.audio()->effectsPlayed();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const std::string& path) {
            return path.find(file.substr(0, file.size() - 4)) != std::string::npos;
        }));
    }

    // The score labels of the pool that show `text` now.
    std::vector<Vec2> labelsShowing(const std::string& text)
    {
        std::vector<Vec2> out;
        for (int i = 0; i < game::ScoreEffects::kLabelCount; ++i) {
            engine::LabelTTF* l = scene->effects().label(i);
            if (l && l->getString() == text) out.push_back(l->position());
        }
        return out;
    }

    // Where the rules alone put a ball of `code` fired at `target` on the board as it
    // stands: the cell of its first snap, or -1 when it leaves the window.
    int predictCell(int code, Vec2 target) const
    {
        Board copy = scene->board();
        engine::Random48 rng(1);
        game::PlayRules twin(copy, rng, scene->rules().config());
        twin.addExtension(std::make_unique<game::SpecialBalls>());
        twin.createBoardNodes();
        twin.setShotsLeft(5);
        twin.setPlaying(true);
        twin.setLoadedCode(code);
        if (!twin.shooter().fire(target)) return -2;
        for (int frame = 0; frame < 600; ++frame) {
            twin.step();
            for (const game::PlayEvent& e : twin.events())
                if (e.kind == game::PlayEventKind::BallSnapped) return e.cell;
            twin.clearEvents();
            if (!twin.flying()) return -1;
        }
        return -1;
    }

    // An empty board with `codes` at the given cells.
    void layout(const std::vector<std::pair<int, int>>& codes)
    {
        scene->rebuildBoard([&](Board& b) {
            b.clear();
            for (auto [cell, code] : codes) b.setBoth(cell, code);
        });
    }

    fizztest::Harness h;
    std::unique_ptr<game::AppDelegate> app;
    GameScene* scene = nullptr;
};

// Row `row` filled with `code`.
inline std::vector<std::pair<int, int>> fullRow(int row, int code)
{
    std::vector<std::pair<int, int>> out;
    for (int c = 0; c < Board::kColumns; ++c) out.push_back({row * Board::kColumns + c, code});
    return out;
}

} // namespace playtest
