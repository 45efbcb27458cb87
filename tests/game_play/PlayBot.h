// A greedy player for scripted games: every aim from 12 to 168 degrees (or a narrower fan) is tried on a probe
// copy of the rules (which shares nothing with the game) and the shot that removes most
// balls is taken; a hit on the boss outweighs any burst, and a ball laid beside its own
// colour beats one laid anywhere.
#pragma once

#include <cmath>

#include "game/play/rules/PlayRules.h"
#include "tests/game_play/PlayScreen.h"

namespace playtest {

inline Vec2 aimAtDegrees(const PlayScreen& s, double degrees)
{
    const double r = degrees * 3.141592653589793 / 180.0;
    return {s.shooter().x + static_cast<float>(300.0 * std::cos(r)),
            s.shooter().y + static_cast<float>(300.0 * std::sin(r))};
}

inline int ballsOnBoard(const Board& b)
{
    int n = 0;
    for (int cell = 0; cell < Board::kCells; ++cell) n += b.logical(cell) > 0 ? 1 : 0;
    return n;
}

// `lowest` to 180 - `lowest` degrees, every 3.
inline Vec2 bestAim(PlayScreen& s, int lowest = 12)
{
    const game::PlayRules& rules = s.rules();
    const int before = ballsOnBoard(rules.board());
    Vec2 best = aimAtDegrees(s, 90.0);
    int bestScore = -1;
    for (int degrees = lowest; degrees <= 180 - lowest; degrees += 3) {
        Board board = rules.board();
        engine::Random48 rng = rules.random();
        game::PlayRules probe(rules, board, rng);
        probe.clearEvents();
        const Vec2 target = aimAtDegrees(s, degrees);
        if (!probe.shooter().fire(target)) continue;
        for (int frame = 0; frame < 600 && (probe.flight().nodePresent() || probe.matcher().burstRunning());
             ++frame)
            probe.step();
        int score = 10 * (before - ballsOnBoard(board));
        for (const game::PlayEvent& e : probe.events()) {
            using K = game::PlayEventKind;
            if (e.kind == K::BossCoverHit || e.kind == K::BossDefeated) score += 100000;
            if (e.kind == K::CatReleased) score += 50;
            if (e.kind == K::BallSnapped) {
                for (int dir = 0; dir < 6; ++dir) {
                    const int n = Board::getNextBallWithDirection(e.cell, dir);
                    if (n != Board::kNoCell && board.logical(n) == e.code) score += 1;
                }
            }
        }
        if (score > bestScore) {
            bestScore = score;
            best = target;
        }
    }
    return best;
}

} // namespace playtest
