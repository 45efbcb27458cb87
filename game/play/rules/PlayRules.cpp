// Set-up, the frame, touches and the shooter. Flight and snapping are in PlayFlight.cpp,
// matching, dropping and scoring in PlayMatching.cpp.
#include "game/play/rules/PlayRules.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace game {
namespace {

engine::Vec2 toVec(BoardPoint p) { return {p.x, p.y}; }

uint64_t mix(uint64_t h, uint64_t v)
{
    // FNV-1a over the 8 bytes of v.
    for (int i = 0; i < 8; ++i) {
        h ^= (v >> (8 * i)) & 0xFFu;
        h *= 1099511628211ull;
    }
    return h;
}

uint64_t bitsOf(float f) { return std::bit_cast<uint32_t>(f); }

} // namespace

PlayRules::PlayRules(Board& board, engine::Random48& rng, const PlayConfig& config)
    : board_(board)
    , rng_(rng)
    , config_(config)
{
    const BoardGeometry& g = board_.geometry();
    shooterAreaTop_ =
        config_.shooterAreaTop ? *config_.shooterAreaTop : g.deadLineY - 50.0f * config_.fScaleN;
    velocity_ = {0.0f, 30.0f * config_.fScaleN};
    scores_.setPowerNeeded(config_.powerNeeded);
    hintDots_.reserve(Aiming::kGuideDots);
}

// ---- set-up ----------------------------------------------------------------------

int PlayRules::createBoardNodes()
{
    int created = 0;
    for (int cell = 0; cell < Board::kCells; ++cell) {
        if (board_.display(cell) == 0) continue;
        nodes_.create(cell);
        ++created;
    }
    scores_.setTargetScore(scores_.targetScore() + 10 * created);
    return created;
}

void PlayRules::chooseFirstBalls()
{
    getBallTypes();
    loaded_ = randomColour();
    flyingCode_ = loaded_;
    next_ = randomColour();
    itemIndexOfLoaded_ = itemIndexFor(loaded_);
    generateNextBall();
}

void PlayRules::setShotsLeft(int n)
{
    shotsLeft_ = std::max(n, 0);
    emit({PlayEventKind::ShotsLeft, -1, 0, shotsLeft_, {}, {}});
}

void PlayRules::setLoadedCode(int code)
{
    loaded_ = code;
    itemIndexOfLoaded_ = itemIndexFor(loaded_);
}

// ---- the frame -------------------------------------------------------------------

void PlayRules::step()
{
    stepFlight();
    for (PlayExtension* e : extensions_) e->afterFlightStep(*this);
    checkCollisionTimer();
    timers_.advanceFrame();
}

// ---- touches ---------------------------------------------------------------------

bool PlayRules::nearNextBall(engine::Vec2 p) const
{
    const BoardPoint next = board_.geometry().nextBallPoint;
    const float reach = 40.0f * config_.fScaleX;
    return std::fabs(p.x - next.x) < reach && std::fabs(p.y - next.y) < reach;
}

void PlayRules::touchBegan(engine::Vec2 p)
{
    emit({PlayEventKind::CatAction, -1, 0, static_cast<int>(CatActionKind::Stop), {}, {}});
    if (inShooterArea(p)) {
        if (nearNextBall(p) && loadedShown_ && nextShown_) swapRequest_ = true;
        return;
    }
    for (PlayExtension* e : extensions_) {
        if (e->ownsTouches(*this)) {
            e->onTouch(*this, TouchPhase::Began, p);
            return;
        }
    }
    if (aimingGuide_) drawHintLineByItem(p);
    else drawHintLine(p);
}

void PlayRules::touchMoved(engine::Vec2 p)
{
    const float angle = getDegreeTwoPoints(toVec(board_.geometry().shooterPoint), p);
    emit({PlayEventKind::CatAction, -1, 0, static_cast<int>(CatActionKind::Ready), {angle, 0.0f}, {}});
    for (PlayExtension* e : extensions_) {
        if (e->ownsTouches(*this)) {
            e->onTouch(*this, TouchPhase::Moved, p);
            return;
        }
    }
    if (!swapRequest_ && !inShooterArea(p)) {
        if (aimingGuide_) drawHintLineByItem(p);
        else drawHintLine(p);
    } else {
        clearHintLine();
    }
}

void PlayRules::touchEnded(engine::Vec2 p)
{
    clearHintLine();
    if (swapRequest_) {
        if (nearNextBall(p)) swapBalls();
        swapRequest_ = false;
        return; // a touch that started on the next ball never fires
    }
    for (PlayExtension* e : extensions_) {
        if (e->ownsTouches(*this)) {
            turnFinished_ = false;
            e->onTouch(*this, TouchPhase::Ended, p);
            return;
        }
    }
    // The turn-finished flag is cleared only by a touch that starts something; a tap
    // that fires nothing must not hold the board's descent back until the next shot.
    if (fire(p)) return;
    emit({PlayEventKind::CatAction, -1, 0, static_cast<int>(CatActionKind::Resume), {}, {}});
}

bool PlayRules::canFire(engine::Vec2 p) const
{
    if (!playing_ || inShooterArea(p) || shotsLeft_ <= 0 || flyingNode_) return false;
    for (const PlayExtension* e : extensions_)
        if (!e->allowsFiring(*this)) return false;
    return true;
}

bool PlayRules::fire(engine::Vec2 p)
{
    if (!canFire(p)) return false;
    turnFinished_ = false;
    fireNow(p);
    return true;
}

void PlayRules::fireNow(engine::Vec2 p)
{
    flyingCode_ = loaded_;
    getBallTypes();
    loaded_ = next_;
    next_ = randomColour();
    const float launcherAngle = getMovingValue(p);
    emit({PlayEventKind::CatAction, -1, 0, static_cast<int>(CatActionKind::Shoot), {}, {}});
    setShotsLeft(shotsLeft_ - 1);
    generateShootBall();
    emit({PlayEventKind::ShotFired, -1, flyingCode_, static_cast<int>(launcherAngle), flyPos_, velocity_});
    generateNextBall();
    itemIndexOfLoaded_ = itemIndexFor(loaded_);
    for (PlayExtension* e : extensions_) e->onShotFired(*this);
}

void PlayRules::launch(engine::Vec2 from, engine::Vec2 velocity, int code)
{
    flyingCode_ = code;
    generateShootBall();
    flyPos_ = from;
    velocity_ = velocity;
}

void PlayRules::swapBalls()
{
    if (!loadedShown_ || !nextShown_) return;
    playSound(5);
    std::swap(loaded_, next_);
    itemIndexOfLoaded_ = itemIndexFor(loaded_);
    emit({PlayEventKind::SwapBalls, -1, loaded_, next_, {}, {}});
}

// ---- the aiming line -------------------------------------------------------------

void PlayRules::clearHintLine()
{
    timers_.stop(kHintTimer);
    if (hintDots_.empty()) return;
    hintDots_.clear();
    emit({PlayEventKind::HintDotsChanged, -1, 0, 0, {}, {}});
}

void PlayRules::drawHintLine(engine::Vec2 p)
{
    timers_.stop(kHintTimer);
    hintByItem_ = false;
    const bool drawn = Aiming::buildLine(board_, config_, p, false, hintDots_, aimAngle_);
    emit({PlayEventKind::HintDotsChanged, -1, 0, static_cast<int>(hintDots_.size()), {}, {}});
    if (drawn) timers_.startRepeating(kHintTimer, PlayTimers::ticks(0.1), [this] { onHintMoveTimer(); });
}

void PlayRules::drawHintLineByItem(engine::Vec2 p)
{
    timers_.stop(kHintTimer);
    hintByItem_ = true;
    const bool drawn = Aiming::buildLine(board_, config_, p, true, hintDots_, aimAngle_);
    emit({PlayEventKind::HintDotsChanged, -1, 0, static_cast<int>(hintDots_.size()), {}, {}});
    if (drawn)
        timers_.startRepeating(kHintTimer, PlayTimers::ticks(0.1), [this] { onHintMoveTimerByItem(); });
}

void PlayRules::onHintMoveTimer()
{
    Aiming::moveDots(board_, config_, false, aimAngle_, hintDots_);
    emit({PlayEventKind::HintDotsMoved, -1, 0, static_cast<int>(hintDots_.size()), {}, {}});
}

void PlayRules::onHintMoveTimerByItem()
{
    Aiming::moveDots(board_, config_, true, aimAngle_, hintDots_);
    emit({PlayEventKind::HintDotsMoved, -1, 0, static_cast<int>(hintDots_.size()), {}, {}});
}

// ---- loaded and next balls -------------------------------------------------------

void PlayRules::getBallTypes()
{
    colourCount_ = 0;
    bool seen[8] = {};
    const auto& logical = board_.logicalBoard();
    for (int cell = 0; cell < Board::kCells && colourCount_ < 7; ++cell) {
        const int code = logical[cell];
        if (code >= 1 && code <= 7 && !seen[code]) {
            seen[code] = true;
            colours_[colourCount_++] = code;
        }
    }
}

int PlayRules::randomColour()
{
    if (colourCount_ == 0) return 1 + rng_.next() % 7;
    return colours_[rng_.next() % colourCount_];
}

int PlayRules::itemIndexFor(int code) const
{
    switch (code) {
    case kBombItemBall: return 2;
    case kRainbowBall: return 4;
    case kPiercingBall: return 6;
    default: return -1;
    }
}

void PlayRules::generateShootBall()
{
    if (flyingCode_ < 1 || flyingCode_ > 37) flyingCode_ = 1;
    playSound(13);
    flyPos_ = toVec(board_.geometry().shooterPoint);
    flying_ = true;
    flyingNode_ = true;
}

void PlayRules::generateNextBall()
{
    if (loaded_ < 1 || loaded_ > 37) loaded_ = 1;
    if (next_ < 1 || next_ > 37) next_ = 1;
    if (shotsLeft_ > 0) {
        const auto how = loadedShown_ ? BallShowKind::SlideIn : BallShowKind::Created;
        loadedShown_ = true;
        emit({PlayEventKind::LoadedBall, -1, loaded_, static_cast<int>(how), {}, {}});
    } else if (loadedShown_) {
        loadedShown_ = false;
        emit({PlayEventKind::LoadedBall, -1, loaded_, static_cast<int>(BallShowKind::Removed), {}, {}});
    }
    if (shotsLeft_ > 1) {
        const auto how = nextShown_ ? BallShowKind::SlideIn : BallShowKind::Created;
        nextShown_ = true;
        emit({PlayEventKind::NextBall, -1, next_, static_cast<int>(how), {}, {}});
    } else if (nextShown_) {
        nextShown_ = false;
        emit({PlayEventKind::NextBall, -1, next_, static_cast<int>(BallShowKind::Removed), {}, {}});
    }
}

// ---- services --------------------------------------------------------------------

engine::Vec2 PlayRules::cellCentre(int cell) const { return toVec(board_.getBallPosition(cell)); }

bool PlayRules::onScreenBelowTop(int cell) const
{
    return board_.getBallPosition(cell).y < config_.winHeight;
}

void PlayRules::releaseBall(int cell, engine::Vec2 point)
{
    for (PlayExtension* e : extensions_) e->onBallReleased(*this, cell, point);
}

void PlayRules::removeFlyingBall()
{
    flying_ = false;
    if (flyingNode_) {
        flyingNode_ = false;
        emit({PlayEventKind::FlyingBallRemoved, -1, flyingCode_, 0, flyPos_, {}});
    }
}

void PlayRules::scheduleOutOfShots()
{
    const int delay = PlayTimers::ticks(config_.outOfShotsDelay);
    if (delay <= 0) {
        emit({PlayEventKind::OutOfShots, -1, 0, 0, {}, {}});
        return;
    }
    timers_.startOnce(delay, [this] { emit({PlayEventKind::OutOfShots, -1, 0, 0, {}, {}}); });
}

uint64_t PlayRules::stateHash() const
{
    uint64_t h = 1469598103934665603ull;
    for (int cell = 0; cell < Board::kCells; ++cell) {
        const uint64_t packed = (static_cast<uint64_t>(static_cast<uint32_t>(board_.logical(cell))) << 32) |
                                (static_cast<uint64_t>(static_cast<uint32_t>(board_.display(cell))) << 1) |
                                (nodes_.has(cell) ? 1u : 0u);
        h = mix(h, packed);
    }
    h = mix(h, static_cast<uint64_t>(loaded_) | (static_cast<uint64_t>(next_) << 16) |
                   (static_cast<uint64_t>(flyingCode_) << 32) | (static_cast<uint64_t>(shotsLeft_) << 48));
    h = mix(h, static_cast<uint64_t>(static_cast<uint32_t>(scores_.score())) |
                   (static_cast<uint64_t>(static_cast<uint32_t>(scores_.comboCount())) << 32));
    h = mix(h, (flying_ ? 1u : 0u) | (flyingNode_ ? 2u : 0u));
    h = mix(h, bitsOf(flyPos_.x) | (bitsOf(flyPos_.y) << 32));
    h = mix(h, bitsOf(velocity_.x) | (bitsOf(velocity_.y) << 32));
    return h;
}

} // namespace game
