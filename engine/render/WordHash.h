// A fast 64-bit hash over whole words, for telling frames and screen tiles apart (a
// byte-at-a-time hash showed in frame profiles). Two different frames practically never
// hash the same; it is not for anything that must resist a chosen collision.
#pragma once

#include <cstdint>
#include <cstring>

namespace engine {

struct WordHash {
    std::uint64_t h = 1469598103934665603ull;

    template <class T> void add(const T& v)
    {
        static_assert(sizeof(T) <= 8);
        std::uint64_t w = 0;
        std::memcpy(&w, &v, sizeof(T));
        h ^= (w + sizeof(T)) * 0x9e3779b97f4a7c15ull;
        h = ((h << 29) | (h >> 35)) * 0xbf58476d1ce4e5b9ull;
    }
};

} // namespace engine
