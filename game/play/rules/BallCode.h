// The ball codes the shared rules treat apart from the seven colours (1-7).
#pragma once

namespace game {

struct BallCode {
    static constexpr int kFirstColour = 1;
    static constexpr int kLastColour = 7;
    static constexpr int kCoin = 16;
    static constexpr int kBomb = 20;
    static constexpr int kBombItem = 33;
    static constexpr int kRainbow = 35;
    static constexpr int kPiercing = 37;
    static constexpr int kHighest = 37; // a code outside 1-37 is shot as colour 1

    static constexpr bool isColour(int code) { return code >= kFirstColour && code <= kLastColour; }
};

} // namespace game
