// The matcher: what a settled ball does to the board. The group search (with the rainbow
// rule), the burst of a group ball by ball on its 0.04 s timer, the loose-ball check and
// the drop, and the score that every removed ball earns: score labels, praise, combo and
// the power gauge (the ScoreKeeper holds their numbers).
#pragma once

#include "engine/base/Vec2.h"
#include "game/play/Board.h"
#include "game/play/rules/MatcherExtension.h"
#include "game/play/rules/ScoreKeeper.h"

#include <array>
#include <cstdint>
#include <vector>

namespace game {

class PlayRules;

class Matcher {
public:
    explicit Matcher(PlayRules& rules);
    // A copy of `other`'s state that works for `rules` (see PlayRules' probe copy).
    Matcher(const Matcher& other, PlayRules& rules);
    Matcher& operator=(const Matcher&) = delete;

    PlayRules& rules() { return *rules_; }
    const PlayRules& rules() const { return *rules_; }
    void addExtension(MatcherExtension& extension) { extensions_.push_back(&extension); }

    // ---- matching ------------------------------------------------------------------
    // A ball has settled in `cell`: its group (three or more) starts to burst, and the
    // balls cut loose drop at once (removeSameColorBalls).
    void matchFrom(int cell);
    // The group of `cell` into groupList(); returns its size (getAllSameColorBalls).
    int findGroup(int cell);
    // One tick of the burst timer: the next group ball bursts, or the burst ends with
    // its praise (onOneStepEffectTimer). PlayConfig::autoBurstTimer = false leaves the
    // ticks to the caller while burstRunning().
    void burstNext();
    // Drops every ball no longer held from row 0; with row 0 empty everything falls and
    // the board is cleared (removeAllSeperateBalls).
    void dropLooseBalls();
    // Removes the nodes of on-screen cells whose logical code is 0 (stale sprites).
    void sweepStaleNodes();
    // Releases whatever the ball of `cell` carried (extensions' onBallReleased).
    void releaseBall(int cell, engine::Vec2 point);

    // ---- scoring -------------------------------------------------------------------
    // A per-ball score: the capped addition, its floating label at p, the star bar, and
    // one charge of the power gauge.
    void addBallScore(int points, engine::Vec2 p);
    // One charge of the power gauge (setHittedBallCount).
    void chargePowerGauge();
    // A floating score label at p, if one of the pool is free (showGetScoreLabelTTF).
    void showScoreLabel(int points, engine::Vec2 p);
    // The praise for a list of n removed balls at the praise position, then the combo.
    void showPraiseAndCombo(int n);
    void showPraise(int tier, engine::Vec2 p);      // showGoodMessage
    void showCombo(engine::Vec2 p, int shownValue); // showComboMessage
    ScoreKeeper& scores() { return scores_; }
    const ScoreKeeper& scores() const { return scores_; }

    // ---- state ---------------------------------------------------------------------
    // The last group search, and the group that is bursting (they differ when a ball
    // that makes no group settles while an earlier group is still bursting).
    const CellList& groupList() const { return group_; }
    int groupCount() const { return groupCount_; }
    const CellList& burstList() const { return burst_; }
    int burstStep() const { return burstStep_; }
    bool burstRunning() const { return burstRunning_; }
    engine::Vec2 praisePosition() const { return praisePos_; }
    void setPraisePosition(engine::Vec2 p) { praisePos_ = p; }
    // The spread guard: true when a removal must leave the node of `cell` alone.
    bool keepsNode(int cell) const;
    // The balls the last loose-ball check dropped.
    const CellList& looseList() const { return loose_; }

private:
    Matcher(const Matcher&) = default; // only through the copy that names its rules
    void groupSearch(int colour, CellList& list) const;
    void startBurstTimer();
    void stopBurstTimer();
    void dropNode(int cell, bool labelAfterFade);
    void endDrop(int cell, uint32_t nodeId, bool labelAfterFade);
    void scoreChanged();

    PlayRules* rules_;
    std::vector<MatcherExtension*> extensions_;
    ScoreKeeper scores_;

    CellList group_;
    CellList burst_;
    CellList rainbow_;
    int groupCount_ = 0;
    int burstStep_ = 0;
    bool burstRunning_ = false;
    engine::Vec2 praisePos_{};
    CellList loose_;
    CellList looseCodes_; // the codes the loose balls had, in loose_'s order
};

} // namespace game
