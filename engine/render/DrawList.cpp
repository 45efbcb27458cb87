#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstring>

namespace engine {

DrawBounds DrawCommand::bounds() const {
  DrawBounds b{v[0].x, v[0].y, v[0].x, v[0].y};
  for (int i = 1; i < 4; ++i) {
    b.minX = std::min(b.minX, v[i].x);
    b.minY = std::min(b.minY, v[i].y);
    b.maxX = std::max(b.maxX, v[i].x);
    b.maxY = std::max(b.maxY, v[i].y);
  }
  return b;
}

void DrawList::addQuad(const DrawCommand& quad) {
  commands_.push_back(quad);
  commands_.back().kind = DrawCommand::Kind::Quad;
}

void DrawList::addClear(DrawColor color) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Clear;
  c.color = color;
  commands_.push_back(c);
}

void DrawList::beginTarget(TextureId target, float w, float h) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::BeginTarget;
  c.texture = target;
  c.targetWidth = w;
  c.targetHeight = h;
  commands_.push_back(c);
}

void DrawList::endTarget() {
  DrawCommand c;
  c.kind = DrawCommand::Kind::EndTarget;
  commands_.push_back(c);
}

void DrawList::append(const DrawList& other) {
  commands_.insert(commands_.end(), other.commands_.begin(), other.commands_.end());
  addVersion(other.extraVersion_);
}

std::size_t DrawList::quadCount() const {
  return std::size_t(std::count_if(commands_.begin(), commands_.end(),
                                   [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::Quad; }));
}

namespace {
// Mixes whole words (a byte-at-a-time hash showed in frame profiles); 64 bits, so two
// different frames practically never hash the same.
struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  template <class T>
  void add(const T& v) {
    static_assert(sizeof(T) <= 8);
    std::uint64_t w = 0;
    std::memcpy(&w, &v, sizeof(T));
    h ^= (w + sizeof(T)) * 0x9e3779b97f4a7c15ull;
    h = ((h << 29) | (h >> 35)) * 0xbf58476d1ce4e5b9ull;
  }
};
}  // namespace

std::uint64_t DrawList::signature() const {
  Fnv f;
  f.add(extraVersion_);
  for (const auto& c : commands_) {
    f.add(c.kind);
    f.add(c.texture);
    for (const auto& v : c.v) {
      f.add(v.x); f.add(v.y); f.add(v.u); f.add(v.v);
    }
    f.add(c.color.r); f.add(c.color.g); f.add(c.color.b); f.add(c.color.a);
    f.add(c.blend.src); f.add(c.blend.dst);
    f.add(c.alphaOnly);
    f.add(c.solid);
    f.add(c.targetWidth); f.add(c.targetHeight);
  }
  return f.h;
}

}  // namespace engine
