#pragma once
// The scene the render benchmarks draw: the game background, 300 balls from the ball
// atlas (a tenth of them turned, a few turning when animated) and 30 labels, at
// 480 × 800 points; in the play case also the level's snow (150 particles, as the play
// screen sets it up) and one ball in flight. Uses the baked resources; missing art just
// draws less.
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/ParticleRain.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Scene.h"

namespace benchscene {

struct Built {
    std::shared_ptr<engine::Scene> scene;
    std::vector<std::shared_ptr<engine::Sprite>> balls;
    std::vector<std::shared_ptr<engine::Node>> labels;
    std::shared_ptr<engine::ParticleRain> snow;
};

// motion: 0 nothing moves, 1 thirty balls turn, 2 one ball flies up and down, 3 the same
// with the snow falling (level play).
inline Built build(engine::Resources& res, int motion)
{
    const bool animated = motion == 1;
    Built b;
    b.scene = engine::Node::create<engine::Scene>();
    res.spriteFrames().addSpriteFramesWithFile("common/bubble.plist", "common/bubble.png");
    auto bg = engine::Sprite::create(res, "background/bg_game.png");
    bg->setPosition(240, 400);
    if (bg->contentSize().width > 0)
        bg->setScale(480 / bg->contentSize().width, 800 / bg->contentSize().height);
    b.scene->addChild(bg, -1);
    auto batch = engine::SpriteBatchNode::create(res, "common/bubble.png", 300);
    b.scene->addChild(batch, 1);
    for (int i = 0; i < 300; ++i) {
        auto s =
            engine::Sprite::createWithSpriteFrameName(res, "bubble_" + std::to_string(1 + i % 7) + ".png");
        const int row = i / 10, col = i % 10;
        s->setPosition(24.0f + 48.0f * col + (row % 2) * 24.0f, 780.0f - 25.0f * row);
        if (i % 10 == 3) {
            s->setRotation(float(i % 90));
            if (animated) s->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 360.0f)));
        }
        batch->addChild(s);
        b.balls.push_back(s);
    }
    if (motion == 3) {
        auto snow = engine::ParticleRain::create();
        snow->setPosition(240, 800);
        snow->life = 4.0f;
        snow->setTexture(res.textures().addImage("background/snow.png"));
        snow->startSize = 6.0f;
        snow->startSizeVar = 6.0f;
        snow->endSize = 15.0f;
        snow->endSizeVar = 15.0f;
        const engine::Color4F white{255.0f, 255.0f, 255.0f, 1.0f};
        snow->startColor = snow->startColorVar = snow->endColor = snow->endColorVar = white;
        snow->seed(7);
        b.scene->addChild(snow, 0);
        b.snow = snow;
    }
    if (motion >= 2) {
        auto ball = engine::Sprite::createWithSpriteFrameName(res, "bubble_3.png");
        ball->setPosition(240, 120);
        ball->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(1.0f, engine::Vec2(120, 500)),
                                     engine::MoveBy::create(1.0f, engine::Vec2(-120, -500)))));
        b.scene->addChild(ball, 3);
    }
    for (int i = 0; i < 30; ++i) {
        std::shared_ptr<engine::Node> l;
        if (i % 2 == 0) {
            l = engine::LabelTTF::create(res, std::to_string(100 * i), "fonts/bauhaus 93.ttf", 24,
                                         engine::Size(100, 30));
        } else {
            l = engine::LabelBMFont::create(res, std::to_string(1000 + i), "fonts/white.fnt");
            l->setScale(0.6f);
        }
        l->setPosition(40.0f + 80.0f * (i % 6), 60.0f + 40.0f * (i / 6));
        b.scene->addChild(l, 2);
        b.labels.push_back(l);
    }
    return b;
}

} // namespace benchscene
