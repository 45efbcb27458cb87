// Matching, dropping and scoring: the group search with the rainbow rule, the burst
// timer, the loose-ball check and its refresh of the loaded and next balls, the score
// labels, praise, combo and the power gauge.
#include "game/play/rules/PlayRules.h"

#include <algorithm>

namespace game {

// Breadth-first from the cells already in `list` (in order; the list grows while it is
// walked): a neighbour joins when its centre is below the window's top, its logical
// code is `colour` or the rainbow ball, and it is not listed yet.
void PlayRules::groupSearch(int /*start*/, int colour, CellList& list) const
{
    std::array<uint8_t, Board::kCells> listed{};
    for (int cell : list) listed[cell] = 1;
    for (int i = 0; i < list.count; ++i) {
        const int cell = list.cells[i];
        for (int dir = 0; dir < 6; ++dir) {
            const int n = Board::getNextBallWithDirection(cell, dir);
            if (n == Board::kNoCell || listed[n]) continue;
            const int code = board_.logical(n);
            if (code != colour && code != kRainbowBall) continue;
            if (!onScreenBelowTop(n)) continue;
            listed[n] = 1;
            list.push(n);
        }
    }
}

int PlayRules::getAllSameColorBalls(int cell)
{
    group_.clear();
    const int code = board_.logical(cell);
    if (code == 0 || !Board::isCell(cell)) return 0;
    group_.push(cell);
    if (code >= 1 && code <= 7) {
        groupSearch(cell, code, group_);
    } else if (code == kRainbowBall) {
        // Every one-colour group of two or more that touches the rainbow ball bursts
        // with it, each counted together with the rainbow ball.
        for (int dir = 0; dir < 6; ++dir) {
            const int n = Board::getNextBallWithDirection(cell, dir);
            if (n == Board::kNoCell) continue;
            const int colour = board_.logical(n);
            if (colour < 1 || colour > 7 || group_.contains(n)) continue;
            rainbow_.clear();
            rainbow_.push(cell);
            groupSearch(cell, colour, rainbow_);
            if (rainbow_.count >= 3)
                for (int i = 1; i < rainbow_.count; ++i) group_.push(rainbow_.cells[i]);
        }
    }
    return group_.count;
}

void PlayRules::removeSameColorBalls(int cell)
{
    for (PlayExtension* e : extensions_) e->beforeGroupSearch(*this, cell);

    const int n = getAllSameColorBalls(cell);
    groupCount_ = n;
    if (n < 3) {
        // A group that does not burst leaves a running burst alone: taking over its list
        // would burst the new ball while its code stayed on the logical board.
        scores_.setComboCount(0);
        turnFinished_ = true;
    } else {
        stopBurstTimer();
        sweepStaleNodes();
        burst_.clear();
        for (int b : group_) {
            board_.setLogical(b, 0); // the display keeps them until they burst
            burst_.push(b);
        }
        burstStep_ = 0;
        startBurstTimer();
        scores_.setComboCount(scores_.comboCount() + 1);
    }
    // The balls the group cuts loose drop at once; the group bursts ball by ball after.
    removeAllSeperateBalls();
}

void PlayRules::startBurstTimer()
{
    burstRunning_ = true;
    if (config_.autoBurstTimer)
        timers_.startRepeating(kBurstTimer, PlayTimers::ticks(0.04), [this] { onOneStepEffectTimer(); });
}

void PlayRules::stopBurstTimer()
{
    burstRunning_ = false;
    timers_.stop(kBurstTimer);
}

void PlayRules::onOneStepEffectTimer()
{
    if (!burstRunning_) return;
    if (burstStep_ < burst_.count) {
        const int b = burst_.cells[burstStep_];
        const engine::Vec2 centre = cellCentre(b);
        if (burstStep_ == 0) praisePos_ = centre;
        if (nodes_.has(b)) {
            playSound(14);
            showGetScoreLabelTTF(10, centre);
            releaseBall(b, centre);
            for (PlayExtension* e : extensions_) e->onBallBursting(*this, b);
            scores_.addBallPoints(10);
            setHittedBallCount();
            emit({PlayEventKind::ScoreChanged, -1, scores_.targetScore(), scores_.score(), {}, {}});
            bool keep = false;
            for (const PlayExtension* e : extensions_) keep = keep || e->keepsNode(*this, b);
            emit({PlayEventKind::BallBurst, b, board_.display(b), keep ? 0 : 1, centre, {}});
            if (!keep) {
                nodes_.remove(b);
                board_.setDisplay(b, 0);
            }
        }
        ++burstStep_;
        return;
    }
    stopBurstTimer();
    showPraiseAndCombo(burst_.count);
    turnFinished_ = true;
}

void PlayRules::showPraiseAndCombo(int n)
{
    const int tier = ScoreKeeper::praiseTier(n);
    if (tier > 0) {
        playSound(ScoreKeeper::praiseSound(tier));
        showGoodMessage(tier, praisePos_);
        scores_.addBonus(ScoreKeeper::praiseBonus(tier));
        emit({PlayEventKind::ScoreChanged, -1, scores_.targetScore(), scores_.score(), {}, {}});
    }
    if (scores_.comboCount() > 1)
        showComboMessage({praisePos_.x, praisePos_.y - 60.0f * config_.fScaleX}, scores_.comboCount() - 1);
}

void PlayRules::sweepStaleNodes()
{
    const float shooterY = board_.geometry().shooterPoint.y;
    for (int cell = Board::kCells - 1; cell >= 0; --cell) {
        if (board_.logical(cell) != 0 || !nodes_.has(cell)) continue;
        const engine::Vec2 centre = cellCentre(cell);
        if (centre.y <= shooterY || centre.y >= config_.winHeight) continue;
        nodes_.remove(cell);
        board_.setDisplay(cell, 0);
        emit({PlayEventKind::StaleNodeRemoved, cell, 0, 0, centre, {}});
        releaseBall(cell, centre);
    }
}

void PlayRules::dropNode(int cell, bool labelAfterFade)
{
    const uint32_t id = nodes_.id(cell);
    const int fade = PlayTimers::ticks(0.3);
    nodes_.setBusyUntil(cell, now() + fade);
    emit({PlayEventKind::BallDropStarted, cell, 0, 0, nodePosition(cell), {}});
    timers_.startOnce(fade, [this, cell, id, labelAfterFade] {
        if (nodes_.id(cell) != id) return; // already gone (swept) or replaced
        const engine::Vec2 where = nodePosition(cell);
        nodes_.remove(cell);
        emit({PlayEventKind::BallDropEnded, cell, 0, 0, where, {}});
        if (labelAfterFade) showGetScoreLabelTTF(30, where);
    });
}

void PlayRules::removeAllSeperateBalls()
{
    if (board_.getAllTopBallCount() > 0) {
        board_.findLooseBalls(dropMarks_, loose_);
        for (int cell : loose_) board_.setBoth(cell, 0);
        for (PlayExtension* e : extensions_) e->onLooseBallCheck(*this);
        for (int cell : loose_) {
            const engine::Vec2 centre = cellCentre(cell);
            releaseBall(cell, centre);
            if (dropMarks_[cell] == kCoinBall)
                emit({PlayEventKind::CoinFlight, cell, kCoinBall, 2, centre, {}});
            scores_.addBallPoints(30);
            setHittedBallCount();
            emit({PlayEventKind::ScoreChanged, -1, scores_.targetScore(), scores_.score(), {}, {}});
            if (!nodes_.has(cell)) continue;
            // A spread cell keeps its node, as the burst does (the cell, not its code, is compared).
            bool keep = false;
            for (const PlayExtension* e : extensions_) keep = keep || e->keepsNode(*this, cell);
            if (!keep) dropNode(cell, true);
        }
        if (shotsLeft_ <= 0) scheduleOutOfShots();
        refreshLoadedAfterDrop();
        return;
    }

    // Row 0 is empty: everything left falls, and the level is won.
    for (int cell = 0; cell < Board::kCells; ++cell) {
        const int code = board_.logical(cell);
        if (code <= 0 || !nodes_.has(cell)) continue;
        const engine::Vec2 centre = cellCentre(cell);
        dropNode(cell, false);
        showGetScoreLabelTTF(30, centre);
        releaseBall(cell, centre);
        if (code == kCoinBall) emit({PlayEventKind::CoinFlight, cell, kCoinBall, 2, centre, {}});
        board_.setBoth(cell, 0);
        scores_.addBallPoints(30);
        setHittedBallCount();
        emit({PlayEventKind::ScoreChanged, -1, scores_.targetScore(), scores_.score(), {}, {}});
    }
    emit({PlayEventKind::BoardCleared, -1, 0, 0, {}, {}});
}

void PlayRules::refreshLoadedAfterDrop()
{
    getBallTypes();
    const auto inList = [this](int code) {
        return std::find(colours_.begin(), colours_.begin() + colourCount_, code) !=
               colours_.begin() + colourCount_;
    };
    if (inList(loaded_)) return;
    if (loaded_ <= 30) {
        loaded_ = randomColour();
        itemIndexOfLoaded_ = itemIndexFor(loaded_);
    }
    if (!loadedShown_) return;
    emit({PlayEventKind::LoadedBall, -1, loaded_, static_cast<int>(BallShowKind::Replaced), {}, {}});
    if (next_ <= 30) {
        next_ = randomColour();
        if (nextShown_)
            emit({PlayEventKind::NextBall, -1, next_, static_cast<int>(BallShowKind::Replaced), {}, {}});
    }
}

void PlayRules::setHittedBallCount()
{
    if (!config_.powerGauge) return;
    const ScoreKeeper::PowerStep step = scores_.charge(1);
    if (!step.changed) return;
    emit({PlayEventKind::PowerRing, -1, 0, step.ringPercent, {}, {}});
    if (step.filled) emit({PlayEventKind::PowerFull, -1, 0, 0, {}, {}});
}

void PlayRules::addBallScore(int points, engine::Vec2 p)
{
    showGetScoreLabelTTF(points, p);
    scores_.addBallPoints(points);
    setHittedBallCount();
    emit({PlayEventKind::ScoreChanged, -1, scores_.targetScore(), scores_.score(), {}, {}});
}

void PlayRules::showGetScoreLabelTTF(int points, engine::Vec2 p)
{
    const int slot = scores_.takeLabel(now(), now() + PlayTimers::ticks(0.5));
    if (slot < 0) return; // all 30 labels are flying: this one is skipped
    emit({PlayEventKind::ScoreLabel, slot, 0, points, p, {}});
}

void PlayRules::showGoodMessage(int tier, engine::Vec2 p)
{
    emit({PlayEventKind::Praise, -1, 0, tier, {std::max(p.x, 165.0f * config_.fScaleX), p.y}, {}});
}

void PlayRules::showComboMessage(engine::Vec2 p, int value)
{
    emit({PlayEventKind::Combo, -1, 0, value, {std::max(p.x, 165.0f * config_.fScaleX), p.y}, {}});
}

} // namespace game
