#include "engine/render/FocusRing.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GraphicsDevice.h"

namespace engine {

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace

FocusRing::~FocusRing() { release(); }

void FocusRing::release()
{
    if (texture_ && device_ && *device_->lifetime()) device_->destroyTexture(texture_);
    texture_ = 0;
    device_ = nullptr;
}

Image FocusRing::makeImage(const MenuFocus::RingStyle& style, float ratio, int& corner)
{
    const float r = std::max(ratio, 0.25f);
    const float glow = std::max(1.0f, style.glowWidth * r);
    const float radius = std::max(0.0f, style.radius * r);
    const float halfLine = std::max(0.5f, style.lineWidth * r / 2);
    const float rimWidth = r;
    corner = int(std::ceil(radius + glow + halfLine)) + 1;
    const int size = 2 * corner + 4;
    Image img;
    img.width = img.height = size;
    img.pixels.assign(std::size_t(size) * std::size_t(size) * 4, 0);
    // The line runs round a rounded square inset by the glow's width from the edges.
    const float centre = float(size) / 2;
    const float half = centre - glow - halfLine;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float qx = std::fabs(float(x) + 0.5f - centre) - (half - radius);
            const float qy = std::fabs(float(y) + 0.5f - centre) - (half - radius);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            const float sd = outside + std::min(std::max(qx, qy), 0.0f) - radius; // < 0 inside
            const float line = clamp01(halfLine + 0.5f - std::fabs(sd));
            // The rim: a band of one pixel a point just outside the line.
            const float rimCentre = halfLine + rimWidth / 2;
            const float rim = clamp01(rimWidth / 2 + 0.5f - std::fabs(sd - rimCentre));
            float halo = 0;
            if (sd > 0) halo = std::pow(1.0f - clamp01(sd / glow), 1.6f);
            else halo = 0.55f * std::pow(1.0f - clamp01(-sd / (glow / 2)), 2.0f);
            // Straight-alpha "over": the line over the rim over the glow.
            const float layers[3] = {line * float(style.line.a) / 255.0f, rim * float(style.rim.a) / 255.0f,
                                     halo * float(style.glow.a) / 255.0f};
            const Color4B* colours[3] = {&style.line, &style.rim, &style.glow};
            float a = 0, cr = 0, cg = 0, cb = 0; // premultiplied while adding up
            for (int l = 0; l < 3; ++l) {
                const float w = layers[l] * (1 - a);
                cr += w * float(colours[l]->r);
                cg += w * float(colours[l]->g);
                cb += w * float(colours[l]->b);
                a += w;
            }
            if (a <= 0) continue;
            std::uint8_t* p = &img.pixels[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            p[0] = std::uint8_t(std::lround(cr / a));
            p[1] = std::uint8_t(std::lround(cg / a));
            p[2] = std::uint8_t(std::lround(cb / a));
            p[3] = std::uint8_t(std::lround(a * 255));
        }
    }
    return img;
}

void FocusRing::add(DrawList& list, GraphicsDevice* device, const MenuFocus::Ring& ring,
                    const MenuFocus::RingStyle& style, float ratio)
{
    if (device != device_ || ratio != ratio_ || !(style == madeFor_) || (device && !texture_)) {
        release();
        Image img = makeImage(style, ratio, corner_);
        device_ = device;
        if (device) texture_ = device->createTexture(img);
        madeFor_ = style;
        ratio_ = ratio;
    }
    const float r = std::max(ratio, 0.25f);
    const float k = float(corner_) / r; // a corner slice in points
    // The line lies `padding` outside the box; the texture's edge a glow's width (and half
    // the line) beyond it. A fresh move starts the ring a little larger.
    const float out = style.padding + style.glowWidth + style.lineWidth / 2;
    const Vec2 c = ring.box.center();
    const float hw = ring.box.size.width * ring.grow / 2 + out;
    const float hh = ring.box.size.height * ring.grow / 2 + out;
    // On whole pixels, so the slices meet without seams and copy 1:1 where they can.
    const auto snap = [r](float v) { return std::round(v * r) / r; };
    const float kx = std::min(k, hw), ky = std::min(k, hh);
    const float x0 = snap(c.x - hw), x1 = snap(c.x + hw), y0 = snap(c.y - hh), y1 = snap(c.y + hh);
    const float x[4] = {x0, x0 + kx, x1 - kx, x1};
    const float y[4] = {y0, y0 + ky, y1 - ky, y1};
    const float n = float(corner_);
    // Texture columns (and rows, from the top) of the three slices: corner, the middle
    // of the four straight columns, corner.
    const float u[4] = {0, n, n + 4, 2 * n + 4};
    const float um[2] = {n + 1, n + 3};
    const auto alpha = std::uint8_t(std::lround(clamp01(ring.opacity) * 255));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1) continue; // the inside stays clear
            if (x[col + 1] <= x[col] || y[row + 1] <= y[row]) continue;
            const float u0 = col == 1 ? um[0] : u[col], u1 = col == 1 ? um[1] : u[col + 1];
            // Row 0 is the bottom of the screen: the texture's last rows.
            const int tr = 2 - row;
            const float v0 = tr == 1 ? um[0] : u[tr], v1 = tr == 1 ? um[1] : u[tr + 1];
            DrawCommand q;
            q.texture = texture_;
            q.v[0] = {x[col], y[row], u0, v1};
            q.v[1] = {x[col + 1], y[row], u1, v1};
            q.v[2] = {x[col + 1], y[row + 1], u1, v0};
            q.v[3] = {x[col], y[row + 1], u0, v0};
            q.color = DrawColor{255, 255, 255, alpha};
            q.source = this;
            list.addQuad(q);
        }
    }
}

} // namespace engine
