// The range of pixel densities the texture cache accepts from a file: the resource root's
// "content-scale" and an atlas's metadata "scale" (art pixels per point). Anything else is
// a broken or crafted file, and would blow sizes in points up or down without bound.
#pragma once

namespace engine {

inline constexpr float kMinContentScale = 1.0f / 16;
inline constexpr float kMaxContentScale = 16.0f;

} // namespace engine
