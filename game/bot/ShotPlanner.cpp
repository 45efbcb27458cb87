#include "game/bot/ShotPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "game/play/rules/Items.h"

namespace game {

namespace {

constexpr double kPi = 3.141592653589793;
// A probe's shot has played out well before this (a long chain bursts in about 4 s).
constexpr int kProbeFrames = 600;

int ballsOnBoard(const Board& b)
{
    int n = 0;
    const auto& logical = b.logicalBoard();
    for (int cell = 0; cell < b.usedEnd(); ++cell) n += logical[cell] > 0 ? 1 : 0;
    return n;
}

// The shot plays out: the ball flies, snaps, its group bursts and the loose balls drop
// (from step `frame` of the probe's budget on).
void playOut(PlayRules& probe, int frame = 0)
{
    for (; frame < kProbeFrames && (probe.flight().nodePresent() || probe.matcher().burstRunning()); ++frame)
        probe.step();
}

// What may happen on the way before the ball snaps without changing what its snap does:
// the shot itself, the shooter's reload and the wall bounces. Anything else (a special
// ball touched, the boss hit, the ball lost) makes the shot one of its own.
bool harmlessInFlight(PlayEventKind kind)
{
    using K = PlayEventKind;
    switch (kind) {
    case K::Sound:
    case K::CatAction:
    case K::HintDotsChanged:
    case K::HintDotsMoved:
    case K::LoadedBall:
    case K::NextBall:
    case K::ShotsLeft:
    case K::ShotFired:
    case K::WallBounce: return true;
    default: return false;
    }
}

// The cells of the cats still on the board.
std::vector<int> catCells(const Board& b)
{
    std::vector<int> out;
    for (const auto& slot : b.catSlots())
        if (slot[0] >= 0 && slot[1] >= 0) out.push_back(Board::cellAt(slot[0], slot[1]));
    return out;
}

// Open cells around the cats: the way in for the balls that free them.
int catExposure(const Board& b, const std::vector<int>& cats)
{
    int open = 0;
    for (int cat : cats) {
        if (b.logical(cat) <= 0) continue;
        for (int dir = 0; dir < 6; ++dir) {
            const int n = Board::getNextBallWithDirection(cat, dir);
            if (n != Board::kNoCell && b.logical(n) <= 0) ++open;
        }
    }
    return open;
}

// The balls of `cell`'s colour joined to it.
int groupSize(const Board& b, int cell)
{
    const int code = b.logical(cell);
    if (!BallCode::isColour(code)) return 0;
    CellList group;
    return b.floodFill(
        cell, [&](int c) { return b.logical(c) == code; }, group);
}

} // namespace

// The share of the board's colours that a ball dealt next could burst: for each colour, the
// open cells the shooter can reach (open all the way down, on the screen) where a ball of it
// would join two or more of its own; two such cells count fully, one half. The shooter
// deals every colour on the board alike, so on a board where nothing bursts this is the
// chance that the ball after next does.
double ShotPlanner::readiness(const PlayRules& rules)
{
    const Board& b = rules.board();
    const int rows = b.getAllBallHeight();
    if (rows <= 0) return 1.0;
    const int end = std::min(rows + 1, Board::kRows) * Board::kColumns;
    int top = 0; // the first row on the screen
    while (top < rows && !rules.onScreenBelowTop(Board::cellAt(top, 0))) ++top;
    // One-colour groups of the balls on the screen, numbered, with their sizes.
    std::array<int16_t, Board::kCells> group;
    std::fill(group.begin(), group.begin() + end, static_cast<int16_t>(-1));
    std::array<int16_t, Board::kCells> sizes; // by group number
    int groups = 0;
    CellList members;
    bool present[BallCode::kLastColour + 1] = {};
    int colours = 0;
    for (int cell = top * Board::kColumns; cell < end; ++cell) {
        const int code = b.logical(cell);
        if (!BallCode::isColour(code) || group[cell] >= 0) continue;
        if (!present[code]) ++colours;
        present[code] = true;
        const int id = groups++;
        const int first = top * Board::kColumns;
        const int size = b.floodFill(
            cell, [&](int c) { return c >= first && c < end && b.logical(c) == code; }, members);
        for (int k = 0; k < size; ++k) group[members.cells[k]] = static_cast<int16_t>(id);
        sizes[id] = static_cast<int16_t>(size);
    }
    // Colours only above the screen are dealt too.
    for (int cell = 0; cell < top * Board::kColumns; ++cell) {
        const int code = b.logical(cell);
        if (BallCode::isColour(code) && !present[code]) {
            present[code] = true;
            ++colours;
        }
    }
    if (colours == 0) return 1.0;
    // The open cells joined to the row under the board, and the groups beside them.
    std::array<uint8_t, Board::kCells> open{};
    std::array<int16_t, Board::kCells> todo;
    int n = 0;
    for (int cell = end - Board::kColumns; cell < end; ++cell)
        if (b.logical(cell) <= 0) {
            open[cell] = 1;
            todo[n++] = static_cast<int16_t>(cell);
        }
    int spots[BallCode::kLastColour + 1] = {};
    while (n > 0) {
        const int c = todo[--n];
        int joined[6], codes[6], k = 0;
        int total[BallCode::kLastColour + 1] = {};
        for (int dir = 0; dir < 6; ++dir) {
            const int next = Board::getNextBallWithDirection(c, dir);
            if (next == Board::kNoCell || next >= end || Board::rowOf(next) < top) continue;
            const int code = b.logical(next);
            if (code <= 0) {
                if (!open[next]) {
                    open[next] = 1;
                    todo[n++] = static_cast<int16_t>(next);
                }
                continue;
            }
            const int id = group[next];
            if (id < 0) continue;
            bool seen = false;
            for (int j = 0; j < k; ++j) seen = seen || joined[j] == id;
            if (seen) continue;
            joined[k] = id;
            codes[k++] = code;
            total[code] += sizes[id];
        }
        for (int j = 0; j < k; ++j)
            if (total[codes[j]] >= 2) {
                ++spots[codes[j]];
                total[codes[j]] = 0;
            }
    }
    double ready = 0.0;
    for (int code = BallCode::kFirstColour; code <= BallCode::kLastColour; ++code)
        if (present[code]) ready += std::min(spots[code], 2) / 2.0;
    return ready / colours;
}

namespace {

// A probe copy of the rules with a board and a generator of its own.
struct Probe {
    explicit Probe(const PlayRules& from)
        : board(from.board())
        , rng(from.random())
        , rules(from, board, rng)
    {}
    Board board;
    engine::Random48 rng;
    PlayRules rules;
};

} // namespace

bool parseBotSkill(const std::string& name, BotSkill& out)
{
    if (name == "perfect") out = BotSkill::Perfect;
    else if (name == "human") out = BotSkill::Human;
    else return false;
    return true;
}

const char* botSkillName(BotSkill skill) { return skill == BotSkill::Perfect ? "perfect" : "human"; }

PlannerSettings PlannerSettings::forSkill(BotSkill skill)
{
    PlannerSettings s;
    if (skill == BotSkill::Human) {
        // A casual player: a coarser eye, no thought for the shot after, a shaky finger.
        s.fanStep = 2.0f;
        s.lookAheadShots = 0;
        s.aimNoise = 2.5f;
    } else {
        s.fillSpan = 2.0f;
    }
    return s;
}

engine::Vec2 ShotPlanner::aimPoint(engine::Vec2 from, float degrees, float reach)
{
    const double r = degrees * kPi / 180.0;
    return {from.x + static_cast<float>(reach * std::cos(r)),
            from.y + static_cast<float>(reach * std::sin(r))};
}

float ShotPlanner::noisy(float degrees)
{
    return std::clamp(degrees + settings_.aimNoise * gaussian(), settings_.lowest, 180.0f - settings_.lowest);
}

float ShotPlanner::gaussian()
{
    // Box-Muller on the bot's own generator: the game's generator is never drawn from.
    const double u1 = std::max(noise_.nextDouble(), 1e-12);
    const double u2 = noise_.nextDouble();
    return static_cast<float>(std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2));
}

struct ShotPlanner::Before {
    explicit Before(const Board& board)
        : balls(ballsOnBoard(board))
        , end(board.usedEnd())
        , was(board.logicalBoard())
        , cats(catCells(board))
        , exposed(catExposure(board, cats))
    {}
    int balls;
    int end; // no ball from this cell on
    std::array<int32_t, Board::kCells> was;
    std::vector<int> cats;
    int exposed;
};

ShotPlanner::Outcome ShotPlanner::fly(PlayRules& probe, float degrees, const Before& before, SnapMemo* memo,
                                      SnapKey* keyOut)
{
    ++probes_;
    Outcome out;
    probe.clearEvents();
    const int code = probe.loadedCode();
    if (!probe.shooter().fire(aimPoint(probe.board().geometry().shooterPoint, degrees, 1000.0f))) return out;
    int frame = 0;
    if (memo) {
        // The flight alone, up to the step the ball snaps in. From there on the shot does
        // what any other of the fan did that laid the same ball in the same cell on the same
        // step after an uneventful flight, touching the same balls as it snapped: the board,
        // the generator and the timers are the same.
        size_t seen = 0;
        int snapEvent = -1;
        bool plain = true;
        while (snapEvent < 0 && plain && frame < kProbeFrames &&
               (probe.flight().nodePresent() || probe.matcher().burstRunning())) {
            probe.step();
            ++frame;
            const std::vector<PlayEvent>& events = probe.events();
            for (; seen < events.size() && snapEvent < 0; ++seen) {
                if (events[seen].kind == PlayEventKind::BallSnapped) snapEvent = static_cast<int>(seen);
                else if (!harmlessInFlight(events[seen].kind)) plain = false;
            }
        }
        if (snapEvent >= 0 && plain) {
            const std::vector<PlayEvent>& events = probe.events();
            SnapKey key{events[snapEvent].cell, frame, code, {}};
            key.step.reserve(events.size() - static_cast<size_t>(snapEvent));
            for (size_t k = static_cast<size_t>(snapEvent); k < events.size(); ++k)
                key.step.push_back({events[k].kind, events[k].cell, events[k].code, events[k].value});
            for (const SnapMemo::Entry& e : memo->entries)
                if (e.key == key) {
                    ++remembered_;
                    if (keyOut) *keyOut = std::move(key);
                    return e.outcome;
                }
            playOut(probe, frame);
            out = score(probe, before);
            out.fired = true;
            memo->entries.push_back({key, out});
            if (keyOut) *keyOut = std::move(key);
            return out;
        }
    }
    playOut(probe, frame);
    out = score(probe, before);
    out.fired = true;
    return out;
}

ShotPlanner::Outcome ShotPlanner::useTool(PlayRules& probe, int item, int cell, const Before& before)
{
    ++probes_;
    Outcome out;
    Items* items = probe.extension<Items>();
    if (!items) return out;
    probe.clearEvents();
    items->press(probe, item);
    if (items->selectedTool() != item) return out;
    // The same touch a finger makes: down and up on the ball.
    const engine::Vec2 at = probe.cellCentre(cell);
    probe.touchBegan(at);
    probe.touchEnded(at);
    // The swing, the strike or the colour chain, and what falls after it.
    for (int frame = 0; frame < kProbeFrames && (items->busy(probe) || probe.matcher().burstRunning() ||
                                                 !probe.shooter().turnFinished());
         ++frame)
        probe.step();
    out = score(probe, before);
    out.fired = true;
    out.snapCell = cell;
    return out;
}

ShotPlanner::Outcome ShotPlanner::score(PlayRules& probe, const Before& before) const
{
    Outcome out;
    const Board& board = probe.board();
    const BoardGeometry& g = board.geometry();
    double value = 10.0 * (before.balls - ballsOnBoard(board));
    for (const PlayEvent& e : probe.events()) {
        using K = PlayEventKind;
        switch (e.kind) {
        case K::CatReleased: value += 1500.0; break;
        case K::BossCoverHit: value += 4000.0; break;
        case K::BossDefeated:
        case K::BoardCleared:
        case K::CatsRescued: value += 1.0e6; break;
        case K::BallLeftWindow: value -= 5.0; break;
        case K::BallSnapped:
            if (out.snapCell < 0) out.snapCell = e.cell;
            // A ball laid beside its own colour builds the next group.
            for (int dir = 0; dir < 6; ++dir) {
                const int n = Board::getNextBallWithDirection(e.cell, dir);
                if (n != Board::kNoCell && board.logical(n) == e.code) value += 2.0;
            }
            break;
        default: break;
        }
    }
    // Digging towards the cats left: balls taken near one count for more, and so do open
    // cells beside them.
    const std::vector<int>& cats = before.cats;
    if (!cats.empty()) {
        const float d = std::max(g.ballDiameter, 1.0f);
        for (int cell = 0; cell < before.end; ++cell) {
            if (before.was[cell] <= 0 || board.logical(cell) > 0) continue;
            float nearest = 1e9f;
            for (int cat : cats) {
                const engine::Vec2 a = board.getBallPosition(cell), b = board.getBallPosition(cat);
                nearest = std::min(nearest, std::hypot(a.x - b.x, a.y - b.y) / d);
            }
            value += 20.0 / (1.0 + nearest);
        }
        value += 40.0 * (catExposure(board, cats) - before.exposed);
    }
    // The board near the dead line ends the game: keep it away.
    if (g.rowHeight > 0.0f && board.getAllBallHeight() > 0) {
        const double rowsToSpare = (board.lowestRowY() - g.deadLineY) / g.rowHeight;
        if (rowsToSpare < 3.0) value -= 400.0 * (3.0 - rowsToSpare);
    }
    // A higher board leaves more room: a small push to keep it short.
    value -= 0.5 * board.getAllBallHeight();
    // After the shot after, what the balls still to be dealt can do.
    if (followUp_ && settings_.readyWeight > 0.0) value += settings_.readyWeight * readiness(probe);
    out.value = value;
    return out;
}

std::vector<ShotPlanner::FanShot> ShotPlanner::flyFan(const PlayRules& from, bool swap, float step,
                                                      const Before& before)
{
    std::vector<FanShot> fan;
    for (float d = settings_.lowest; d <= 180.0f - settings_.lowest; d += step) fan.push_back({d, {}});
    const int n = static_cast<int>(fan.size());
    SnapMemo memo;
    std::vector<SnapKey> keys(fan.size());
    Board board; // one board for every probe of the fan: its copy takes only the used rows
    auto flyAt = [&](int i) {
        board = from.board();
        engine::Random48 rng = from.random();
        PlayRules probe(from, board, rng);
        if (swap) probe.shooter().swapBalls();
        fan[i].outcome = fly(probe, fan[i].degrees, before, &memo, &keys[i]);
    };
    const int stride = static_cast<int>(std::lround(settings_.fillSpan / step));
    if (stride <= 1 || n < 3) {
        for (int i = 0; i < n; ++i) flyAt(i);
        return fan;
    }
    // Every stride-th aim first. Where two neighbours of those snapped alike (the same
    // cell, step and touches, the same value), the aims between them are taken to do the
    // same; elsewhere the gap is halved until its ends agree or meet.
    std::vector<std::pair<int, int>> gaps;
    flyAt(0);
    for (int a = 0; a < n - 1;) {
        const int b = std::min(a + stride, n - 1);
        flyAt(b);
        gaps.push_back({a, b});
        a = b;
    }
    while (!gaps.empty()) {
        const auto [a, b] = gaps.back();
        gaps.pop_back();
        if (b - a <= 1) continue;
        if (keys[a].cell >= 0 && keys[a] == keys[b] && fan[a].outcome.value == fan[b].outcome.value) {
            for (int i = a + 1; i < b; ++i) fan[i].outcome = fan[a].outcome;
            filled_ += b - a - 1;
            continue;
        }
        const int mid = (a + b) / 2;
        flyAt(mid);
        gaps.push_back({mid, b});
        gaps.push_back({a, mid});
    }
    return fan;
}

double ShotPlanner::bestFollowUp(const PlayRules& after)
{
    // Let the settled step run, so the shooter is ready as it would be for the player.
    double best = -1.0e9;
    const Before before(after.board());
    // The probe's generator has dealt the ball after it, the one the game will deal: with
    // swapInFollowUp that one is fired first as well.
    const bool swapHelps = settings_.swapInFollowUp && after.nextCode() != after.loadedCode() &&
                           after.shotsLeft() > 1 && after.shooter().loadedShown() &&
                           after.shooter().nextShown();
    followUp_ = true;
    for (int swap = 0; swap <= (swapHelps ? 1 : 0); ++swap)
        for (const FanShot& f : flyFan(after, swap == 1, settings_.nextFanStep, before))
            if (f.outcome.fired) best = std::max(best, f.outcome.value);
    followUp_ = false;
    return best > -1.0e9 ? best : 0.0;
}

bool ShotPlanner::planItem(const PlayRules& rules, double plainValue, PlannedShot& out)
{
    const Items* items = rules.extension<Items>();
    if (!items || !rules.shooter().loadedShown() || rules.shotsLeft() <= 0) return false;
    const bool endgame = rules.shotsLeft() <= settings_.endgameShots;
    double bestGain = endgame ? settings_.endgameGain : settings_.itemGain;
    bool found = false;
    auto consider = [&](double gain, const PlannedShot& shot) {
        if (gain <= bestGain) return;
        bestGain = gain;
        out = shot;
        found = true;
    };
    const Board& board = rules.board();
    const Before before(board);

    // The item balls replace the loaded ball and are fired like it.
    for (int item : {Items::kBombItem, Items::kRainbow, Items::kPiercing}) {
        if (items->count(item) <= 0 || !items->enabled(item)) continue;
        const float step = std::max(settings_.fanStep, 1.0f);
        for (float d = settings_.lowest; d <= 180.0f - settings_.lowest; d += step) {
            Probe p(rules);
            p.rules.extension<Items>()->press(p.rules, item);
            if (p.rules.loadedCode() != 30 + item) break;
            const Outcome o = fly(p.rules, d, before);
            if (o.fired) consider(o.value - plainValue, {d, false, o.value, item, -1});
        }
    }

    // The board tools cost no shot: what they do is the gain (the brush's is the better
    // shot it lays out for the ball in the shooter).
    std::vector<int> onScreen;
    const float half = board.geometry().ballDiameter / 2.0f;
    for (int cell = 0; cell < board.usedEnd(); ++cell)
        if (board.logical(cell) > 0 && rules.onScreenBelowTop(cell) &&
            rules.cellCentre(cell).y + half < toolCeiling_)
            onScreen.push_back(cell);
    auto tryTool = [&](int item, int cell) {
        Probe p(rules);
        const Outcome o = useTool(p.rules, item, cell, before);
        if (o.fired) consider(o.value, {90.0f, false, o.value, item, cell});
    };
    if (items->count(Items::kHammer) > 0 && items->enabled(Items::kHammer))
        for (int cell : onScreen) tryTool(Items::kHammer, cell);
    if (items->count(Items::kColourRemoval) > 0 && items->enabled(Items::kColourRemoval)) {
        std::array<bool, BallCode::kLastColour + 1> tried{};
        for (int cell : onScreen) {
            const int code = board.logical(cell);
            if (!BallCode::isColour(code) || tried[code]) continue;
            tried[code] = true;
            tryTool(Items::kColourRemoval, cell);
        }
    }
    if (items->count(Items::kBrush) > 0 && items->enabled(Items::kBrush)) {
        // A row painted in the loaded ball's colour: the few that make the largest group
        // are looked at with a shot after.
        const int colour = rules.loadedCode();
        struct Stroke {
            int cell, group;
        };
        std::vector<Stroke> strokes;
        std::vector<bool> rowTried(Board::kRows, false);
        for (int cell : onScreen) {
            const int row = Board::rowOf(cell);
            if (rowTried[row] || board.logical(cell) != colour || !BallCode::isColour(colour)) continue;
            rowTried[row] = true;
            Probe p(rules);
            if (useTool(p.rules, Items::kBrush, cell, before).fired)
                strokes.push_back({cell, groupSize(p.board, cell)});
        }
        std::stable_sort(strokes.begin(), strokes.end(),
                         [](const Stroke& a, const Stroke& b) { return a.group > b.group; });
        for (size_t k = 0; k < strokes.size() && k < 3; ++k) {
            Probe p(rules);
            const Outcome o = useTool(p.rules, Items::kBrush, strokes[k].cell, before);
            const double after = bestFollowUp(p.rules);
            consider(o.value + after - plainValue,
                     {90.0f, false, o.value + after, Items::kBrush, strokes[k].cell});
        }
    }
    return found;
}

PlannedShot ShotPlanner::plan(const PlayRules& rules)
{
    probes_ = 0;
    remembered_ = 0;
    filled_ = 0;
    struct Candidate {
        float degrees;
        bool swap;
        Outcome outcome;
    };
    std::vector<Candidate> fan;
    const bool swapHelps = settings_.trySwap && rules.nextCode() != rules.loadedCode() &&
                           rules.shotsLeft() > 1 && rules.shooter().loadedShown() &&
                           rules.shooter().nextShown();
    const Before before(rules.board());
    for (int swap = 0; swap <= (swapHelps ? 1 : 0); ++swap)
        for (const FanShot& f : flyFan(rules, swap == 1, settings_.fanStep, before))
            if (f.outcome.fired) fan.push_back({f.degrees, swap == 1, f.outcome});
    if (fan.empty()) return plain_ = {};

    // Aims that lay the ball in the same cell are one shot: its middle aim is the one that
    // still lands there when the finger is a little off.
    struct Group {
        int first, last; // indices into fan
        double value;
    };
    std::vector<Group> groups;
    for (int i = 0; i < static_cast<int>(fan.size()); ++i) {
        const Candidate& c = fan[i];
        if (!groups.empty()) {
            Group& g = groups.back();
            const Candidate& prev = fan[g.last];
            if (prev.swap == c.swap && prev.outcome.snapCell == c.outcome.snapCell &&
                c.degrees - prev.degrees < 1.5f * settings_.fanStep) {
                g.last = i;
                g.value = std::max(g.value, c.outcome.value);
                continue;
            }
        }
        groups.push_back({i, i, c.outcome.value});
    }
    // The group's value is that of its middle aim, which is the one fired.
    for (Group& g : groups) g.value = fan[(g.first + g.last) / 2].outcome.value;
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        if (a.value != b.value) return a.value > b.value;
        return (a.last - a.first) > (b.last - b.first); // the wider target first
    });

    int chosen = 0;
    if (settings_.lookAheadShots > 0 && rules.shotsLeft() > 1 && groups[0].value < 1.0e5) {
        double best = -1.0e18;
        const int n = std::min<int>(settings_.lookAheadShots, static_cast<int>(groups.size()));
        for (int k = 0; k < n; ++k) {
            const Candidate& c = fan[(groups[k].first + groups[k].last) / 2];
            Board board = rules.board();
            engine::Random48 rng = rules.random();
            PlayRules probe(rules, board, rng);
            if (c.swap) probe.shooter().swapBalls();
            fly(probe, c.degrees, before);
            const double total = groups[k].value + 0.7 * bestFollowUp(probe);
            if (total > best) {
                best = total;
                chosen = k;
            }
        }
    }
    const Group& g = groups[chosen];
    const Candidate& c = fan[(g.first + g.last) / 2];
    PlannedShot shot{c.degrees, c.swap, g.value};
    if (settings_.aimNoise > 0.0f) shot.degrees = noisy(shot.degrees);
    plain_ = shot;
    if (settings_.useItems && g.value < 1.0e5) {
        PlannedShot withItem;
        if (planItem(rules, groups[0].value, withItem)) shot = withItem;
    }
    // An item ball's aim strays as well; a finger on a ball does not.
    if (shot.item != 0 && !shot.usesTool() && settings_.aimNoise > 0.0f) shot.degrees = noisy(shot.degrees);
    return shot;
}

} // namespace game
