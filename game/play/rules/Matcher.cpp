/*
 * Finds the group around a cell, bursts it ball by ball, drops the balls that no longer hang and
 * keeps the score and power gauge in step. matchFrom clears the group's logical codes at once and
 * leaves the cells in a burst list, which a timer walks through burstNext; the loose balls are
 * searched right after, on the cleared board. The logical code thus says whether a ball still
 * counts, while its node can live on until its burst or fade is over. Extensions are called along
 * the way and can keep a node in place.
 */
#include "game/play/rules/Matcher.h"

#include "game/play/rules/PlayRules.h"

#include <algorithm>

namespace game {

Matcher::Matcher(PlayRules& rules)
    : rules_(&rules)
{
    scores_.setPowerNeeded(rules.config().powerNeeded);
}

Matcher::Matcher(const Matcher& other, PlayRules& rules)
    : Matcher(other)
{
    // The delegated copy still points to the other rules and their extensions. Both are replaced,
    // so the copy starts with no extensions and needs its own added.
    rules_ = &rules;
    extensions_.clear();
}

// ---- matching --------------------------------------------------------------------

// Breadth-first from the cells already in `list` (in order; the list grows while it is
// walked): a neighbour joins when its centre is below the window's top, its logical
// code is `colour` or the rainbow ball, and it is not listed yet.
void Matcher::groupSearch(int colour, CellList& list) const
{
    const Board& board = rules_->board();
    std::array<uint8_t, Board::kCells> listed{};
    for (int cell : list) listed[cell] = 1;
    for (int i = 0; i < list.count; ++i) {
        const int cell = list.cells[i];
        for (int dir = 0; dir < 6; ++dir) {
            const int n = Board::getNextBallWithDirection(cell, dir);
            if (n == Board::kNoCell || listed[n]) continue;
            const int code = board.logical(n);
            // A rainbow ball joins and is searched from in turn, so it links balls that do not
            // touch: red, rainbow, red in a line is a group of three.
            if (code != colour && code != BallCode::kRainbow) continue;
            if (!rules_->onScreenBelowTop(n)) continue;
            listed[n] = 1;
            list.push(n);
        }
    }
}

// Leaves the group in group_ and returns its size. A ball that is neither a colour nor the rainbow
// ball forms a group of one and so never bursts.
int Matcher::findGroup(int cell)
{
    const Board& board = rules_->board();
    group_.clear();
    const int code = board.logical(cell);
    if (code == 0 || !Board::isCell(cell)) return 0;
    group_.push(cell);
    if (BallCode::isColour(code)) {
        groupSearch(code, group_);
    } else if (code == BallCode::kRainbow) {
        // Every one-colour group of two or more that touches the rainbow ball bursts
        // with it, each counted together with the rainbow ball.
        for (int dir = 0; dir < 6; ++dir) {
            const int n = Board::getNextBallWithDirection(cell, dir);
            if (n == Board::kNoCell) continue;
            const int colour = board.logical(n);
            // A neighbour already taken in through an earlier direction belongs to a group that
            // has been searched.
            if (!BallCode::isColour(colour) || group_.contains(n)) continue;
            rainbow_.clear();
            rainbow_.push(cell);
            groupSearch(colour, rainbow_);
            // The rainbow ball counts as one of the three: two touching reds give 3 and join, a
            // single blue gives 2 and does not. The copy starts at 1 because group_ already holds
            // the rainbow ball.
            if (rainbow_.count >= 3)
                for (int i = 1; i < rainbow_.count; ++i) group_.push(rainbow_.cells[i]);
        }
    }
    return group_.count;
}

void Matcher::matchFrom(int cell)
{
    // Runs first so that changes the extensions make to the board count in the search.
    for (MatcherExtension* e : extensions_) e->beforeGroupSearch(*this, cell);

    const int n = findGroup(cell);
    groupCount_ = n;
    if (n < 3) {
        // A group that does not burst leaves a running burst alone: taking over its list
        // would burst the new ball while its code stayed on the logical board.
        scores_.setComboCount(0);
        rules_->shooter().setTurnFinished(true);
    } else {
        stopBurstTimer();
        // Cells of an interrupted burst have logical code 0 but still a node, and are swept here.
        // Doing this after the loop below would sweep the new group as well.
        sweepStaleNodes();
        burst_.clear();
        for (int b : group_) {
            rules_->board().setLogical(b, 0); // the display keeps them until they burst
            burst_.push(b);
        }
        burstStep_ = 0;
        startBurstTimer();
        scores_.setComboCount(scores_.comboCount() + 1);
    }
    // The balls the group cuts loose drop at once; the group bursts ball by ball after.
    dropLooseBalls();
}

// The flag is set even when autoBurstTimer is off, so burstNext then works when it is called
// directly.
void Matcher::startBurstTimer()
{
    burstRunning_ = true;
    if (rules_->config().autoBurstTimer)
        rules_->timers().startRepeating(PlayRules::kBurstTimer, PlayTimers::ticks(0.04),
                                        [](PlayRules& r) { r.matcher().burstNext(); });
}

void Matcher::stopBurstTimer()
{
    burstRunning_ = false;
    rules_->timers().stop(PlayRules::kBurstTimer);
}

// One extension's yes is enough, and those after it are not asked, so an answer must not rely on
// side effects of the call.
bool Matcher::keepsNode(int cell) const
{
    bool keep = false;
    for (const MatcherExtension* e : extensions_) keep = keep || e->keepsNode(*this, cell);
    return keep;
}

void Matcher::scoreChanged()
{
    rules_->emit(PlayEvent::scoreChanged(scores_.targetScore(), scores_.score()));
}

// Handles one ball per call. A group of five takes six calls: five bursts, then one that stops the
// timer, shows praise and combo and ends the turn.
void Matcher::burstNext()
{
    if (!burstRunning_) return;
    if (burstStep_ < burst_.count) {
        Board& board = rules_->board();
        BallNodes& nodes = rules_->nodes();
        const int b = burst_.cells[burstStep_];
        const engine::Vec2 centre = rules_->cellCentre(b);
        // The praise appears after the last burst but at the place of the first ball, so that
        // point is kept.
        if (burstStep_ == 0) praisePos_ = centre;
        // A ball whose node has gone is passed over without points, yet the step still advances
        // and it still counts towards the praise.
        if (nodes.has(b)) {
            rules_->playSound(14);
            showScoreLabel(10, centre);
            releaseBall(b, centre);
            for (MatcherExtension* e : extensions_) e->onBallBursting(*this, b);
            scores_.addBallPoints(10);
            chargePowerGauge();
            scoreChanged();
            // Asked after the release and bursting hooks, so the answer can reflect what they did.
            const bool keep = keepsNode(b);
            rules_->emit(PlayEvent::ballBurst(b, board.display(b), centre, !keep));
            if (!keep) {
                nodes.remove(b);
                board.setDisplay(b, 0);
            }
        }
        ++burstStep_;
        return;
    }
    stopBurstTimer();
    showPraiseAndCombo(burst_.count);
    rules_->shooter().setTurnFinished(true);
}

// Removes nodes whose logical code is 0, without scoring them, between the shooter's height and
// the window's top. This includes nodes still fading from a drop; endDrop then finds another id
// and does nothing.
void Matcher::sweepStaleNodes()
{
    Board& board = rules_->board();
    BallNodes& nodes = rules_->nodes();
    const float shooterY = board.geometry().shooterPoint.y;
    const float top = rules_->config().winHeight;
    // No node from the nodes' used end on.
    for (int cell = nodes.usedEnd() - 1; cell >= 0; --cell) {
        if (board.logical(cell) != 0 || !nodes.has(cell)) continue;
        const engine::Vec2 centre = rules_->cellCentre(cell);
        if (centre.y <= shooterY || centre.y >= top) continue;
        nodes.remove(cell);
        board.setDisplay(cell, 0);
        rules_->emit(PlayEvent::staleNodeRemoved(cell, centre));
        releaseBall(cell, centre);
    }
}

void Matcher::releaseBall(int cell, engine::Vec2 point)
{
    for (MatcherExtension* e : extensions_) e->onBallReleased(*this, cell, point);
}

// Keeps the node for a 0.3 s fade and takes its id along, so a ball placed in the same cell
// meanwhile is not removed by the old timer. With labelAfterFade false the caller shows the score
// label itself.
void Matcher::dropNode(int cell, bool labelAfterFade)
{
    BallNodes& nodes = rules_->nodes();
    const uint32_t id = nodes.id(cell);
    const int fade = PlayTimers::ticks(0.3);
    nodes.setBusyUntil(cell, rules_->now() + fade);
    rules_->emit(PlayEvent::ballDropStarted(cell, rules_->nodePosition(cell)));
    rules_->timers().startOnce(
        fade, [cell, id, labelAfterFade](PlayRules& r) { r.matcher().endDrop(cell, id, labelAfterFade); });
}

void Matcher::endDrop(int cell, uint32_t nodeId, bool labelAfterFade)
{
    BallNodes& nodes = rules_->nodes();
    if (nodes.id(cell) != nodeId) return; // already gone (swept) or replaced
    const engine::Vec2 where = rules_->nodePosition(cell);
    nodes.remove(cell);
    rules_->emit(PlayEvent::ballDropEnded(cell, where));
    if (labelAfterFade) showScoreLabel(30, where);
}

void Matcher::dropLooseBalls()
{
    Board& board = rules_->board();
    BallNodes& nodes = rules_->nodes();
    if (board.getAllTopBallCount() > 0) {
        board.findLooseBalls(loose_);
        looseCodes_.clear();
        // Codes are saved before they are cleared, as the coin test below needs them. All loose
        // cells are emptied before the first hook runs, so no extension sees a half-cleared board.
        for (int cell : loose_) {
            looseCodes_.push(board.logical(cell));
            board.setBoth(cell, 0);
        }
        for (MatcherExtension* e : extensions_) e->onLooseBallCheck(*this);
        for (int i = 0; i < loose_.count; ++i) {
            const int cell = loose_.cells[i];
            const engine::Vec2 centre = rules_->cellCentre(cell);
            releaseBall(cell, centre);
            if (looseCodes_.cells[i] == BallCode::kCoin)
                rules_->emit(PlayEvent::coinFlight(cell, BallCode::kCoin, 2, centre));
            scores_.addBallPoints(30);
            chargePowerGauge();
            scoreChanged();
            if (!nodes.has(cell)) continue;
            // A spread cell keeps its node, as the burst does (the cell, not its code, is compared).
            if (!keepsNode(cell)) dropNode(cell, true);
        }
        // Reached even when nothing fell, so each check with balls left in row 0 also tests for
        // the last shot and redeals.
        Shooter& shooter = rules_->shooter();
        if (shooter.shotsLeft() <= 0) shooter.scheduleOutOfShots();
        shooter.redealAfterDrop();
        return;
    }

    // Row 0 is empty: everything left falls, and the level is won.
    for (int cell = 0; cell < Board::kCells; ++cell) {
        const int code = board.logical(cell);
        // A group waiting to burst has logical code 0 and is skipped, so its balls score only
        // through burstNext and not a second time here.
        if (code <= 0 || !nodes.has(cell)) continue;
        const engine::Vec2 centre = rules_->cellCentre(cell);
        dropNode(cell, false);
        showScoreLabel(30, centre);
        releaseBall(cell, centre);
        if (code == BallCode::kCoin) rules_->emit(PlayEvent::coinFlight(cell, BallCode::kCoin, 2, centre));
        board.setBoth(cell, 0);
        scores_.addBallPoints(30);
        chargePowerGauge();
        scoreChanged();
    }
    rules_->emit(PlayEvent::boardCleared());
}

// ---- scoring ---------------------------------------------------------------------

void Matcher::showPraiseAndCombo(int n)
{
    const int tier = ScoreKeeper::praiseTier(n);
    if (tier > 0) {
        rules_->playSound(ScoreKeeper::praiseSound(tier));
        showPraise(tier, praisePos_);
        scores_.addBonus(ScoreKeeper::praiseBonus(tier));
        scoreChanged();
    }
    // The combo shows from the second burst in a row, one lower than the count: a count of 2 shows
    // 1. It sits 60 scaled units below the praise.
    if (scores_.comboCount() > 1)
        showCombo({praisePos_.x, praisePos_.y - 60.0f * rules_->config().fScaleX}, scores_.comboCount() - 1);
}

// Adds one step per ball, whatever its points. The ring event goes out before the full event, and
// neither is sent when the charge changed nothing.
void Matcher::chargePowerGauge()
{
    if (!rules_->config().powerGauge) return;
    const ScoreKeeper::PowerStep step = scores_.charge(1);
    if (!step.changed) return;
    rules_->emit(PlayEvent::powerRing(step.ringPercent));
    if (step.filled) rules_->emit(PlayEvent::powerFull());
}

void Matcher::addBallScore(int points, engine::Vec2 p)
{
    showScoreLabel(points, p);
    scores_.addBallPoints(points);
    chargePowerGauge();
    scoreChanged();
}

// Takes a label slot for 0.5 s. Points are added separately by the callers, so a skipped label
// costs no score.
void Matcher::showScoreLabel(int points, engine::Vec2 p)
{
    const int64_t now = rules_->now();
    const int slot = scores_.takeLabel(now, now + PlayTimers::ticks(0.5));
    if (slot < 0) return; // all 30 labels are flying: this one is skipped
    rules_->emit(PlayEvent::scoreLabel(slot, points, p));
}

// Holds the text away from the left edge: at scale 1 an x of 40 becomes 165, while 300 stays.
void Matcher::showPraise(int tier, engine::Vec2 p)
{
    rules_->emit(PlayEvent::praise(tier, {std::max(p.x, 165.0f * rules_->config().fScaleX), p.y}));
}

void Matcher::showCombo(engine::Vec2 p, int shownValue)
{
    rules_->emit(PlayEvent::combo(shownValue, {std::max(p.x, 165.0f * rules_->config().fScaleX), p.y}));
}

} // namespace game
