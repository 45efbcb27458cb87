#pragma once
// Paints the keyboard focus (MenuFocus::ring) over the frame: a rounded line with a soft
// glow round the focused item's box, nine slices of one small texture made here at the
// screen's density, so its corners stay round and its width the same on any button.
#include <cstdint>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/scene/MenuFocus.h"

namespace engine {

class GraphicsDevice;

class FocusRing {
public:
    FocusRing() = default;
    ~FocusRing();
    FocusRing(const FocusRing&) = delete;
    FocusRing& operator=(const FocusRing&) = delete;

    // The corner slice (its side in pixels is `corner`; the texture is 2 corner + 4 wide,
    // its middle four columns and rows the straight edges).
    static Image makeImage(const MenuFocus::RingStyle& style, float pixelRatio, int& corner);

    // Adds the ring's quads (the texture is made on the device at first use; without a
    // device the quads carry no texture).
    void add(DrawList& list, GraphicsDevice* device, const MenuFocus::Ring& ring,
             const MenuFocus::RingStyle& style, float pixelRatio);

private:
    void release();

    GraphicsDevice* device_ = nullptr;
    TextureId texture_ = 0;
    MenuFocus::RingStyle madeFor_;
    float ratio_ = 0.0f;
    int corner_ = 0;
};

} // namespace engine
