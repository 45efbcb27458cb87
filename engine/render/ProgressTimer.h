#pragma once
// Shows part of a sprite by a percentage (0..100): as a bar that grows from its
// midpoint along the axes its change rate selects (rate (1, 0) with midpoint (0, y):
// grows from the left; a rate of 0 on an axis keeps that axis whole), or radially,
// sweeping clockwise from twelve o'clock around the midpoint.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { Bar, Radial };

    ProgressTimer();
    static std::shared_ptr<ProgressTimer> create(SpritePtr sprite);

    void setType(Type t) { type_ = t; }
    Type type() const { return type_; }
    void setPercentage(float p);
    float percentage() const { return percentage_; }
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 midpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r) { rate_ = r; }
    Vec2 barChangeRate() const { return rate_; }
    void setReverseDirection(bool r) { reverse_ = r; }
    const SpritePtr& sprite() const { return sprite_; }
    void setSprite(SpritePtr s);

    void draw(const VisitContext& ctx) override;

private:
    void drawBar(const VisitContext& ctx, const DrawCommand& full);
    void drawRadial(const VisitContext& ctx, const DrawCommand& full);

    SpritePtr sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1.0f, 1.0f};
    bool reverse_ = false;
};

} // namespace engine
