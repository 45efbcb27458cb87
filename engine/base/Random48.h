// The 48-bit linear congruential generator of the lrand48 family:
//   x' = (0x5DEECE66D * x + 0xB) mod 2^48
// seeded like srand48 and drawn like lrand48, so a seed replays the same game.
#pragma once

#include <cstdint>

namespace engine {

class Random48 {
public:
    Random48() { seed(0); }
    explicit Random48(long s) { seed(s); }

    // srand48's rule: the high 48 bits are the low 32 bits of s, the low 16 bits 0x330E.
    void seed(long s)
    {
        state_ = ((static_cast<uint64_t>(static_cast<uint32_t>(s)) << 16) | 0x330Eu) & kMask;
    }
    // A non-negative random integer in [0, 2^31), as lrand48.
    int32_t next()
    {
        state_ = (kA * state_ + kC) & kMask;
        return static_cast<int32_t>(state_ >> 17);
    }
    // next() % n for n > 0 (the game's way of choosing among n); 0 when n <= 0.
    int32_t nextInt(int32_t n) { return n > 0 ? next() % n : 0; }
    // A double in [0, 1), as drand48.
    double nextDouble()
    {
        state_ = (kA * state_ + kC) & kMask;
        return static_cast<double>(state_) / static_cast<double>(uint64_t{1} << 48);
    }

    uint64_t state() const { return state_; }
    void setState(uint64_t s) { state_ = s & kMask; }

private:
    static constexpr uint64_t kA = 0x5DEECE66Dull;
    static constexpr uint64_t kC = 0xBull;
    static constexpr uint64_t kMask = (uint64_t{1} << 48) - 1;
    uint64_t state_ = 0;
};

} // namespace engine
