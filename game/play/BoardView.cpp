/*
 * Keeps one sprite per occupied cell in a single batch and replays the rules' events on it as
 * sprite swaps and short actions. The tag kBallTagBase + cell is the link between a cell and its
 * sprite, so the methods look balls up by tag, and those that put a new ball into a cell during
 * play first remove the one carrying its tag. createBatch must run before anything that adds or
 * removes balls; ball and forEachBall tolerate a missing batch. Positions and codes come from
 * PlayRules or the event, never from the sprites.
 */
#include "game/play/BoardView.h"

#include <bitset>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "game/app/GameContext.h"
#include "game/app/Globals.h"
#include "game/play/Board.h"
#include "game/play/rules/PlayRules.h"

namespace game {

namespace {

engine::Resources& resources() { return *gameContext().resources; }

std::string ballFrame(int code)
{
    // 32 bytes hold the longest possible name: 7 characters of prefix, up to 11 for an int, 4 of
    // suffix and the terminator make 23.
    char name[32];
    std::snprintf(name, sizeof name, "bubble_%d.png", code);
    return name;
}

} // namespace

void BoardView::createBatch(engine::Resources& res, engine::Node& layer)
{
    batch_ = engine::SpriteBatchNode::create(res, "common/bubble.png", 300);
    layer.addChild(batch_, 1);
}

std::shared_ptr<engine::Sprite> BoardView::makeBall(int code)
{
    auto sprite = engine::Sprite::createWithSpriteFrameName(resources(), ballFrame(code));
    sprite->setScale(fScaleX * fScaleRetina);
    return sprite;
}

void BoardView::createBallSprites(const PlayRules& rules)
{
    const Board& board = rules.board();
    // Expects a batch without balls: nothing is cleared here, so a second run would leave two
    // sprites under the same tag. Cell 25 gets tag 1025.
    for (int cell = 0; cell < Board::kCells; ++cell) {
        const int code = board.display(cell);
        if (code == 0) continue;
        auto sprite = makeBall(code);
        sprite->setPosition(rules.cellCentre(cell));
        batch_->addChild(sprite, 0, kBallTagBase + cell);
    }
    // Cats ride at the centre of their 45-point ball, in the ball's own space.
    for (const auto& slot : board.catSlots()) {
        const int cell = Board::cellAt(slot[0], slot[1]);
        // The balls must already be in the batch, since the carrier is looked up by tag. As a
        // child of the ball, the cat follows its moves and scale and leaves the screen with it.
        engine::Node* carrier = ball(cell);
        if (!carrier) continue;
        auto cat = engine::Sprite::createWithSpriteFrameName(resources(), "cat_small.png");
        cat->setPosition(22.5f, 22.5f);
        carrier->addChild(cat, 0, kCatTag);
    }
}

engine::Node* BoardView::ball(int cell) const
{
    // The range check keeps a bad cell number from matching the tag of some other sprite in the
    // batch.
    if (!batch_ || !Board::isCell(cell)) return nullptr;
    return batch_->getChildByTag(kBallTagBase + cell);
}

void BoardView::forEachBall(const std::function<void(engine::Node&)>& visit) const
{
    if (!batch_) return;
    std::bitset<Board::kCells> seen; // (a tag met again is not the one ball(cell) finds)
    for (const auto& child : batch_->children()) {
        const int cell = child->tag() - kBallTagBase;
        // Sprites whose tag lies outside the cell range are not balls and are passed over.
        if (!Board::isCell(cell) || seen[std::size_t(cell)]) continue;
        seen[std::size_t(cell)] = true;
        visit(*child);
    }
}

// The result tells the caller whether the event is finished, not whether anything was done:
// BallRecoloured and BallGrown change the sprite here and still return false, so that the caller
// goes on with them.
bool BoardView::mirror(const PlayEvent& e, const PlayRules& rules)
{
    using K = PlayEventKind;
    switch (e.kind) {
    case K::BallSnapped: {
        // The old sprite goes first, because with two under one tag ball(cell) would reach just
        // one and the other would be left standing.
        batch_->removeChildByTag(kBallTagBase + e.cell);
        auto sprite = makeBall(e.code);
        sprite->setPosition(e.point);
        const engine::Vec2 centre = rules.cellCentre(e.cell);
        // A ceiling snap glides straight to the centre in 0.2 s, drawn above the resting balls.
        // Any other snap overshoots first: from (100, 200) with vec (4, 6) it goes to (104, 206),
        // back to (100, 200), then to the centre, 0.3 s in all.
        if (e.snapKind() == SnapKind::Ceiling) {
            batch_->addChild(sprite, 1, kBallTagBase + e.cell);
            sprite->runAction(engine::MoveTo::create(0.2f, centre));
        } else {
            batch_->addChild(sprite, 0, kBallTagBase + e.cell);
            sprite->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, e.vec),
                                                       engine::MoveBy::create(0.1f, -e.vec),
                                                       engine::MoveTo::create(0.1f, centre)));
        }
        return true;
    }
    case K::BallBumped:
        // The two relative moves cancel out, so the ball returns to where it stood without needing
        // its cell centre.
        if (engine::Node* node = ball(e.cell)) {
            node->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, e.vec),
                                                     engine::MoveBy::create(0.1f, -e.vec)));
        }
        return true;
    case K::BallBurst:
        // The burst effect itself belongs to the special-ball effects; the ball goes now.
        if (e.nodeGoes()) batch_->removeChildByTag(kBallTagBase + e.cell);
        return true;
    case K::StaleNodeRemoved:
    case K::BallRemoved: batch_->removeChildByTag(kBallTagBase + e.cell); return true;
    case K::BallRecoloured:
        // The node is kept, so its position, its running actions and a cat riding on it survive
        // the new colour. BallGrown below puts in a new sprite instead.
        if (auto* sprite = dynamic_cast<engine::Sprite*>(ball(e.cell))) {
            sprite->setDisplayFrame(resources().spriteFrames().spriteFrameByName(ballFrame(e.code)));
            sprite->setScale(fScaleX * fScaleRetina);
        }
        return false; // the scene adds the ball animation effect
    case K::BallGrown: {
        batch_->removeChildByTag(kBallTagBase + e.cell);
        auto sprite = makeBall(e.code);
        sprite->setPosition(rules.cellCentre(e.cell));
        batch_->addChild(sprite, 0, kBallTagBase + e.cell);
        return false; // the scene adds the ball animation effect
    }
    case K::BallDropStarted:
        // This only fades the ball; the node keeps its tag until BallDropEnded takes it out of the
        // batch.
        if (engine::Node* node = ball(e.cell)) node->runAction(engine::FadeOut::create(0.3f));
        return true;
    case K::BallDropEnded:
        if (engine::Node* node = ball(e.cell)) {
            node->stopAllActions();
            batch_->removeChild(node);
        }
        return true;
    default: return false;
    }
}

void BoardView::slideUp(const PlayRules& rules, float rise, float seconds)
{
    const Board& board = rules.board();
    for (int cell = 0; cell < Board::kCells; ++cell) {
        if (board.display(cell) <= 0) continue;
        // The move is relative, so it adds to wherever the sprite stands, unlike the fixed target
        // in descend.
        if (engine::Node* node = ball(cell)) node->runAction(engine::MoveBy::create(seconds, {0.0f, rise}));
    }
}

// Call this while the rules still report the positions before the drop: a nodePosition y of 500
// and a drop of 40 give a target of 460, and positions already lowered would be lowered twice.
void BoardView::descend(const PlayRules& rules, float drop, float seconds)
{
    const Board& board = rules.board();
    for (int cell = 0; cell < Board::kCells; ++cell) {
        if (board.display(cell) <= 0) continue;
        if (engine::Node* node = ball(cell)) {
            // The move ends at the target whatever the ball was doing (a settle or a bump
            // in its last frame would otherwise add its remainder to the descent).
            const engine::Vec2 target = rules.nodePosition(cell) - engine::Vec2{0.0f, drop};
            node->stopAllActions();
            node->runAction(engine::MoveTo::create(seconds, target));
        }
    }
}

void BoardView::throwBall(int cell, int code, engine::Vec2 from, engine::Vec2 to)
{
    batch_->removeChildByTag(kBallTagBase + cell);
    auto sprite = makeBall(code);
    sprite->setPosition(from);
    // Overrides the full scale set by makeBall; the ScaleTo below ends at exactly that full scale.
    // The tag is set at the start, so ball(cell) finds the ball while it is still in flight.
    sprite->setScale(0.2f * fScaleX * fScaleRetina);
    batch_->addChild(sprite, 0, kBallTagBase + cell);
    sprite->runAction(engine::Spawn::create(engine::MoveTo::create(0.5f, to),
                                            engine::ScaleTo::create(0.5f, fScaleX * fScaleRetina)));
}

void BoardView::stickBall(int cell, int code, engine::Vec2 from, engine::Vec2 velocity, engine::Vec2 to)
{
    batch_->removeChildByTag(kBallTagBase + cell);
    auto sprite = makeBall(code);
    sprite->setPosition(from);
    batch_->addChild(sprite, 0, kBallTagBase + cell);
    // The velocity serves as a plain offset in points: (10, 0) means 10 points right and 10 back.
    // The closing MoveTo is absolute, so the ball ends at `to` wherever it started.
    sprite->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, velocity),
                                               engine::MoveBy::create(0.1f, -velocity),
                                               engine::MoveTo::create(0.1f, to)));
}

} // namespace game
