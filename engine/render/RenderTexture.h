#pragma once
// An off-screen texture that nodes are drawn into, shown through its own sprite.
//
//   rt->clear(0, 0, 0, 0);                 // transparent black
//   rt->begin();
//   rt->visitNode(*mask);                  // each node with its own transform only;
//   rt->visitNode(*child);                 // (0, 0) is the texture's bottom-left corner
//   rt->setAlphaOnly(true);                // restrict drawing to the alpha channel
//   rt->visitNode(*mask);
//   rt->setAlphaOnly(false);
//   rt->end();
//
// Drawing is recorded when asked (e.g. in an update) and carried out on the device
// just before the texture is next drawn. The target holds premultiplied colour; the
// device composites it so that its sprite's normal blend looks like any sprite's.
// With the "erase" blend (zero, one minus source alpha) a quad multiplies what the
// texture holds by (1 - its alpha): with alpha-only drawing that is the mask cut.
#include <memory>

#include "engine/base/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

class Resources;

class RenderTexture : public Node {
public:
    ~RenderTexture() override;
    // Size in points; the pixels are that × the window's pixel ratio.
    static std::shared_ptr<RenderTexture> create(Resources& resources, int width, int height);

    void begin();
    void end();
    void clear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a)
    {
        clear(r, g, b, a);
        begin();
    }
    // Draws the node and its subtree, placed by its own transform within the texture.
    void visitNode(Node& node);
    // Adds the quads of a list drawn as visitNode draws (each node by its own transform,
    // at full opacity): a caller that walked its nodes already, to tell whether they
    // changed, records that walk instead of making another.
    void recordQuads(const DrawList& quads);
    void setAlphaOnly(bool alphaOnly) { alphaOnly_ = alphaOnly; }
    bool isAlphaOnly() const { return alphaOnly_; }

    // The sprite that shows the texture (its blend function can be set).
    const SpritePtr& sprite() const { return sprite_; }
    const TexturePtr& texture() const { return texture_; }
    // What has been recorded since the texture was last drawn.
    const DrawList& pending() const { return pending_; }
    // How many times the content was changed (clear or a begin/end pass).
    std::uint64_t version() const { return version_; }

    void visit(const VisitContext& parent) override;

private:
    friend class FrameRenderer;
    // Appends the recorded passes to `list` (as a render-target block) and forgets them.
    void flushInto(DrawList& list);

    TexturePtr texture_;
    SpritePtr sprite_;
    DrawList pending_;
    DrawList recording_;
    bool drawing_ = false;
    bool alphaOnly_ = false;
    bool pendingStartsWithClear_ = false;
    std::uint64_t version_ = 0;
    int widthPoints_ = 0, heightPoints_ = 0;
};

} // namespace engine
