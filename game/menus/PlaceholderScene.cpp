#include "game/menus/PlaceholderScene.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"

namespace fizz {

namespace {
std::shared_ptr<engine::Node> box(float w, float h) {
  auto n = engine::Node::create();
  n->setContentSize({w, h});
  return n;
}
}  // namespace

std::shared_ptr<engine::Scene> PlaceholderScene::scene() { return engine::Node::create<PlaceholderScene>(); }

bool PlaceholderScene::init() {
  auto marker = box(40, 40);
  marker->setAnchorPoint({0.5f, 0.5f});
  marker->setPosition(240, 560);
  addChild(marker, 0, kMarkerTag);

  auto button = engine::MenuItemSprite::create(box(200, 80), box(200, 80), box(200, 80),
                                               [](engine::MenuItem&) { engine::log("placeholder button pressed"); });
  button->setTag(kButtonTag);
  button->setPosition(240, 300);
  addChild(engine::Menu::create(button), 1, kMenuTag);

  scheduleUpdate();
  return true;
}

void PlaceholderScene::update(float dt) {
  // Glide across the middle of the window, two seconds per swing.
  phase_ += dt;
  float width = director() ? director()->winSize().width : 480.0f;
  if (auto* marker = getChildByTag(kMarkerTag))
    marker->setPositionX(width * (0.5f + 0.3f * std::sin(phase_ * 3.14159265f)));
}

}  // namespace fizz
