// Chooses a shot for the player program: every aim of a fan is flown through the game's own
// rules on a probe copy (the same flight, bounces, snapping, matching, drops, specials,
// cats and boss), each outcome is scored, and the best few are looked at one shot further
// with the ball that comes next. Firing the next ball first (the swap) is tried as well.
// With items it also flies the three item balls and tries the three board tools (hammer,
// brush, colour removal) on probe copies, and takes one up when it does clearly better than
// the best plain shot (or when the last shots are running out).
// No scene, no clock: given the same rules and the same generator it chooses the same shot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Random48.h"
#include "engine/base/Vec2.h"
#include "game/play/rules/PlayRules.h"

namespace game {

enum class BotSkill { Perfect, Human };

// "perfect" / "human"; false for anything else.
bool parseBotSkill(const std::string& name, BotSkill& out);
const char* botSkillName(BotSkill skill);

struct PlannedShot {
    float degrees = 90.0f; // the aim, 90 straight up, measured from the shooter
    bool swapFirst = false;
    double value = 0.0; // the score of the chosen outcome (for tests and the log)
    // An item taken up first: 0 none; 1 the aiming guide; 3, 5 or 7 an item ball fired at
    // `degrees`; 2, 4 or 6 a board tool used on `toolCell` (no shot is fired this turn).
    int item = 0;
    int toolCell = -1;
    bool usesTool() const { return item == 2 || item == 4 || item == 6; }
};

struct PlannerSettings {
    float fanStep = 0.5f;   // degrees between probe aims
    float lowest = 8.0f;    // the fan runs from here to 180 - lowest
    int lookAheadShots = 6; // best first shots looked at one shot further; 0: none
    float nextFanStep = 2.0f;
    float aimNoise = 0.0f; // degrees (standard deviation) added to the chosen aim
    bool trySwap = true;   // also fire the next ball first
    // A fan is flown first at aims this many degrees apart; between two that snapped alike
    // the aims in between are taken to do the same. A ball seldom goes elsewhere between
    // two such aims (past the edge of a ball in the way), so the choice is nearly always
    // the one flying every aim gives, for a sixth fewer probes. 0: every aim is flown.
    float fillSpan = 0.0f;
    // Two ways to play a stall (no dealt colour bursts anything) that are off for both
    // skills: they raise the shots left but not the games won. With both on, 100 points and
    // 4 first shots looked at, levels 1-130 x seeds 1-48 lost 26 games instead of 15.
    // The shot after is also tried with the ball after it fired first (the swap).
    bool swapInFollowUp = false;
    // Worth, on the board after the shot after, of every colour the shooter deals having a
    // place to burst (see readiness): it keeps groups of two open for the balls still to
    // come. 0: not looked at.
    double readyWeight = 0.0;
    bool useItems = false; // take up the items the Items extension holds
    // An item is used when it gains this much over the best plain shot (a freed cat is
    // worth 1500), or endgameGain once no more than endgameShots shots are left.
    double itemGain = 1400.0;
    double endgameGain = 100.0;
    int endgameShots = 3;
    static PlannerSettings forSkill(BotSkill skill);
};

class ShotPlanner {
public:
    ShotPlanner(PlannerSettings settings, uint64_t seed)
        : settings_(settings)
        , noise_(static_cast<long>(seed * 2654435761ULL + 17))
    {}

    // The shot to take from `rules` at rest (ready to fire). Leaves `rules` untouched.
    PlannedShot plan(const PlayRules& rules);

    // Balls whose top reaches above this height (layer points) are not touched with a tool:
    // the play screen's top bar and its pause button are there.
    void setToolCeiling(float y) { toolCeiling_ = y; }

    // The share of the board's colours a ball dealt next could burst (see
    // PlannerSettings::readyWeight): 1 when every colour has two open cells the shooter can
    // reach beside two or more of its own on the screen, a half for one such cell.
    static double readiness(const PlayRules& rules);

    // Where a touch must be for an aim of `degrees` from the shooter point `from`.
    static engine::Vec2 aimPoint(engine::Vec2 from, float degrees, float reach);

    // The best shot of the last plan without an item (for when the item cannot be taken up).
    const PlannedShot& lastPlainShot() const { return plain_; }
    // Probes flown by the last plan (for the benchmark and tests).
    int probesFlown() const { return probes_; }
    // Of those, the ones scored from an earlier shot of their fan once they had snapped.
    int probesRemembered() const { return remembered_; }
    // Aims of the last plan's fans taken from the aims either side without a probe.
    int aimsFilled() const { return filled_; }

private:
    struct Outcome {
        bool fired = false;
        int snapCell = -1;
        double value = 0.0;
    };
    // What is scored against: the board before the move (the same for every aim of a fan).
    struct Before;
    // How a shot snapped: the cell, the probe's step, the ball's colour and what that step
    // did from the snap on (which balls it touched, bumped, recoloured, burst).
    struct SnapKey {
        struct Event {
            PlayEventKind kind;
            int cell, code, value;
            bool operator==(const Event& o) const
            {
                return kind == o.kind && cell == o.cell && code == o.code && value == o.value;
            }
        };
        int cell = -1; // -1: the flight was not a plain one (see fly)
        int frame = 0, code = 0;
        std::vector<Event> step;
        bool operator==(const SnapKey& o) const
        {
            return cell == o.cell && frame == o.frame && code == o.code && step == o.step;
        }
    };
    // The outcomes of a fan's shots by how they snapped.
    struct SnapMemo {
        struct Entry {
            SnapKey key;
            Outcome outcome;
        };
        std::vector<Entry> entries;
    };
    // Flies one shot on `probe` (already a copy) and scores what it did. With a memo, a
    // shot that snaps as one already played out is scored as that one without playing on;
    // `key` gets how it snapped.
    Outcome fly(PlayRules& probe, float degrees, const Before& before, SnapMemo* memo = nullptr,
                SnapKey* key = nullptr);
    struct FanShot {
        float degrees;
        Outcome outcome;
    };
    // Every aim of a fan (`step` degrees apart) flown from `from`, the next ball first with
    // `swap`; see PlannerSettings::fillSpan.
    std::vector<FanShot> flyFan(const PlayRules& from, bool swap, float step, const Before& before);
    // Board tool `item` used on `cell` on `probe` (already a copy), played out and scored.
    Outcome useTool(PlayRules& probe, int item, int cell, const Before& before);
    Outcome score(PlayRules& probe, const Before& before) const;
    double bestFollowUp(const PlayRules& after);
    // The best item move, if one gains enough over `plainValue`.
    bool planItem(const PlayRules& rules, double plainValue, PlannedShot& out);
    float gaussian();
    float noisy(float degrees);

    PlannerSettings settings_;
    engine::Random48 noise_;
    int probes_ = 0;
    int remembered_ = 0;
    int filled_ = 0;
    PlannedShot plain_;
    float toolCeiling_ = 1.0e9f;
    bool followUp_ = false;
};

} // namespace game
