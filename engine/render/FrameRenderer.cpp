/*
 * Builds each frame in one reused DrawList, layering the focus ring, fade and statistics over the
 * scene, then hashes the finished list to decide whether the device has to draw it. The signature
 * of the last submitted list is kept between calls, and invalidate() discards it to force a
 * submission. Timing is gathered at the end of a frame, so the overlay shows figures worked out in
 * an earlier one.
 */
#include "engine/render/FrameRenderer.h"

#include <cmath>
#include <cstdio>

#include "engine/render/GraphicsDevice.h"
#include "engine/scene/Director.h"

namespace engine {

FrameRenderer::FrameRenderer(Director& director, GraphicsDevice* device)
    : director_(director)
    , device_(device)
    , statsStart_(std::chrono::steady_clock::now())
{
    // The callback captures this object's address, so the destructor has to clear it before the
    // director can call it again.
    director_.setFrameDrawer([this](Director&) { drawFrame(); });
}

FrameRenderer::~FrameRenderer() { director_.setFrameDrawer(nullptr); }

namespace {

DrawCommand solidRect(float x0, float y0, float x1, float y1, DrawColor c)
{
    DrawCommand q;
    q.solid = true;
    q.v[0] = {x0, y0, 0, 0};
    q.v[1] = {x1, y0, 0, 0};
    q.v[2] = {x1, y1, 0, 0};
    q.v[3] = {x0, y1, 0, 0};
    q.color = c;
    return q;
}

// Seven segments a..g of each character: 0-9, '.', ' '.
const unsigned char kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

// The point (x, y) is the bottom left of the first character. A digit advances 10 points and a dot
// 4.6, so "60.0" takes 34.6. Any other character, such as a minus sign, leaves a digit-wide blank.
void addText(DrawList& list, const char* text, float x, float y)
{
    const float w = 7, h = 12, t = 1.6f, gap = 3;
    const DrawColor c{255, 255, 255, 255};
    for (const char* p = text; *p; ++p) {
        if (*p == '.') {
            list.addQuad(solidRect(x, y, x + t, y + t, c));
            x += t + gap;
            continue;
        }
        if (*p < '0' || *p > '9') {
            x += w + gap;
            continue;
        }
        const unsigned s = kSegments[*p - '0'];
        if (s & 0x01) list.addQuad(solidRect(x, y + h - t, x + w, y + h, c));         // a (top)
        if (s & 0x02) list.addQuad(solidRect(x + w - t, y + h / 2, x + w, y + h, c)); // b
        if (s & 0x04) list.addQuad(solidRect(x + w - t, y, x + w, y + h / 2, c));     // c
        if (s & 0x08) list.addQuad(solidRect(x, y, x + w, y + t, c));                 // d (bottom)
        if (s & 0x10) list.addQuad(solidRect(x, y, x + t, y + h / 2, c));             // e
        if (s & 0x20) list.addQuad(solidRect(x, y + h / 2, x + t, y + h, c));         // f
        if (s & 0x40) list.addQuad(solidRect(x, y + h / 2 - t / 2, x + w, y + h / 2 + t / 2, c)); // g
        x += w + gap;
    }
}

} // namespace

void FrameRenderer::addStatsOverlay(DrawList& list, float fps, float ms)
{
    char line1[32], line2[32];
    std::snprintf(line1, sizeof line1, "%.1f", double(fps));
    std::snprintf(line2, sizeof line2, "%.2f", double(ms));
    // The dark box goes in first so that the digits land on top of it.
    list.addQuad(solidRect(0, 0, 64, 36, DrawColor{0, 0, 0, 160}));
    addText(list, line1, 4, 20);
    addText(list, line2, 4, 4);
}

void FrameRenderer::invalidate()
{
    // Clearing haveLast_ is what forces the submission; a zero signature alone would not, since a
    // hash may itself be zero.
    lastSignature_ = 0;
    haveLast_ = false;
    if (device_) device_->invalidate();
}

void FrameRenderer::drawFrame()
{
    const auto t0 = std::chrono::steady_clock::now();
    list_.clear();
    director_.drawScene(list_);
    if (auto ring = director_.menuFocus().ring())
        focusRing_.add(list_, device_, *ring, director_.menuFocus().ringStyle(),
                       director_.contentScaleFactor());
    const Director::FadeState fade = director_.fadeState();
    if (fade.active && fade.alpha > 0) {
        const Size win = director_.winSize();
        // The cap at 1 keeps the rounded alpha within a byte: 0.5 gives 128, and 1.2 gives 255.
        list_.addQuad(
            solidRect(0, 0, win.width, win.height,
                      DrawColor{0, 0, 0, std::uint8_t(std::lround(std::fmin(1.0f, fade.alpha) * 255.0f))}));
    }
    if (director_.isDisplayStats()) addStatsOverlay(list_, shownFps_, shownMs_);

    // Hashed after every layer is in, so a change in the ring, the fade or the digits also counts
    // as a new picture.
    const std::uint64_t sig = list_.signature();
    lastSubmitted_ = false;
    if (device_) {
        if (haveLast_ && sig == lastSignature_) {
            ++skipped_;
        } else {
            device_->submit(list_);
            device_->present();
            lastSignature_ = sig;
            haveLast_ = true;
            lastSubmitted_ = true;
            ++submitted_;
        }
    }

    const auto t1 = std::chrono::steady_clock::now();
    ++statsFrames_;
    statsWorkMs_ += std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double elapsed = std::chrono::duration<double>(t1 - statsStart_).count();
    if (elapsed >= 0.5) {
        // At least one frame has been counted by now, so the divisions hold. Skipped frames count
        // too: 30 calls in half a second show as 60.0.
        shownFps_ = float(statsFrames_ / elapsed);
        shownMs_ = float(statsWorkMs_ / statsFrames_);
        statsFrames_ = 0;
        statsWorkMs_ = 0;
        statsStart_ = t1;
    }
}

} // namespace engine
