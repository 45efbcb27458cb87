#include "game/bot/AutoPlayer.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "game/play/GameScene.h"
#include "game/play/LevelProgress.h"
#include "game/play/PlayStateDump.h"

namespace game {

AutoPlayer::AutoPlayer(AutoPlayOptions options)
    : options_(options)
    , planner_(PlannerSettings::forSkill(options.skill), options.seed)
{}

engine::Vec2 AutoPlayer::toWindow(const GameScene& scene, engine::Vec2 p) const
{
    return scene.convertToWorldSpace(p);
}

void AutoPlayer::watchTheEnd(GameScene& scene)
{
    if (!scene.gameOver() && frames_ < options_.frameLimit) return;
    if (!shotsLeftAtEnd_) shotsLeftAtEnd_ = scene.rules().shotsLeft();
    const std::string dialog = scene.openDialogName();
    const bool stuck = frames_ >= options_.frameLimit;
    const bool decided =
        scene.won() ? dialog == "GameSuccessScene"
                    : dialog == "SaveMeDialog" || dialog == "GameFailScene" || dialog == "FreeCoinOffer";
    if (!decided && !stuck) return;
    AutoPlayResult r;
    r.level = scene.level();
    r.won = scene.gameOver() && scene.won();
    r.stuck = stuck && !decided;
    r.shotsGiven = shotsGiven_;
    r.shotsFired = shotsFired_;
    r.shotsLeft = *shotsLeftAtEnd_;
    r.score = scene.rules().scores().score();
    r.stars = r.won ? starsForScore(r.score, scene.rules().scores().targetScore()) : 0;
    r.catsRescued = scene.catsRescued();
    r.catTotal = scene.catTotal();
    r.frames = frames_;
    result_ = r;
}

std::vector<AutoPlayer::Touch> AutoPlayer::step(engine::Director& director)
{
    std::vector<Touch> out;
    GameScene* scene = runningGameScene(director);
    if (!scene) return out;
    if (scene != scene_) {
        scene_ = scene;
        result_.reset();
        pending_.reset();
        frames_ = 0;
        readyFor_ = 0;
        shotsFired_ = 0;
        shotsGiven_ = 0;
        shotsLeftAtEnd_.reset();
    }
    if (result_) return out;
    ++frames_;
    if (shotsGiven_ == 0 && scene->playing()) shotsGiven_ = scene->rules().shotsLeft();
    watchTheEnd(*scene);
    if (result_ || scene->gameOver()) return out;

    PlayRules& rules = scene->rules();
    const BoardGeometry& g = scene->board().geometry();
    const engine::Vec2 shooter = g.shooterPoint;
    const float reach = 1.2f * director.winSize().height;
    const BoardDescent& descent = scene->descent();
    const bool ready = scene->playing() && scene->openDialogName().empty() && !rules.flyingNodePresent() &&
                       !rules.matcher().burstRunning() && !descent.movingDown() && !descent.movingUp() &&
                       (shotsFired_ == 0 || rules.shooter().turnFinished()) &&
                       rules.shooter().canFire(ShotPlanner::aimPoint(shooter, 90.0f, reach));

    if (pending_) {
        // The tap on the next ball has been made: fire once the swap shows.
        if (!ready) return out;
        const engine::Vec2 p = toWindow(*scene, ShotPlanner::aimPoint(shooter, pending_->degrees, reach));
        out.push_back({Touch::Phase::Down, p});
        out.push_back({Touch::Phase::Move, p});
        out.push_back({Touch::Phase::Up, p});
        pending_.reset();
        ++shotsFired_;
        readyFor_ = 0;
        return out;
    }
    if (!ready) {
        readyFor_ = 0;
        return out;
    }
    // A descent starts the step after the turn has finished: give it that step.
    if (++readyFor_ < std::max(options_.thinkFrames, 2)) return out;
    readyFor_ = 0;

    const PlannedShot shot = planner_.plan(rules);
    if (shot.swapFirst) {
        const engine::Vec2 next = toWindow(*scene, g.nextBallPoint);
        out.push_back({Touch::Phase::Down, next});
        out.push_back({Touch::Phase::Up, next});
        pending_ = shot;
        return out;
    }
    const engine::Vec2 p = toWindow(*scene, ShotPlanner::aimPoint(shooter, shot.degrees, reach));
    out.push_back({Touch::Phase::Down, p});
    out.push_back({Touch::Phase::Move, p});
    out.push_back({Touch::Phase::Up, p});
    ++shotsFired_;
    return out;
}

} // namespace game
