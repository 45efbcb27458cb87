/*
 * Builds a small scene that works with or without a resource store: init picks sprites or empty
 * boxes for the same marker and button, and update then moves the marker each frame. update finds
 * the marker by kMarkerTag and not through a stored pointer, so the tag is what ties the two
 * methods together.
 */
#include "game/menus/PlaceholderScene.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"

namespace game {

namespace {

std::shared_ptr<engine::Node> box(float w, float h)
{
    auto n = engine::Node::create();
    n->setContentSize({w, h});
    return n;
}

// The button's face: the item pad with a word on it, or a bare box.
std::shared_ptr<engine::Node> buttonFace(engine::Resources* resources, float scale)
{
    // The bare box ignores scale, so without resources the three button faces have the same size.
    if (!resources) return box(200, 80);
    auto pad = engine::Sprite::createWithSpriteFrameName(*resources, "item_pad.png");
    pad->setAnchorPoint({0, 0});
    pad->setScale(scale);
    auto label = engine::LabelBMFont::create(*resources, "Tap", "fonts/white.fnt", engine::TextAlign::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(pad->contentSize().width / 2, pad->contentSize().height / 2);
    label->setScale(0.6f);
    pad->addChild(label);
    auto face = engine::Node::create();
    // The pad's content size does not include its scale, so the wrapper is given the scaled size:
    // a pad 100 wide at scale 1.5 makes a face 150 wide. The pad's corner anchor makes it fill the
    // wrapper exactly.
    face->setContentSize(pad->contentSize() * scale);
    face->addChild(pad);
    return face;
}

} // namespace

std::shared_ptr<engine::Scene> PlaceholderScene::scene(engine::Resources* resources)
{
    return engine::Node::create<PlaceholderScene>(resources);
}

bool PlaceholderScene::init()
{
    std::shared_ptr<engine::Node> marker;
    if (resources_) {
        // Both atlases have to be loaded before a sprite is made by frame name, which happens
        // below for the marker and again in buttonFace.
        resources_->spriteFrames().addSpriteFramesWithFile("common/bubble.plist", "common/bubble.png");
        resources_->spriteFrames().addSpriteFramesWithFile("common/common1.plist", "common/common1.png");
        auto bg = engine::Sprite::create(*resources_, "background/bg_game.png");
        bg->setPosition(240, 400);
        addChild(bg, -1);
        auto title = engine::LabelBMFont::create(*resources_, "Fizzpaw Land", "fonts/gold.fnt",
                                                 engine::TextAlign::Center);
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(240, 680);
        addChild(title, 0);
        marker = engine::Sprite::createWithSpriteFrameName(*resources_, "bubble_1.png");
    } else {
        marker = box(40, 40);
    }
    marker->setAnchorPoint({0.5f, 0.5f});
    marker->setPosition(240, 560);
    addChild(marker, 0, kMarkerTag);

    auto button = engine::MenuItemSprite::create(
        buttonFace(resources_, 1.5f), buttonFace(resources_, 1.65f), buttonFace(resources_, 1.5f),
        [](engine::MenuItem&) { engine::log("placeholder button pressed"); });
    button->setTag(kButtonTag);
    button->setPosition(240, 300);
    addChild(engine::Menu::create(button), 1, kMenuTag);

    scheduleUpdate();
    return true;
}

void PlaceholderScene::update(float dt)
{
    // Glide across the middle of the window, two seconds per swing.
    phase_ += dt;
    float width = director() ? director()->winSize().width : 480.0f;
    // With a width of 480 the centre is 240 and the swing 144 to each side: at phase 0.5 the sine
    // is 1 and x is 384, at phase 1.5 it is -1 and x is 96.
    if (auto* marker = getChildByTag(kMarkerTag))
        marker->setPositionX(width * (0.5f + 0.3f * std::sin(phase_ * 3.14159265f)));
}

} // namespace game
