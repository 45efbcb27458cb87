/*
 * Plays a level by turning the scene's state into touches, one batch per step. A step first resets
 * its counters if the scene is new, then lets watchTheEnd() look for a result, then checks that
 * the board is at rest. Only then does it finish a shot held in pending_ or ask the planner for a
 * new one. Shots that need a tap first, for a swap or an item, are spread over several steps: the
 * tap goes out, the shot waits in pending_, and the aim follows once the board is ready again.
 */
#include "game/bot/AutoPlayer.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/play/GameScene.h"
#include "game/play/LevelProgress.h"
#include "game/play/PlayStateDump.h"

namespace game {

AutoPlayer::AutoPlayer(AutoPlayOptions options)
    : options_(options)
    , planner_(
          [&] {
              // The skill sets the planner up; the item switch always comes from the options,
              // whatever the skill's settings hold.
              PlannerSettings s = PlannerSettings::forSkill(options.skill);
              s.useItems = options.useItems;
              return s;
          }(),
          options.seed)
{}

void AutoPlayer::tap(std::vector<Touch>& out, engine::Vec2 p)
{
    out.push_back({Touch::Phase::Down, p});
    out.push_back({Touch::Phase::Up, p});
}

bool AutoPlayer::tapItem(std::vector<Touch>& out, GameScene& scene, int item)
{
    const engine::MenuItemSprite* button = scene.hud().itemButton(item);
    // A button that is absent, hidden or disabled yields no touches and is not counted, so the
    // caller can fall back to another shot.
    if (!button || !button->isVisible() || !button->isEnabled()) return false;
    const engine::Size s = button->contentSize();
    // Half the content size is the centre in the button's own coordinates; touches need window
    // points.
    tap(out, button->convertToWorldSpace({s.width / 2, s.height / 2}));
    ++itemsUsed_;
    return true;
}

engine::Vec2 AutoPlayer::toWindow(const GameScene& scene, engine::Vec2 p) const
{
    return scene.convertToWorldSpace(p);
}

// Writes result_ once the dialog that fits the outcome is open, or once the frame limit is
// reached. Between the end of the game and its dialog it returns without a result, and step()
// sends no touches.
void AutoPlayer::watchTheEnd(GameScene& scene)
{
    if (!scene.gameOver() && frames_ < options_.frameLimit) return;
    // Taken on the first step that gets here and then kept, so changes to the count before the
    // dialog opens do not reach the result.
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
    // A game whose closing dialog is already open when the limit is reached counts as decided, not
    // stuck.
    r.stuck = stuck && !decided;
    r.shotsGiven = shotsGiven_;
    r.shotsFired = shotsFired_;
    r.shotsLeft = *shotsLeftAtEnd_;
    r.score = scene.rules().scores().score();
    r.stars = r.won ? starsForScore(r.score, scene.rules().scores().targetScore()) : 0;
    r.catsRescued = scene.catsRescued();
    r.catTotal = scene.catTotal();
    r.frames = frames_;
    r.itemsUsed = itemsUsed_;
    result_ = r;
}

std::vector<AutoPlayer::Touch> AutoPlayer::step(engine::Director& director)
{
    std::vector<Touch> out;
    GameScene* scene = runningGameScene(director);
    if (!scene) return out;
    // Another scene address means another game, so counters, the held shot and the result start
    // afresh. The planner is not reset and carries on with its own state.
    if (scene != scene_) {
        scene_ = scene;
        result_.reset();
        pending_.reset();
        frames_ = 0;
        readyFor_ = 0;
        shotsFired_ = 0;
        toolsUsed_ = 0;
        shotsGiven_ = 0;
        shotsLeftAtEnd_.reset();
        itemsUsed_ = 0;
    }
    if (result_) return out;
    ++frames_;
    // Zero means not yet taken: the count is read on the first step in which play is running,
    // before a shot has been fired.
    if (shotsGiven_ == 0 && scene->playing()) shotsGiven_ = scene->rules().shotsLeft();
    watchTheEnd(*scene);
    if (result_ || scene->gameOver()) return out;

    PlayRules& rules = scene->rules();
    const BoardGeometry& g = scene->board().geometry();
    const engine::Vec2 shooter = g.shooterPoint;
    // In a window 1000 points high the reach is 1200.
    const float reach = 1.2f * director.winSize().height;
    const BoardDescent& descent = scene->descent();
    // The turn is asked about only after a shot or tool of this game, since before that there is
    // no turn to have finished. The last test tries an aim at 90 degrees to learn whether the
    // shooter accepts one.
    const bool ready = scene->playing() && scene->openDialogName().empty() && !rules.flyingNodePresent() &&
                       !rules.matcher().burstRunning() && !descent.movingDown() && !descent.movingUp() &&
                       (shotsFired_ + toolsUsed_ == 0 || rules.shooter().turnFinished()) &&
                       !scene->items().busy(rules) &&
                       rules.shooter().canFire(ShotPlanner::aimPoint(shooter, 90.0f, reach));

    if (pending_) {
        // The tap on the next ball or on the item button has been made: go on once it shows.
        if (!ready) return out;
        // Copied and cleared before acting, so when the tool or ball turns out not to be in hand,
        // a later step plans again instead of retrying the same shot.
        const PlannedShot shot = *pending_;
        pending_.reset();
        readyFor_ = 0;
        if (shot.usesTool()) {
            // The tool in hand is put down on its ball; the turn is the tool's.
            if (scene->items().selectedTool() == shot.item) {
                tap(out, toWindow(*scene, rules.cellCentre(shot.toolCell)));
                ++toolsUsed_;
            }
            return out;
        }
        // A loaded item ball has code 30 plus its item number, so item 2 must read 32. A plain
        // swap has item 0 and skips the test.
        if (shot.item != 0 && rules.loadedCode() != 30 + shot.item) return out; // not loaded: plan again
        const engine::Vec2 p = toWindow(*scene, ShotPlanner::aimPoint(shooter, shot.degrees, reach));
        out.push_back({Touch::Phase::Down, p});
        out.push_back({Touch::Phase::Move, p});
        out.push_back({Touch::Phase::Up, p});
        ++shotsFired_;
        return out;
    }
    if (!ready) {
        readyFor_ = 0;
        return out;
    }
    // A descent starts the step after the turn has finished: give it that step.
    if (++readyFor_ < std::max(options_.thinkFrames, 2)) return out;
    // Reached after thinkFrames ready steps in a row but never before the second: a setting of 1
    // acts on step 2, a setting of 30 on step 30. A step that is not ready starts the count again.
    readyFor_ = 0;

    // The guide costs nothing but its use: it is on from the first shot, as the demo shows.
    Items& items = scene->items();
    // Needs no held shot: the step ends after the tap, and a later one finds the guide on and goes
    // on to plan. If the button cannot be tapped, planning follows at once.
    if (options_.useItems && !items.aimingGuide() && items.count(Items::kAimingGuide) > 0 &&
        items.enabled(Items::kAimingGuide) && tapItem(out, *scene, Items::kAimingGuide))
        return out;

    // The bar's lower left corner, brought into the scene's coordinates, gives the height handed
    // to the planner as its ceiling for tools.
    if (const engine::Node* bar = scene->hud().topBar())
        planner_.setToolCeiling(scene->convertToNodeSpace(bar->convertToWorldSpace({0.0f, 0.0f})).y);
    PlannedShot shot = planner_.plan(rules);
    if (shot.item != 0) {
        if (tapItem(out, *scene, shot.item)) {
            // Held until the board is ready again; the branch for pending_ above then fires the
            // ball or puts the tool down.
            pending_ = shot;
            return out;
        }
        shot = planner_.lastPlainShot(); // the button is not there to tap
    }
    if (shot.swapFirst) {
        // Only the swap is tapped now. The aim is already fixed in the held shot and is used,
        // without a new plan, once the shooter is ready.
        tap(out, toWindow(*scene, g.nextBallPoint));
        pending_ = shot;
        return out;
    }
    // A plain shot needs no earlier tap, so press, move and lift go out together in this step, at
    // one point.
    const engine::Vec2 p = toWindow(*scene, ShotPlanner::aimPoint(shooter, shot.degrees, reach));
    out.push_back({Touch::Phase::Down, p});
    out.push_back({Touch::Phase::Move, p});
    out.push_back({Touch::Phase::Up, p});
    ++shotsFired_;
    return out;
}

} // namespace game
