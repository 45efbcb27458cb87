/*
 * Simulates a capped number of particles and draws each as a textured quad. emit picks random
 * start values and turns the end values into rates of change per second; update spawns by an
 * accumulated fraction, advances every particle and removes the expired ones. Drawing changes no
 * particle, so all motion depends on the update scheduled on entering the scene.
 */
#include "engine/render/ParticleRain.h"

#include <algorithm>
#include <cmath>

#include "engine/base/SaturatingInt.h"
#include "engine/render/QuadHelpers.h"
#include "engine/scene/Director.h"

namespace engine {

std::shared_ptr<ParticleRain> ParticleRain::create(unsigned total)
{
    auto p = Node::create<ParticleRain>();
    p->total_ = total;
    return p;
}

void ParticleRain::onEnter()
{
    Node::onEnter();
    // A negative spread stands for half the window width. Once replaced it is no longer negative,
    // so entering again keeps it.
    if (posVar.x < 0 && director()) posVar.x = director()->winSize().width * 0.5f;
    scheduleUpdate();
}

void ParticleRain::resetSystem()
{
    particles_.clear();
    emitCounter_ = 0;
    active_ = true;
}

void ParticleRain::emit()
{
    Particle p;
    // Before the spread has been filled in, a negative value counts as 0.
    const float pv = std::max(0.0f, posVar.x);
    p.pos = {pv * rand11(), posVar.y * rand11()};
    const float a = (angle + angleVar * rand11()) * 3.14159265358979f / 180.0f;
    const float v = speed + speedVar * rand11();
    p.dir = {std::cos(a) * v, std::sin(a) * v};
    p.timeToLive = std::max(0.0f, life + lifeVar * rand11());
    auto pick = [&](const Color4F& c, const Color4F& var) {
        return Color4F{c.r + var.r * rand11(), c.g + var.g * rand11(), c.b + var.b * rand11(),
                       c.a + var.a * rand11()};
    };
    p.color = pick(startColor, startColorVar);
    const Color4F end = pick(endColor, endColorVar);
    // Avoids dividing by zero for a particle with no lifetime. Over 4 seconds, alpha going from 1
    // to 0 changes by -0.25 a second.
    const float t = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    p.deltaColor = {(end.r - p.color.r) / t, (end.g - p.color.g) / t, (end.b - p.color.b) / t,
                    (end.a - p.color.a) / t};
    p.size = std::max(0.0f, startSize + startSizeVar * rand11());
    // A negative end size means the particle keeps its start size.
    if (endSize < 0) {
        p.deltaSize = 0;
    } else {
        const float es = std::max(0.0f, endSize + endSizeVar * rand11());
        p.deltaSize = (es - p.size) / t;
    }
    particles_.push_back(p);
}

void ParticleRain::update(float dt)
{
    if (active_ && total_ > 0) {
        // A negative rate is derived from the total: 200 particles living 4 seconds need 50 a
        // second to stay near full.
        const float rate = emissionRate >= 0 ? emissionRate : (life > 0 ? float(total_) / life : 0.0f);
        // The fraction carries over between frames: at 0.8 a frame, the first spawns none and the
        // second reaches 1.6, spawns one and keeps 0.6.
        emitCounter_ += dt * rate;
        while (emitCounter_ >= 1.0f && particles_.size() < total_) {
            emit();
            emitCounter_ -= 1.0f;
        }
        // While full, the backlog is held to one particle, so freed slots are not filled in a
        // burst.
        if (particles_.size() >= total_) emitCounter_ = std::min(emitCounter_, 1.0f);
    }
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        p.dir += gravity * dt;
        p.pos += p.dir * dt;
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                   p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    }
    // Runs after spawning, so the slots freed here are filled in the next update at the earliest.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.timeToLive <= 0; }),
                     particles_.end());
}

void ParticleRain::draw(const VisitContext& ctx)
{
    if (!texture_ || !texture_->valid() || particles_.empty()) return;
    const float op = drawOpacity(ctx);
    const float tw = float(texture_->pixelsWide()), th = float(texture_->pixelsHigh());
    // (Rounded as std::lround does, without a call into the maths library for every channel.)
    auto c8 = [](float v) { return std::uint8_t(saturatingRound(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Particle& p : particles_) {
        // A particle shrunk to nothing is not drawn but still counts towards the total until its
        // time runs out.
        if (p.size <= 0) continue;
        DrawCommand q;
        q.texture = texture_->id();
        q.v[0].u = 0;
        q.v[0].v = th;
        q.v[1].u = tw;
        q.v[1].v = th;
        q.v[2].u = tw;
        q.v[2].v = 0;
        q.v[3].u = 0;
        q.v[3].v = 0;
        const float h = p.size * 0.5f;
        quads::place(q, ctx.world, p.pos.x - h, p.pos.y - h, p.pos.x + h, p.pos.y + h);
        // Colours can drift outside 0 to 1, so alpha is clamped before the opacity scales it.
        q.color = {c8(p.color.r), c8(p.color.g), c8(p.color.b), c8(std::clamp(p.color.a, 0.0f, 1.0f) * op)};
        q.blend = blend;
        q.source = this;
        ctx.list.addQuad(q);
    }
}

} // namespace engine
