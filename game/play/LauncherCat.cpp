#include "game/play/LauncherCat.h"

#include <cstdio>

#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "game/app/GameContext.h"

namespace game {

namespace {

// Stand-in figure: the head and body of the chosen cat, no poses.
class StandInCat : public LauncherCat {
 public:
  explicit StandInCat(int catNumber) {
    engine::Resources& resources = *gameContext().resources;
    node_ = engine::Node::create();
    char name[48];
    std::snprintf(name, sizeof name, "character%d_body.png", catNumber);
    auto body = engine::Sprite::createWithSpriteFrameName(resources, name);
    body->setAnchorPoint({0.5f, 0.0f});
    node_->addChild(body, 0);
    std::snprintf(name, sizeof name, "character%d_head.png", catNumber);
    auto head = engine::Sprite::createWithSpriteFrameName(resources, name);
    head->setAnchorPoint({0.5f, 0.0f});
    head->setPosition(0.0f, body->contentSize().height * 0.8f);
    node_->addChild(head, 1);
  }
  std::shared_ptr<engine::Node> node() override { return node_; }

 private:
  std::shared_ptr<engine::Node> node_;
};

}  // namespace

std::unique_ptr<LauncherCat> makeLauncherCat(int catNumber) {
  if (catNumber < 1 || catNumber > 5) catNumber = 1;
  return std::make_unique<StandInCat>(catNumber);
}

}  // namespace game
