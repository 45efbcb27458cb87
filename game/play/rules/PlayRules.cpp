/*
 * Builds the rules object, copies it for a probe, runs one frame and hashes the state. The
 * constructors give the shooter, flight and matcher a reference back to these rules, through which
 * they share the board, nodes, timers and event list. Each frame then passes from the flight to
 * the timers, and the hash folds the result into one number for comparing runs.
 */
#include "game/play/rules/PlayRules.h"

#include <algorithm>
#include <bit>

namespace game {
namespace {

uint64_t mix(uint64_t h, uint64_t v)
{
    // FNV-1a over the 8 bytes of v.
    for (int i = 0; i < 8; ++i) {
        // Takes the bytes of v lowest first by shifting, so the result does not depend on the
        // machine's byte order.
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
    , shooter_(*this)
    , flight_(*this)
    , matcher_(*this)
{}

PlayRules::PlayRules(const PlayRules& other, Board& board, engine::Random48& rng)
    : board_(board)
    , rng_(rng)
    , config_(other.config_)
    , nodes_(other.nodes_)
    , timers_(other.timers_)
    , playing_(other.playing_)
    , shooter_(other.shooter_, *this)
    , flight_(other.flight_, *this)
    , matcher_(other.matcher_, *this)
{
    // A shot emits some tens of events: room for them from the start, not grown from one.
    events_.reserve(std::max<size_t>(64, other.events_.size()));
    // The assignment reuses the capacity reserved above: with 10 events copied there is still room
    // for 64.
    events_ = other.events_;
    // Cloned in the order they were added, so every part calls them in the same order.
    extensions_.reserve(other.extensions_.size());
    // Going through adopt() ties each clone to this copy's own parts, not to those of `other`.
    for (const auto& e : other.extensions_) adopt(e->clone());
}

void PlayRules::adopt(std::unique_ptr<PlayExtension> extension)
{
    // One extension may join several parts. This comes before the move below, which leaves
    // `extension` null.
    if (auto* e = extension->asShooterExtension()) shooter_.addExtension(*e);
    if (auto* e = extension->asFlightExtension()) flight_.addExtension(*e);
    if (auto* e = extension->asMatcherExtension()) matcher_.addExtension(*e);
    extensions_.push_back(std::move(extension));
}

int PlayRules::createBoardNodes()
{
    int created = 0;
    for (int cell = 0; cell < Board::kCells; ++cell) {
        if (board_.display(cell) == 0) continue;
        nodes_.create(cell);
        ++created;
    }
    ScoreKeeper& scores = matcher_.scores();
    // Adds to the target already set: 500 with 40 nodes becomes 900. A second call would add the
    // 10s again.
    scores.setTargetScore(scores.targetScore() + 10 * created);
    return created;
}

void PlayRules::step()
{
    // The order matters: the hooks see the ball after its move but before any snap, and a timer
    // started by the collision check begins counting next frame.
    flight_.move();
    flight_.runAfterFlightStep();
    flight_.checkCollision();
    timers_.advanceFrame(*this);
}

bool PlayRules::onScreenBelowTop(int cell) const
{
    // A centre exactly at the window height counts as off screen.
    return board_.getBallPosition(cell).y < config_.winHeight;
}

uint64_t PlayRules::stateHash() const
{
    const ScoreKeeper& scores = matcher_.scores();
    uint64_t h = 1469598103934665603ull;
    for (int cell = 0; cell < Board::kCells; ++cell) {
        // Logical code high, display code above the node bit: logical 3, display 3 with a node
        // gives 0x300000007.
        const uint64_t packed = (static_cast<uint64_t>(static_cast<uint32_t>(board_.logical(cell))) << 32) |
                                (static_cast<uint64_t>(static_cast<uint32_t>(board_.display(cell))) << 1) |
                                (nodes_.has(cell) ? 1u : 0u);
        h = mix(h, packed);
    }
    // Four fields of 16 bits each; they stay apart while every value is within 0 to 65535.
    h = mix(h, static_cast<uint64_t>(shooter_.loadedCode()) |
                   (static_cast<uint64_t>(shooter_.nextCode()) << 16) |
                   (static_cast<uint64_t>(flight_.flyingCode()) << 32) |
                   (static_cast<uint64_t>(shooter_.shotsLeft()) << 48));
    h = mix(h, static_cast<uint64_t>(static_cast<uint32_t>(scores.score())) |
                   (static_cast<uint64_t>(static_cast<uint32_t>(scores.comboCount())) << 32));
    h = mix(h, (flight_.flying() ? 1u : 0u) | (flight_.nodePresent() ? 2u : 0u));
    const engine::Vec2 p = flight_.position();
    const engine::Vec2 v = flight_.velocity();
    // Hashes exact float bits, so even a last-bit difference in position changes the hash.
    h = mix(h, bitsOf(p.x) | (bitsOf(p.y) << 32));
    h = mix(h, bitsOf(v.x) | (bitsOf(v.y) << 32));
    return h;
}

} // namespace game
