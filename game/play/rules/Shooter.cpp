/*
 * Turns touches into an aiming line, a ball swap or a shot, and keeps the loaded and next balls in
 * step with the shots left. A touch that begins near the next ball raises a swap request that
 * lasts until the touch ends; otherwise the touch goes to the first extension that claims it, or
 * aims and then fires. Firing moves the next ball up and draws a new one from the colours found on
 * the board. Changes for the scene leave as events, and delayed work runs on the timers of the
 * rules object.
 */
#include "game/play/rules/Shooter.h"

#include "game/play/rules/PlayRules.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

engine::Vec2 toVec(BoardPoint p) { return {p.x, p.y}; }

} // namespace

Shooter::Shooter(PlayRules& rules)
    : rules_(&rules)
{
    const PlayConfig& config = rules.config();
    // Without a configured top, the area ends 50 scaled units below the dead line.
    shooterAreaTop_ = config.shooterAreaTop ? *config.shooterAreaTop
                                            : rules.board().geometry().deadLineY - 50.0f * config.fScaleN;
    hintDots_.reserve(Aiming::kGuideDots);
}

// The member-wise copy still points at the other rules object and its extensions. Both are
// replaced here, or the copy would emit events and call hooks on the game it was copied from.
Shooter::Shooter(const Shooter& other, PlayRules& rules)
    : Shooter(other)
{
    rules_ = &rules;
    extensions_.clear();
}

// With several claimants, the extension added first gets the touch.
ShooterExtension* Shooter::touchOwner() const
{
    for (ShooterExtension* e : extensions_)
        if (e->ownsTouches(*this)) return e;
    return nullptr;
}

// ---- touches ---------------------------------------------------------------------

bool Shooter::nearNextBall(engine::Vec2 p) const
{
    const BoardPoint next = rules_->board().geometry().nextBallPoint;
    // The reach is a square around the ball's centre: the x scale serves both axes, and a point
    // exactly on the edge is outside.
    const float reach = 40.0f * rules_->config().fScaleX;
    return std::fabs(p.x - next.x) < reach && std::fabs(p.y - next.y) < reach;
}

void Shooter::touchBegan(engine::Vec2 p)
{
    rules_->emit(PlayEvent::catAction(CatActionKind::Stop));
    if (inShooterArea(p)) {
        if (nearNextBall(p) && loadedShown_ && nextShown_) swapRequest_ = true;
        return;
    }
    if (ShooterExtension* owner = touchOwner()) {
        owner->onTouch(*this, TouchPhase::Began, p);
        return;
    }
    aim(p, aimingGuide_);
}

void Shooter::touchMoved(engine::Vec2 p)
{
    const float angle = Aiming::getDegreeTwoPoints(toVec(rules_->board().geometry().shooterPoint), p);
    // Sent before the owner check, so the cat follows the finger even while an extension takes the
    // touches.
    rules_->emit(PlayEvent::catAction(CatActionKind::Ready, angle));
    if (ShooterExtension* owner = touchOwner()) {
        owner->onTouch(*this, TouchPhase::Moved, p);
        return;
    }
    // Dragging into the shooter area removes the line, and dragging out again rebuilds it, unless
    // a swap was requested.
    if (!swapRequest_ && !inShooterArea(p)) aim(p, aimingGuide_);
    else clearAim();
}

void Shooter::touchEnded(engine::Vec2 p)
{
    // Comes first so that the line and its dot timer end on every path below, swap and extension
    // included.
    clearAim();
    if (swapRequest_) {
        if (nearNextBall(p)) swapBalls();
        swapRequest_ = false;
        return; // a touch that started on the next ball never fires
    }
    if (ShooterExtension* owner = touchOwner()) {
        // Cleared before the hook runs, so an extension that sets the flag again inside onTouch is
        // not overruled.
        turnFinished_ = false;
        owner->onTouch(*this, TouchPhase::Ended, p);
        return;
    }
    // The turn-finished flag is cleared only by a touch that starts something; a tap
    // that fires nothing must not hold the board's descent back until the next shot.
    if (fire(p)) return;
    rules_->emit(PlayEvent::catAction(CatActionKind::Resume));
}

// ---- firing ----------------------------------------------------------------------

bool Shooter::canFire(engine::Vec2 p) const
{
    if (!rules_->playing() || inShooterArea(p) || shotsLeft_ <= 0 || rules_->flight().nodePresent())
        return false;
    for (const ShooterExtension* e : extensions_)
        if (!e->allowsFiring(*this)) return false;
    return true;
}

bool Shooter::fire(engine::Vec2 p)
{
    if (!canFire(p)) return false;
    turnFinished_ = false;
    fireNow(p);
    return true;
}

// Expects canFire to have passed. The order matters: the flight takes the loaded code before the
// next ball overwrites it, the colours are collected before the new next ball is drawn, and the
// shots are counted down before showLoadedAndNext, which decides from that count what to show.
// Going from 2 shots to 1, for example, slides the loaded ball in and removes the next one.
void Shooter::fireNow(engine::Vec2 p)
{
    Flight& flight = rules_->flight();
    flight.setFlyingCode(loaded_);
    collectColours();
    loaded_ = next_;
    next_ = randomColour();
    const float launcherAngle = flight.aimVelocityAt(p);
    rules_->emit(PlayEvent::catAction(CatActionKind::Shoot));
    setShotsLeft(shotsLeft_ - 1);
    flight.start();
    rules_->emit(PlayEvent::shotFired(flight.flyingCode(), static_cast<int>(launcherAngle), flight.position(),
                                      flight.velocity()));
    showLoadedAndNext();
    itemIndexOfLoaded_ = itemIndexFor(loaded_);
    for (ShooterExtension* e : extensions_) e->onShotFired(*this);
}

void Shooter::toolUsed()
{
    for (ShooterExtension* e : extensions_) e->onToolUsed(*this);
}

void Shooter::setShotsLeft(int n)
{
    shotsLeft_ = std::max(n, 0);
    rules_->emit(PlayEvent::shotsLeft(shotsLeft_));
}

void Shooter::scheduleOutOfShots()
{
    // The delay is rounded to ticks: 1.5 s gives 900 ticks, or 90 frames. A delay that rounds to 0
    // reports at once instead of waiting for a later frame.
    const int delay = PlayTimers::ticks(rules_->config().outOfShotsDelay);
    if (delay <= 0) {
        rules_->emit(PlayEvent::outOfShots());
        return;
    }
    // The call-back captures nothing and works on the rules it is handed, so a copied timer list
    // acts on the copy's own game.
    rules_->timers().startOnce(delay, [](PlayRules& r) { r.emit(PlayEvent::outOfShots()); });
}

// ---- the aiming line -------------------------------------------------------------

void Shooter::clearAim()
{
    rules_->timers().stop(PlayRules::kHintTimer);
    // With no dots there is nothing to hide, so no event is sent; the timer has been stopped
    // either way.
    if (hintDots_.empty()) return;
    hintDots_.clear();
    rules_->emit(PlayEvent::hintDotsChanged(0));
}

void Shooter::aimAt(engine::Vec2 p) { aim(p, false); }

void Shooter::aimGuideLineAt(engine::Vec2 p) { aim(p, true); }

void Shooter::aim(engine::Vec2 p, bool guide)
{
    PlayTimers& timers = rules_->timers();
    // The old timer must not crawl the new line. It stays stopped if buildLine draws nothing, and
    // otherwise starts afresh at 0.1 s, which is 6 frames.
    timers.stop(PlayRules::kHintTimer);
    // Remembered for crawlAimDots, which must move the dots along the same kind of line that was
    // built.
    aimByItem_ = guide;
    const bool drawn = Aiming::buildLine(rules_->board(), rules_->config(), p, guide, hintDots_, aimAngle_);
    rules_->emit(PlayEvent::hintDotsChanged(static_cast<int>(hintDots_.size())));
    if (drawn)
        timers.startRepeating(PlayRules::kHintTimer, PlayTimers::ticks(0.1),
                              [](PlayRules& r) { r.shooter().crawlAimDots(); });
}

void Shooter::crawlAimDots()
{
    Aiming::moveDots(rules_->board(), rules_->config(), aimByItem_, aimAngle_, hintDots_);
    rules_->emit(PlayEvent::hintDotsMoved(static_cast<int>(hintDots_.size())));
}

// ---- dealing ---------------------------------------------------------------------

void Shooter::dealFirstBalls()
{
    collectColours();
    loaded_ = randomColour();
    rules_->flight().setFlyingCode(loaded_);
    next_ = randomColour();
    itemIndexOfLoaded_ = itemIndexFor(loaded_);
    showLoadedAndNext();
}

// Colour codes run from 1 to 7, so they index `seen` directly. The order of the list matters,
// since randomColour picks by position: the same random number gives another colour if the order
// changes. Entries past colourCount_ are left over from earlier calls.
void Shooter::collectColours()
{
    colourCount_ = 0;
    bool seen[8] = {};
    const auto& logical = rules_->board().logicalBoard();
    const int end = rules_->board().usedEnd();
    // Once every colour on the board is seen no other can come.
    const int kinds = rules_->board().colourKinds();
    for (int cell = 0; cell < end && colourCount_ < kinds; ++cell) {
        const int code = logical[cell];
        if (BallCode::isColour(code) && !seen[code]) {
            seen[code] = true;
            colours_[colourCount_++] = code;
        }
    }
}

int Shooter::randomColour()
{
    engine::Random48& rng = rules_->random();
    // With no colour on the board any of the 7 may come. Both branches draw exactly one random
    // number, so the sequence moves on equally.
    if (colourCount_ == 0) return 1 + rng.next() % 7;
    return colours_[rng.next() % colourCount_];
}

int Shooter::itemIndexFor(int code)
{
    switch (code) {
    case BallCode::kBombItem: return 3;
    case BallCode::kRainbow: return 5;
    case BallCode::kPiercing: return 7;
    default: return -1;
    }
}

void Shooter::setLoadedCode(int code)
{
    loaded_ = code;
    itemIndexOfLoaded_ = itemIndexFor(loaded_);
}

void Shooter::showLoadedAndNext()
{
    // A code outside the known range is shown, and later fired, as colour 1.
    if (loaded_ < 1 || loaded_ > BallCode::kHighest) loaded_ = 1;
    if (next_ < 1 || next_ > BallCode::kHighest) next_ = 1;
    // The loaded ball needs one shot left and the next ball two. The shown flags choose the event:
    // a hidden ball is created, a visible one slides in, and a removal is reported only once.
    if (shotsLeft_ > 0) {
        const auto how = loadedShown_ ? BallShowKind::SlideIn : BallShowKind::Created;
        loadedShown_ = true;
        rules_->emit(PlayEvent::loadedBall(loaded_, how));
    } else if (loadedShown_) {
        loadedShown_ = false;
        rules_->emit(PlayEvent::loadedBall(loaded_, BallShowKind::Removed));
    }
    if (shotsLeft_ > 1) {
        const auto how = nextShown_ ? BallShowKind::SlideIn : BallShowKind::Created;
        nextShown_ = true;
        rules_->emit(PlayEvent::nextBall(next_, how));
    } else if (nextShown_) {
        nextShown_ = false;
        rules_->emit(PlayEvent::nextBall(next_, BallShowKind::Removed));
    }
}

void Shooter::redealAfterDrop()
{
    collectColours();
    const auto inList = [this](int code) {
        // Searches only the first colourCount_ entries, because older colours may remain behind
        // them.
        return std::find(colours_.begin(), colours_.begin() + colourCount_, code) !=
               colours_.begin() + colourCount_;
    };
    if (inList(loaded_)) return;
    // Codes above 30 are never on the colour list, yet they stay loaded.
    if (loaded_ <= 30) {
        loaded_ = randomColour();
        itemIndexOfLoaded_ = itemIndexFor(loaded_);
    }
    if (!loadedShown_) return;
    rules_->emit(PlayEvent::loadedBall(loaded_, BallShowKind::Replaced));
    if (next_ <= 30) {
        next_ = randomColour();
        if (nextShown_) rules_->emit(PlayEvent::nextBall(next_, BallShowKind::Replaced));
    }
}

void Shooter::swapBalls()
{
    if (!loadedShown_ || !nextShown_) return;
    rules_->playSound(5);
    // The flying code needs no update here, since fireNow takes it from the loaded ball.
    std::swap(loaded_, next_);
    itemIndexOfLoaded_ = itemIndexFor(loaded_);
    rules_->emit(PlayEvent::swapBalls(loaded_, next_));
}

} // namespace game
