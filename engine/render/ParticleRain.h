#pragma once
// The ready-made rain effect: small textured particles emitted along a line (the
// emitter's position ± posVar), falling at an angle with a little gravity, growing
// from a start to an end size and blending from a start to an end colour over their
// life. It draws from a random stream of its own, so particles never change the
// game's random choices. Particles live in the emitter's space.
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Random48.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleRain : public Node {
public:
    static constexpr unsigned kDefaultParticles = 150;

    static std::shared_ptr<ParticleRain> create(unsigned totalParticles = kDefaultParticles);

    void setTexture(TexturePtr t) { texture_ = std::move(t); }
    const TexturePtr& texture() const { return texture_; }

    // Colour components are 0..1 (larger values are clamped when drawn).
    float life = 4.5f, lifeVar = 0.0f;
    float startSize = 4.0f, startSizeVar = 2.0f;
    float endSize = -1.0f, endSizeVar = 0.0f; // -1: the start size throughout
    Color4F startColor{0.7f, 0.8f, 1.0f, 1.0f}, startColorVar{0.0f, 0.0f, 0.2f, 0.1f};
    Color4F endColor{0.7f, 0.8f, 1.0f, 0.5f}, endColorVar{0.0f, 0.0f, 0.0f, 0.0f};
    Vec2 gravity{10.0f, -10.0f};
    float speed = 130.0f, speedVar = 30.0f;
    float angle = -90.0f, angleVar = 5.0f; // degrees, counter-clockwise from +x
    Vec2 posVar{-1.0f, 0.0f};              // x < 0: half the window's width on enter
    float emissionRate = -1.0f;            // per second; < 0: total / life
    BlendFunc blend = BlendFunc::normal();

    void setTotalParticles(unsigned n) { total_ = n; }
    unsigned totalParticles() const { return total_; }
    std::size_t particleCount() const { return particles_.size(); }
    void seed(long s) { random_.seed(s); }
    void stopSystem() { active_ = false; }
    void resetSystem();

    void onEnter() override;
    void update(float dt) override;
    void draw(const VisitContext& ctx) override;

private:
    struct Particle {
        Vec2 pos, dir;
        Color4F color, deltaColor;
        float size, deltaSize, timeToLive;
    };
    float rand11() { return float(random_.nextDouble() * 2.0 - 1.0); }
    void emit();

    TexturePtr texture_;
    Random48 random_{20260101};
    std::vector<Particle> particles_;
    unsigned total_ = kDefaultParticles;
    float emitCounter_ = 0;
    bool active_ = true;
};

} // namespace engine
