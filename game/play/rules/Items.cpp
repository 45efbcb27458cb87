/*
 * Turns presses on the item pad and touches on the board into rule changes, and reports them as
 * events. A press goes to the aiming guide, to a board tool or to a ball for the shooter. A
 * selected tool follows the finger until it is lifted; over a fitting ball this spends one use,
 * stores the target cell and starts a swing, and a timer applies the effect afterwards. The
 * effects go through the matcher for release, score and loose balls. Item balls act later, when
 * the flight's collision scan touches a ball.
 */
#include "game/play/rules/Items.h"

#include "game/play/rules/PlayRules.h"
#include "game/play/rules/SpecialBalls.h"

#include <algorithm>

namespace game {
namespace {

// Each tool swings before it acts: the hammer and the brush for 0.2 s out and 0.2 s back,
// the colour removal -45, +90 and -45 degrees over 0.1, 0.2 and 0.1 s.
constexpr double kSwingSeconds = 0.4;

bool isTool(int item)
{
    return item == Items::kHammer || item == Items::kBrush || item == Items::kColourRemoval;
}

} // namespace

Items::Items(const std::array<int, 7>& counts, int completedLevels, int catItem)
    : completedLevels_(completedLevels)
    , catItem_(catItem)
{
    // Item k sits at index k - 1. The clamp here, repeated in setCount, keeps a count within 0 to
    // 9999 whatever the caller passes in.
    for (int k = 0; k < 7; ++k) counts_[k] = std::clamp(counts[k], 0, ItemShop::kMaxCount);
}

// An item outside 1 to 7 is ignored without an event. The event carries the clamped value, so
// setting 10000 stores and reports 9999.
void Items::setCount(PlayRules& rules, int item, int n)
{
    if (item < 1 || item > 7) return;
    counts_[item - 1] = std::clamp(n, 0, ItemShop::kMaxCount);
    rules.emit(PlayEvent::itemCount(item, counts_[item - 1]));
}

// Takes no rules and so emits nothing. A cat item outside 1 to 7 grants nothing, and a count of
// 9999 stays as it is.
void Items::grantCatItem()
{
    if (catItem_ >= 1 && catItem_ <= 7)
        counts_[catItem_ - 1] = std::min(counts_[catItem_ - 1] + 1, ItemShop::kMaxCount);
}

// Covers two phases in a row: swinging_ holds from useTool until the swing's callback, and the
// callback of the colour removal starts the chain timer in the same call, so no idle moment shows
// between them.
bool Items::busy(PlayRules& rules) const { return swinging_ || rules.timers().running(kColourChainTimer); }

// ---- pressing ----------------------------------------------------------------------

void Items::press(PlayRules& rules, int item)
{
    // An unlocked item with no uses left passes this test on purpose: the branches below need to
    // be reached to offer a purchase.
    if (item < 1 || item > 7 || !enabled(item)) return;
    if (!rules.shooter().loadedShown()) return;
    if (item == kAimingGuide) pressAimingGuide(rules);
    else if (isTool(item)) pressTool(rules, item);
    else pressItemBall(rules, item);
}

// The glow belongs to the cat item alone, so taking up another item leaves it showing.
void Items::hideGlowFor(PlayRules& rules, int item)
{
    ScoreKeeper& scores = rules.matcher().scores();
    if (!scores.powerGlow() || catItem_ != item) return;
    scores.hidePowerGlow();
    rules.emit(PlayEvent::powerGlowHidden());
}

// Only reports the reset of the six other buttons; selected_ is not touched, so the caller has to
// set it itself.
void Items::resetOthers(PlayRules& rules, int item)
{
    for (int k = 1; k <= 7; ++k)
        if (k != item) rules.emit(PlayEvent::itemReset(k));
}

void Items::pressAimingGuide(PlayRules& rules)
{
    hideGlowFor(rules, kAimingGuide);
    // A press while the guide is on returns before any count is spent, so the guide is paid for
    // once.
    if (aimingGuide_) return;
    if (count(kAimingGuide) < 1) {
        rules.emit(PlayEvent::itemBuyOffer(kAimingGuide));
        return;
    }
    rules.emit(PlayEvent::itemUsed(kAimingGuide));
    rules.emit(PlayEvent::aimingGuideOn());
    aimingGuide_ = true;
    rules.shooter().setAimingGuide(true);
    setCount(rules, kAimingGuide, count(kAimingGuide) - 1);
    rules.emit(PlayEvent::itemSpread(kAimingGuide));
}

// Selecting costs nothing; the use is spent in useTool. Once selected_ is set, ownsTouches answers
// true and the drag arrives in onTouch.
void Items::pressTool(PlayRules& rules, int item)
{
    if (item == kColourRemoval) hideGlowFor(rules, item);
    if (count(item) < 1) {
        rules.emit(PlayEvent::itemBuyOffer(item));
        return;
    }
    selected_ = item;
    rules.emit(PlayEvent::itemSpread(item));
    rules.emit(PlayEvent::itemSelected(item));
    resetOthers(rules, item);
}

void Items::pressItemBall(PlayRules& rules, int item)
{
    if (count(item) <= 0) {
        if (count(item) == 0) rules.emit(PlayEvent::itemBuyOffer(item));
        return;
    }
    Shooter& shooter = rules.shooter();
    // Pressing the item that is already loaded must not spend a second use.
    if (shooter.itemIndexOfLoaded() == item) return;
    rules.emit(PlayEvent::itemUsed(item));
    hideGlowFor(rules, item);
    selected_ = kNone;
    // The item ball it replaces was paid for: its use comes back.
    const int previous = shooter.itemIndexOfLoaded();
    // The previous item has to be read before the new code is loaded. Example: with the bomb item
    // ball (3) loaded and two piercing balls left, pressing item 7 gives item 3 one use back,
    // loads code 30 + 7 = 37 and leaves one piercing ball.
    if (previous != kNone) addCount(rules, previous, 1);
    rules.emit(PlayEvent::itemSpread(item));
    const int code = 30 + item;
    if (shooter.loadedCode() != code) {
        shooter.setLoadedCode(code);
        rules.emit(PlayEvent::loadedBall(code, BallShowKind::ItemBall));
    }
    setCount(rules, item, count(item) - 1);
    resetOthers(rules, item);
}

// ---- the board tools ---------------------------------------------------------------

engine::Vec2 Items::cursorFor(engine::Vec2 touch, bool began) const
{
    // The hammer and the brush hang beside the finger so the ball under it stays visible.
    (void)began;
    // Offsets go right and down, scaled by fScaleX. The brush starts 15 away and moves in to 10
    // once dragged: at scale 2 that is (30, -30) on the first touch and (20, -20) after it.
    switch (selected_) {
    case kHammer: return touch + engine::Vec2{25.0f, -25.0f} * cursorScale_;
    case kBrush: return touch + engine::Vec2{began ? 15.0f : 10.0f, began ? -15.0f : -10.0f} * cursorScale_;
    default: return touch;
    }
}

// Moves that stay over the same target build an equal list and send no event. The comparison
// includes the order, which works because highlight builds its lists in a fixed order.
void Items::setHighlights(PlayRules& rules, std::vector<int> cells)
{
    if (cells == highlights_) return;
    highlights_ = std::move(cells);
    rules.emit(PlayEvent::toolHighlights(static_cast<int>(highlights_.size())));
}

// Previews the cells the selected tool would act on. An empty cell leaves the last preview
// standing for all three tools; off the board the hammer clears it, while the brush and the colour
// removal keep theirs.
void Items::highlight(PlayRules& rules, int cell)
{
    const Board& board = rules.board();
    const bool onBoard = cell != Board::kNoCell;
    const int code = onBoard ? board.logical(cell) : 0;
    switch (selected_) {
    case kHammer:
        if (!onBoard) setHighlights(rules, {});
        else if (code > 0) setHighlights(rules, {cell});
        break;
    case kBrush:
        if (onBoard && code >= 1) {
            std::vector<int> row;
            const int r = Board::rowOf(cell);
            for (int c = 0; c < Board::kColumns; ++c)
                if (board.logical(Board::cellAt(r, c)) > 0) row.push_back(Board::cellAt(r, c));
            setHighlights(rules, std::move(row));
        }
        break;
    case kColourRemoval:
        if (onBoard && BallCode::isColour(code)) {
            std::vector<int> same;
            for (int c = Board::kCells - 1; c >= 0; --c)
                if (board.logical(c) == code && rules.onScreenBelowTop(c)) same.push_back(c);
            setHighlights(rules, std::move(same));
        }
        break;
    default: break;
    }
}

void Items::onTouch(Shooter& shooter, TouchPhase phase, engine::Vec2 p)
{
    PlayRules& rules = shooter.rules();
    // cursorFor has no access to the rules, so the scale has to be stored before the first cursor
    // point is computed.
    cursorScale_ = rules.config().fScaleX;
    const bool below = shooter.inShooterArea(p);
    const int item = selected_;
    // Another tool can be selected during the 0.4 s swing. Without this return its drag could
    // overwrite target_ before the pending callback has read it.
    if (swinging_) return; // the last use has not struck yet
    switch (phase) {
    case TouchPhase::Began:
        if (below) return;
        cursor_ = true;
        cursorVisible_ = true;
        cursorPoint_ = cursorFor(p, true);
        rules.emit(PlayEvent::toolCursor(item, ToolCursorAction::Created, cursorPoint_));
        return;
    case TouchPhase::Moved:
        if (!cursor_) return;
        if (below) {
            if (cursorVisible_)
                rules.emit(PlayEvent::toolCursor(item, ToolCursorAction::Hidden, cursorPoint_));
            cursorVisible_ = false;
            if (item != kHammer) setHighlights(rules, {});
            return;
        }
        cursorVisible_ = true;
        cursorPoint_ = cursorFor(p, false);
        rules.emit(PlayEvent::toolCursor(item, ToolCursorAction::Moved, cursorPoint_));
        // The board is asked with the finger's point, not the shifted cursor point, so the ball
        // under the finger is the target.
        highlight(rules, rules.board().getCellAtPoint({p.x, p.y}));
        return;
    case TouchPhase::Ended: break;
    }

    if (!cursor_) return;
    const int cell = below ? Board::kNoCell : rules.board().getCellAtPoint({p.x, p.y});
    const int code = rules.board().logical(cell);
    // Colour removal needs a plain colour because it collects all balls with that code; the hammer
    // and the brush accept any occupied cell.
    const bool fits =
        cell != Board::kNoCell && (item == kColourRemoval ? BallCode::isColour(code) : code >= 1);
    if (below) {
        cursor_ = false;
        rules.emit(PlayEvent::toolCursor(item, ToolCursorAction::Removed, cursorPoint_));
    } else if (!fits) {
        cursor_ = false;
        rules.emit(PlayEvent::toolCursor(item, ToolCursorAction::FlyBack, cursorPoint_));
    }
    // A cancelled drag ends the turn here and spends nothing. A started tool ends it later, once
    // its effect has run.
    if (below || !fits) shooter.setTurnFinished(true); // nothing was started
    else useTool(rules, cell);
    setHighlights(rules, {});
    // Has to come after useTool, which reads selected_. The event below uses the copy taken at the
    // top.
    selected_ = kNone;
    rules.emit(PlayEvent::itemReset(item));
}

void Items::useTool(PlayRules& rules, int cell)
{
    const int item = selected_;
    target_ = cell;
    swinging_ = true;
    rules.shooter().toolUsed(); // the boss counts it as a shot
    rules.emit(PlayEvent::itemUsed(item));
    if (item == kHammer) rules.playSound(20);
    if (item == kColourRemoval) {
        // The colour goes from the logical board at once; the balls burst after the swing.
        const int colour = rules.board().logical(cell);
        colourList_.clear();
        colourStep_ = 0;
        // A chain that still runs walks the same list and step, so it is stopped before the list
        // is refilled.
        rules.timers().stop(kColourChainTimer);
        // Removes the nodes an interrupted chain or burst left behind. It must run before the new
        // colour is cleared below: a node whose logical code is 0 counts as stale, so the new
        // balls would vanish without bursting.
        rules.matcher().sweepStaleNodes();
        // Every visible ball of the colour: the list is sized for the whole board.
        const float top = rules.config().winHeight;
        for (int c = Board::kCells - 1; c >= 0; --c) {
            if (rules.cellCentre(c).y > top) break; // the rest lies above the window
            if (rules.board().logical(c) == colour) colourList_.push(c);
        }
        for (int c : colourList_) rules.board().setLogical(c, 0);
    }
    rules.emit(PlayEvent::toolUsed(item, cell, cursorPoint_));
    if (item == kBrush) rules.emit(PlayEvent::brushStrokes(cell, rules.cellCentre(cell)));
    setCount(rules, item, count(item) - 1);
    // The item is captured by value because onTouch clears selected_ long before this runs. Items
    // is looked up through the rules passed in, so the callback works on the instance that belongs
    // to those rules.
    rules.timers().startOnce(PlayTimers::ticks(kSwingSeconds), [item](PlayRules& r) {
        Items* items = r.extension<Items>();
        if (!items) return;
        items->swinging_ = false;
        items->cursor_ = false;
        r.emit(PlayEvent::toolCursor(item, ToolCursorAction::Removed, items->cursorPoint_));
        if (item == kHammer) items->strikeHammer(r);
        else if (item == kBrush) items->paintBrush(r);
        else items->startColourChain(r);
    });
}

// Bursts one ball of the colour chain. Its logical code is already 0 from useTool, so only the
// node and the display code are left to clear, and both stay when an extension keeps the node.
void Items::removeWithScore(PlayRules& rules, int cell)
{
    Matcher& matcher = rules.matcher();
    const engine::Vec2 centre = rules.cellCentre(cell);
    matcher.releaseBall(cell, centre);
    SpecialBalls::hexConvert(rules, cell);
    matcher.addBallScore(20, centre);
    const bool keep = matcher.keepsNode(cell);
    rules.emit(PlayEvent::ballBurst(cell, rules.board().display(cell), centre, !keep));
    if (keep) return;
    rules.nodes().remove(cell);
    rules.board().setDisplay(cell, 0);
}

void Items::strikeHammer(PlayRules& rules)
{
    const int t = target_;
    target_ = Board::kNoCell;
    Board& board = rules.board();
    const int code = board.display(t);
    // The ball can leave the board during the swing. The turn must still end then, or the shooter
    // would go on waiting for it.
    if (code < 1 || !rules.nodes().has(t)) {
        rules.shooter().setTurnFinished(true);
        return;
    }
    const engine::Vec2 centre = rules.cellCentre(t);
    rules.emit(PlayEvent::hammerStrike(t, centre));
    Matcher& matcher = rules.matcher();
    matcher.addBallScore(20, centre);
    matcher.releaseBall(t, centre);
    SpecialBalls::hexConvert(rules, t);
    rules.emit(PlayEvent::ballBurst(t, code, centre, true));
    rules.nodes().remove(t);
    // The cell is empty before the explosion or the loose-ball check look at the board, so
    // balls that hung from it fall and a bomb here is not listed (nor exploded) twice.
    board.setBoth(t, 0);
    SpecialBalls* specials = rules.extension<SpecialBalls>();
    // The code was read before the cell was emptied, so it still tells what was hit. Without the
    // SpecialBalls extension a bomb or lightning ball takes the last branch, like a plain ball.
    if (code == BallCode::kBomb && specials) {
        specials->explodeBomb(rules, t);
    } else if (code == SpecialBalls::kLightning && specials) {
        specials->startLightning(rules, Board::rowOf(t), false);
    } else {
        if (code == BallCode::kCoin) rules.emit(PlayEvent::coinFlight(t, code, 2, centre));
        matcher.dropLooseBalls();
    }
    rules.shooter().setTurnFinished(true);
}

// Gives the balls of the target's row its codes. Empty cells stay empty, so the row hangs together
// as before and no loose-ball check is needed. Example: a row of 1, 0, 2, 4 painted from the 2
// becomes 2, 0, 2, 2.
void Items::paintBrush(PlayRules& rules)
{
    const int t = target_;
    target_ = Board::kNoCell;
    Board& board = rules.board();
    const int display = board.display(t);
    const int logical = board.logical(t);
    if (display >= 1 && logical >= 1) {
        const int row = Board::rowOf(t);
        for (int column = 0; column < Board::kColumns; ++column) {
            const int cell = Board::cellAt(row, column);
            if (board.display(cell) <= 0) continue;
            rules.playSound(4);
            // A ball already leaving the board (logical 0) is not brought back.
            if (!rules.nodes().has(cell) || board.logical(cell) <= 0) continue;
            board.setDisplay(cell, display);
            board.setLogical(cell, logical);
            rules.emit(PlayEvent::ballRecoloured(cell, display, rules.cellCentre(cell)));
        }
    }
    // Painting can take the last ball of a colour off the board, so the colours are collected
    // after the row is done.
    rules.shooter().collectColours();
    rules.shooter().setTurnFinished(true);
}

void Items::startColourChain(PlayRules& rules)
{
    target_ = Board::kNoCell;
    if (colourList_.count > 0 && rules.nodes().has(colourList_.cells[0]))
        removeWithScore(rules, colourList_.cells[0]);
    if (colourList_.count > 1) {
        rules.playSound(12);
        rules.timers().startRepeating(kColourChainTimer, PlayTimers::ticks(0.04), [](PlayRules& r) {
            if (auto* items = r.extension<Items>()) items->tickColourChain(r);
        });
    } else {
        rules.shooter().setTurnFinished(true);
    }
    // The colour left the logical board when the swing began, so whatever hung from it can fall
    // now, while the chain is still bursting.
    rules.matcher().dropLooseBalls();
}

// Bursts the next ball of the list and advances one step. With five balls, startColourChain bursts
// the first, four ticks burst the others, and the fifth tick stops the timer and ends the turn. A
// ball whose node is gone still gets its beam, which keeps the chain's rhythm.
void Items::tickColourChain(PlayRules& rules)
{
    if (colourStep_ >= colourList_.count - 1) {
        rules.timers().stop(kColourChainTimer);
        rules.shooter().setTurnFinished(true);
        return;
    }
    const int from = colourList_.cells[colourStep_];
    const int to = colourList_.cells[colourStep_ + 1];
    rules.emit(PlayEvent::colourBeam(to, rules.cellCentre(from), rules.cellCentre(to)));
    if (rules.nodes().has(to)) removeWithScore(rules, to);
    ++colourStep_;
}

// ---- the item balls in flight --------------------------------------------------------

TouchResult Items::onBallTouched(Flight& flight, int cell, engine::Vec2)
{
    PlayRules& rules = flight.rules();
    // The flying ball is spent by the explosion, so it is removed first and the check ends.
    if (flight.flyingCode() == BallCode::kBombItem) {
        flight.removeFlyingBall();
        if (auto* specials = rules.extension<SpecialBalls>()) specials->explodeBombItem(rules, cell);
        return TouchResult::EndCheck;
    }
    if (flight.flyingCode() == BallCode::kPiercing) {
        // The piercing ball flies on, so the scan continues and can clear several balls in one
        // frame.
        pierce(rules, cell);
        return TouchResult::ScanOn;
    }
    return TouchResult::Ordinary;
}

// Clears one ball in the piercing ball's path. The turn is not ended here, because the ball is
// still flying.
void Items::pierce(PlayRules& rules, int cell)
{
    Board& board = rules.board();
    Matcher& matcher = rules.matcher();
    const engine::Vec2 centre = rules.cellCentre(cell);
    // Read before the release and the clearing below, since the coin, lightning and bomb cases
    // depend on it.
    const int code = board.display(cell);
    matcher.releaseBall(cell, centre);
    SpecialBalls::hexConvert(rules, cell);
    SpecialBalls* specials = rules.extension<SpecialBalls>();
    if (code == BallCode::kCoin) rules.emit(PlayEvent::coinFlight(cell, code, 2, centre));
    if (code == SpecialBalls::kLightning && specials)
        specials->startLightning(rules, Board::rowOf(cell), true);
    if (code == BallCode::kBomb && specials) specials->explodeBomb(rules, cell);
    rules.emit(PlayEvent::ballBurst(cell, code, centre, true));
    rules.nodes().remove(cell);
    board.setBoth(cell, 0);
    // Needs the emptied cell to see what hung from it. Running it for each pierced ball lets the
    // rest of the scan meet an up-to-date board.
    matcher.dropLooseBalls();
    matcher.addBallScore(20, centre);
}

} // namespace game
