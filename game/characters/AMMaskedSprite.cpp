#include "game/characters/AMMaskedSprite.h"

#include <algorithm>

#include "engine/render/Resources.h"
#include "game/app/GameContext.h"

namespace game {

std::shared_ptr<AMMaskedSprite> AMMaskedSprite::initWithMaskSpite(engine::Resources& resources,
                                                                  engine::SpritePtr mask)
{
    auto node = std::make_shared<AMMaskedSprite>();
    if (!node->init(resources, std::move(mask))) return nullptr;
    return node;
}

std::shared_ptr<AMMaskedSprite> AMMaskedSprite::initWithMaskSpite(engine::SpritePtr mask)
{
    engine::Resources* resources = gameContext().resources;
    if (!resources) return nullptr;
    return initWithMaskSpite(*resources, std::move(mask));
}

AMMaskedSprite::AMMaskedSprite() = default;
AMMaskedSprite::~AMMaskedSprite() = default;

bool AMMaskedSprite::init(engine::Resources& resources, engine::SpritePtr mask)
{
    if (!mask || !Node::init()) return false;
    mask_ = std::move(mask);
    // Drawn over the children, the mask keeps (1 - its alpha) of what is there.
    mask_->setBlendFunc(engine::BlendFunc::erase());
    const engine::Rect box = mask_->boundingBox();
    mask_->setPosition(box.size.width / 2, box.size.height / 2);
    texture_ = engine::RenderTexture::create(resources, int(box.size.width), int(box.size.height));
    if (!texture_) return false;
    // Centred on its position, as the window is placed by its centre.
    texture_->setAnchorPoint({0.5f, 0.5f});
    texture_->setPosition(0, 0);
    texture_->sprite()->setBlendFunc(engine::BlendFunc::normal());
    update();
    scheduleUpdate();
    return true;
}

void AMMaskedSprite::addChild(std::shared_ptr<engine::Node> child)
{
    Node::addChild(std::move(child));
    update();
}

void AMMaskedSprite::addChild(std::shared_ptr<engine::Node> child, int z)
{
    Node::addChild(std::move(child), z);
    update();
}

void AMMaskedSprite::addChild(std::shared_ptr<engine::Node> child, int z, int tag)
{
    Node::addChild(std::move(child), z, tag);
    update();
}

void AMMaskedSprite::setPosition(engine::Vec2 p)
{
    if (texture_) texture_->setPosition(p);
    update();
}

engine::Vec2 AMMaskedSprite::position() const { return texture_ ? texture_->position() : Node::position(); }

engine::DrawList AMMaskedSprite::drawChildren() const
{
    // Drawn onto the texture's rectangle: children whose draw bounds lie off it are left out.
    engine::DrawList probe;
    const engine::Size size = mask_->boundingBox().size;
    const engine::Rect window{{0, 0}, size};
    for (const auto& child : children())
        child->visit(engine::VisitContext{probe, engine::AffineTransform::identity(), 1.0f, &window});
    return probe;
}

void AMMaskedSprite::update()
{
    if (texture_) redraw(drawChildren());
}

void AMMaskedSprite::redraw(const engine::DrawList& children)
{
    drawnSignature_ = children.signature();
    texture_->clear(0, 0, 0, 0);
    texture_->begin();
    texture_->visitNode(*mask_);
    // The children as they were just walked, when that walk drew only quads (a texture of
    // their own is drawn where they are visited, and its pending passes went to the walk).
    const bool onlyQuads =
        std::all_of(children.commands().begin(), children.commands().end(),
                    [](const engine::DrawCommand& c) { return c.kind == engine::DrawCommand::Kind::Quad; });
    if (onlyQuads) texture_->recordQuads(children);
    else
        for (const auto& child : this->children()) texture_->visitNode(*child);
    texture_->setAlphaOnly(true);
    texture_->visitNode(*mask_);
    texture_->setAlphaOnly(false);
    texture_->end();
}

void AMMaskedSprite::update(float)
{
    // A window whose children would draw exactly as last time keeps its texture: a list at
    // rest costs a walk of its nodes instead of a redraw of its pixels.
    if (!texture_) return;
    engine::DrawList drawn = drawChildren();
    if (drawnSignature_ && drawn.signature() == *drawnSignature_) return;
    redraw(drawn);
}

void AMMaskedSprite::visit(const engine::VisitContext& parent)
{
    if (!isVisible() || !texture_) return;
    const engine::AffineTransform world = engine::concat(nodeToParentTransform(), parent.world);
    texture_->visit(engine::VisitContext{parent.list, world, drawOpacity(parent)});
}

} // namespace game
