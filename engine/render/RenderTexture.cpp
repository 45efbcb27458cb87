/*
 * Records drawing for an off-screen target and replays it later, when the node itself is visited.
 * A pass gathers commands in recording_, end() appends them to pending_, and visit() wraps
 * pending_ in a target block placed ahead of the sprite that shows the result. version_ counts
 * content changes, but reaches the output list only when the flushed passes build on older
 * content.
 */
#include "engine/render/RenderTexture.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Resources.h"
#include "engine/scene/VisitContext.h"

namespace engine {

RenderTexture::~RenderTexture() = default;

std::shared_ptr<RenderTexture> RenderTexture::create(Resources& resources, int width, int height)
{
    auto rt = Node::create<RenderTexture>();
    if (width <= 0 || height <= 0) {
        log("RenderTexture: bad size %dx%d", width, height);
        width = std::max(width, 1);
        height = std::max(height, 1);
    }
    rt->widthPoints_ = width;
    rt->heightPoints_ = height;
    const float ratio = resources.pixelRatio();
    // Pixels round to the nearest and stay at least 1: 101 points at a ratio of 1.5 is 151.5, so
    // 152 pixels.
    const int pw = std::max(1, int(std::lround(width * ratio))),
              ph = std::max(1, int(std::lround(height * ratio)));
    GraphicsDevice* dev = resources.device();
    const TextureId id = dev ? dev->createRenderTarget(pw, ph) : 0;
    // With no render target the texture gets a null device, so its destructor has nothing to
    // release, yet its size is still known.
    rt->texture_ = std::make_shared<Texture>("rendertexture", id ? dev : nullptr, id, pw, ph, ratio, true);
    rt->sprite_ = Sprite::createWithTexture(rt->texture_);
    // The texture's picture is upright (its first row is its top), like any image.
    rt->setContentSize(Size(float(width), float(height)));
    // The sprite is anchored at its centre, so this puts its bottom-left corner on this node's (0,
    // 0).
    rt->sprite_->setPosition(width * 0.5f, height * 0.5f);
    rt->addChild(rt->sprite_);
    return rt;
}

void RenderTexture::clear(float r, float g, float b, float a)
{
    auto to8 = [](float v) {
        return std::uint8_t(std::lround(std::fmax(0.0f, std::fmin(1.0f, v)) * 255.0f));
    };
    DrawColor c{to8(r), to8(g), to8(b), to8(a)};
    // Within a pass the clear keeps its place among the recorded commands, and end() counts the
    // change.
    if (drawing_) {
        recording_.addClear(c);
        return;
    }
    // A clear covers everything recorded before it.
    pending_.clear();
    pending_.addClear(c);
    pendingStartsWithClear_ = true;
    ++version_;
}

void RenderTexture::begin()
{
    if (drawing_) return;
    drawing_ = true;
    recording_.clear();
}

void RenderTexture::end()
{
    if (!drawing_) return;
    drawing_ = false;
    alphaOnly_ = false;
    // Passes add up until the next flush, so several begin/end pairs between two draws reach the
    // target in order.
    pending_.append(recording_);
    recording_.clear();
    ++version_;
}

void RenderTexture::visitNode(Node& node)
{
    if (!drawing_) {
        log("RenderTexture: visitNode outside begin/end is ignored");
        return;
    }
    // Commands before this index come from earlier calls in the same pass and must keep the
    // alphaOnly flag they have.
    const std::size_t from = recording_.size();
    node.visit(VisitContext{recording_, AffineTransform::identity(), 1.0f});
    if (alphaOnly_) {
        // Commands are copied in: mark the ones just recorded as alpha-only.
        DrawList marked;
        // A visited RenderTexture flushes its own target block into this recording, so target
        // commands have to be copied along with quads and clears.
        for (std::size_t i = 0; i < recording_.size(); ++i) {
            DrawCommand c = recording_.commands()[i];
            if (i >= from && c.kind == DrawCommand::Kind::Quad) c.alphaOnly = true;
            if (c.kind == DrawCommand::Kind::Quad) marked.addQuad(c);
            else if (c.kind == DrawCommand::Kind::Clear) marked.addClear(c.color);
            else if (c.kind == DrawCommand::Kind::BeginTarget)
                marked.beginTarget(c.texture, c.targetWidth, c.targetHeight);
            else marked.endTarget();
        }
        recording_ = std::move(marked);
    }
}

void RenderTexture::recordQuads(const DrawList& quads)
{
    if (!drawing_) {
        log("RenderTexture: recordQuads outside begin/end is ignored");
        return;
    }
    for (DrawCommand c : quads.commands()) {
        if (c.kind != DrawCommand::Kind::Quad) continue;
        c.alphaOnly = c.alphaOnly || alphaOnly_;
        recording_.addQuad(c);
    }
}

void RenderTexture::flushInto(DrawList& list)
{
    if (pending_.empty()) return;
    list.beginTarget(texture_->id(), float(widthPoints_), float(heightPoints_));
    list.append(pending_);
    list.endTarget();
    // Passes that draw over older content make the picture depend on history.
    if (!pendingStartsWithClear_) list.addVersion(version_);
    // Forgetting the passes makes each run once; a later pass without a clear then draws over what
    // the target holds.
    pending_.clear();
    pendingStartsWithClear_ = false;
}

void RenderTexture::visit(const VisitContext& parent)
{
    if (!isVisible()) return;
    // The target has to be filled before the sprite's quad samples it. While the node is
    // invisible, its passes stay pending.
    flushInto(parent.list);
    Node::visit(parent);
}

} // namespace engine
