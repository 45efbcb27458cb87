/*
 * Ties a device texture to its owner's lifetime. The device is reached through a shared cell that
 * turns null when it goes, so late destruction is harmless.
 */
#include "engine/render/Texture.h"

#include "engine/render/GraphicsDevice.h"

namespace engine {

Texture::Texture(std::string name, GraphicsDevice* device, TextureId id, int w, int h, float scale, bool rt)
    : name_(std::move(name))
    , device_(device ? device->lifetime() : nullptr)
    , id_(id)
    , width_(w)
    , height_(h)
    , scale_(scale > 0 ? scale : 1.0f)
    , renderTarget_(rt)
{}

Texture::~Texture()
{
    if (GraphicsDevice* d = device(); d && id_) d->destroyTexture(id_);
}

} // namespace engine
