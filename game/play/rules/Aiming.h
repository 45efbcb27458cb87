// Aiming arithmetic of the shooter: the angle between two points with the game's exact
// rounding, and the dotted aiming lines (plain and the bouncing guide line of the aiming
// item) as data the scene draws, with the crawl of the dots on their 0.1 s timer.
#pragma once

#include "engine/base/Vec2.h"
#include "game/play/Board.h"
#include "game/play/rules/PlayConfig.h"

#include <vector>

namespace game {

// One aiming dot: where it is and the angle (degrees, counter-clockwise from +x) it
// crawls along. Dot i of a line is the sprite tagged 3000 + i.
struct HintDot {
    engine::Vec2 position;
    float angle = 0.0f;
};

// length * cos / sin of an angle in degrees the way the game takes them: degrees to
// radians (getRadian), the function in double precision, the product back to float.
// Aiming lines and the elastic bump both use them.
float scaledCos(float length, float degrees);
float scaledSin(float length, float degrees);

class Aiming {
public:
    static constexpr float kMinLineAngle = 15.0f; // lines are drawn only from 15 to 165 degrees
    static constexpr float kMaxLineAngle = 165.0f;
    static constexpr int kPlainDots = 30;
    static constexpr int kGuideDots = 50;

    // The angle of q seen from p: whole degrees 0-359 counter-clockwise from +x, with
    // both differences truncated to integers first and the game's own roundings.
    static float getDegreeTwoPoints(engine::Vec2 p, engine::Vec2 q);

    // The dots of the plain line (guide = false, ends at a side wall) or the guide line
    // (guide = true, bounces off the walls) from the shooter towards `target`. Returns
    // false, with no dots, when the angle is outside 15-165 degrees; otherwise sets
    // aimAngle to the line's angle.
    static bool buildLine(const Board& board, const PlayConfig& config, engine::Vec2 target, bool guide,
                          std::vector<HintDot>& dots, float& aimAngle);

    // One tick of the dot timer: every dot crawls 2 * fScaleX along its angle (the guide
    // line's dots bounce off the walls) and starts again at the shooter, with the aim
    // angle, once it comes within 0.6 ball diameters of a ball.
    static void moveDots(const Board& board, const PlayConfig& config, bool guide, float aimAngle,
                         std::vector<HintDot>& dots);

    // True when the centre of a cell with a logical code above 0 lies closer than
    // 0.6 ball diameters to p.
    static bool nearBall(const Board& board, engine::Vec2 p);
};

} // namespace game
