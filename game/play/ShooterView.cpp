/*
 * Keeps the shooter's sprites in step with the rules: mirror turns events into sprite changes, and
 * followFlight copies the flying ball's position between them. Balls are found by tag instead of
 * stored pointers, so a tag must name one sprite at a time. The aiming dots are tracked by a
 * count, which also gives the range of tags in use.
 */
#include "game/play/ShooterView.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/Globals.h"
#include "game/play/BoardView.h"
#include "game/play/rules/PlayRules.h"

namespace game {

namespace {

engine::Resources& resources() { return *gameContext().resources; }

std::string frameName(const char* pattern, int code)
{
    char name[32];
    std::snprintf(name, sizeof name, pattern, code);
    return name;
}

void showFrame(engine::Node* node, int code)
{
    // The cast yields null for a missing node as well as for one that is not a sprite, and both
    // are ignored.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
        sprite->setDisplayFrame(
            resources().spriteFrames().spriteFrameByName(frameName("bubble_%d.png", code)));
}

// A short slide that overshoots by 20 points on the way in: 0.15 s, then 0.1 s.
std::shared_ptr<engine::Action> slideTo(engine::Vec2 via, engine::Vec2 to)
{
    // Both moves have absolute targets, so the sprite ends exactly at `to` after 0.25 s, wherever
    // it started.
    return engine::Sequence::create(engine::MoveTo::create(0.15f, via), engine::MoveTo::create(0.1f, to));
}

} // namespace

void ShooterView::createSwapArrow(const PlayRules& rules)
{
    const engine::Vec2 at = rules.board().geometry().nextBallPoint;
    auto arrow = CommonUtiles::newSpriteFrame("arrow1.png", at.x, at.y, &layer_, 2, true, 1.4f);
    arrow->setTag(kArrowTag);
    arrow->runAction(engine::RepeatForever::create(engine::RotateBy::create(3.0f, -360.0f)));
}

// These lookups return null when no such ball is shown. After a swap they give the exchanged
// sprites, because the tags have moved.
engine::Node* ShooterView::loaded() const { return layer_.getChildByTag(kLoadedTag); }
engine::Node* ShooterView::next() const { return layer_.getChildByTag(kNextTag); }
engine::Node* ShooterView::flying() const { return layer_.getChildByTag(kFlyingTag); }
int ShooterView::dotCount() const { return dots_; }

// Applies one change to the loaded or next ball, chosen by tag. `how` is the event's plain
// integer, read as a BallShowKind; a value that matches no case changes nothing.
void ShooterView::showBall(int tag, int code, int how, const PlayRules& rules)
{
    const BoardGeometry& g = rules.board().geometry();
    const float nudge = 20.0f * fScaleX;
    engine::Node* node = layer_.getChildByTag(tag);
    const bool isLoaded = tag == kLoadedTag;
    switch (static_cast<BallShowKind>(how)) {
    case BallShowKind::Removed:
        if (node) layer_.removeChild(node);
        return;
    case BallShowKind::Replaced:
        if (!node) return;
        node->setPosition(isLoaded ? g.shooterPoint : g.nextBallPoint);
        showFrame(node, code);
        return;
    case BallShowKind::ItemBall:
        // The item ball grows in where the loaded ball was.
        if (!node) return;
        // Stops a slide still under way, which would otherwise carry the item ball off the point
        // set next.
        node->stopAllActions();
        node->setPosition(isLoaded ? g.shooterPoint : g.nextBallPoint);
        showFrame(node, code);
        // Starts at 0.4 of the normal scale; the ScaleBy of 2.5 brings it back to exactly 1.0 in
        // 0.1 s.
        node->setScale(fScaleX * fScaleRetina * 0.4f);
        node->runAction(engine::ScaleBy::create(0.1f, 2.5f));
        return;
    case BallShowKind::Created:
    case BallShowKind::SlideIn:
        // Whether the sprite exists decides the effect, not which of the two kinds was sent: a
        // missing ball appears in place, an existing one is given the new frame and slides in.
        if (!node) {
            auto sprite = BoardView::makeBall(code);
            sprite->setPosition(isLoaded ? g.shooterPoint : g.nextBallPoint);
            layer_.addChild(sprite, 3, tag);
            return;
        }
        showFrame(node, code);
        node->stopAllActions();
        if (isLoaded) {
            // Starting from the next-ball point makes it look as if the waiting ball moves up into
            // the shooter, though each sprite keeps its tag and only changes its frame.
            node->setPosition(g.nextBallPoint);
            node->runAction(slideTo({g.shooterPoint.x - nudge, g.shooterPoint.y}, g.shooterPoint));
        } else {
            // The new next ball enters from beyond the left edge. With fScaleX 1 and the next-ball
            // point at x = 100 it runs from -60 to 80, then to 100.
            node->setPosition(-60.0f * fScaleX, g.nextBallPoint.y);
            node->runAction(slideTo({g.nextBallPoint.x - nudge, g.nextBallPoint.y}, g.nextBallPoint));
        }
        return;
    }
}

bool ShooterView::mirror(const PlayEvent& e, const PlayRules& rules)
{
    using K = PlayEventKind;
    const BoardGeometry& g = rules.board().geometry();
    switch (e.kind) {
    case K::LoadedBall: showBall(kLoadedTag, e.code, e.value, rules); return true;
    case K::NextBall: showBall(kNextTag, e.code, e.value, rules); return true;
    case K::SwapBalls: {
        // Both pointers are fetched before any tag changes; after the first setTag two sprites
        // share a tag and a lookup could return the wrong one.
        engine::Node* oldLoaded = loaded();
        engine::Node* oldNext = next();
        if (!oldLoaded || !oldNext) return true;
        oldLoaded->setTag(kNextTag);
        oldNext->setTag(kLoadedTag);
        // Ends slides still running, so that they don't compete with the swap's own moves.
        oldLoaded->stopAllActions();
        oldNext->stopAllActions();
        const float nudge = 20.0f * fScaleX;
        oldNext->runAction(slideTo({g.shooterPoint.x - nudge, g.shooterPoint.y}, g.shooterPoint));
        oldLoaded->runAction(slideTo({g.nextBallPoint.x + nudge, g.nextBallPoint.y}, g.nextBallPoint));
        return true;
    }
    case K::ShotFired: {
        // Clears a flying ball left from the previous shot, so that the tag stays unique.
        layer_.removeChildByTag(kFlyingTag);
        auto sprite = BoardView::makeBall(e.code);
        sprite->setPosition(e.point);
        layer_.addChild(sprite, 1, kFlyingTag);
        return true;
    }
    case K::BallSnapped:
        // The flying ball stays, nearly transparent, until the ball-settled step.
        if (engine::Node* node = flying()) node->setOpacity(1);
        return false; // the board shows the settled ball
    case K::FlyingBallRemoved: layer_.removeChildByTag(kFlyingTag); return true;
    case K::WallBounce:
        if (engine::Node* node = flying()) node->setPosition(e.point);
        return true;
    case K::HintDotsChanged: rebuildDots(rules); return true;
    case K::HintDotsMoved: moveDots(rules); return true;
    default: return false;
    }
}

void ShooterView::followFlight(const PlayRules& rules)
{
    // With no flight in the rules the sprite keeps its last position.
    if (!rules.flying()) return;
    if (engine::Node* node = flying()) node->setPosition(rules.flyingBallPosition());
}

void ShooterView::removeDots()
{
    // Dot tags run without gaps from kDotTagBase, so a count of 3 removes 3000, 3001 and 3002.
    // dots_ must therefore match the number of dots added.
    for (int i = 0; i < dots_; ++i) batch_.removeChildByTag(kDotTagBase + i);
    dots_ = 0;
}

void ShooterView::rebuildDots(const PlayRules& rules)
{
    // Also resets dots_ to 0, which the loop below relies on as the index of the next tag.
    removeDots();
    const std::string frame = frameName("hint%d.png", rules.hintDotCode());
    for (const HintDot& dot : rules.hintDots()) {
        auto sprite = engine::Sprite::createWithSpriteFrameName(resources(), frame);
        sprite->setScale(fScaleX * fScaleRetina);
        sprite->setPosition(dot.position);
        sprite->setRotation(dot.angle);
        batch_.addChild(sprite, 0, kDotTagBase + dots_);
        ++dots_;
    }
}

void ShooterView::moveDots(const PlayRules& rules)
{
    const auto& dots = rules.hintDots();
    // Sprites are reused while the number of dots is unchanged. That path updates position and
    // angle but not the frame, so a new dot code shows only after a rebuild.
    if (static_cast<int>(dots.size()) != dots_) {
        rebuildDots(rules);
        return;
    }
    for (int i = 0; i < dots_; ++i) {
        if (engine::Node* node = batch_.getChildByTag(kDotTagBase + i)) {
            node->setPosition(dots[i].position);
            node->setRotation(dots[i].angle);
        }
    }
}

} // namespace game
