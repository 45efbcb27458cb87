#pragma once
// What the board tools look like while they are dragged and used: the cursor (hammer,
// brush or colour removal) beside the finger, the blinking highlights of the balls it
// would take, its swing, the flash of the screen, the brush's two strokes across the row
// and the cursor's flight back to its button when it is not used. Shared by level play
// and challenge play; it shows what the item rules report.
#include <memory>
#include <vector>

#include "engine/base/Vec2.h"
#include "game/play/rules/PlayEvent.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine

namespace game {

class BallEffects;
class PlayHud;
class PlayRules;

class ItemToolView {
public:
    static constexpr int kHammerTag = 2007;
    static constexpr int kBrushTag = 2008;
    static constexpr int kColourRemovalTag = 2009;
    static constexpr int kHighlightTagBase = 2200;

    // Cursors, strokes and the flash on `layer`; highlights in `effectsBatch`.
    ItemToolView(engine::Node& layer, engine::Node& effectsBatch, BallEffects& effects, const PlayHud& hud)
        : layer_(layer)
        , batch_(effectsBatch)
        , effects_(effects)
        , hud_(hud)
    {}

    // Mirrors one tool event of the rules; false when the event is not the tools'.
    bool mirror(const PlayEvent& e, const PlayRules& rules);

    engine::Node* cursor() const;
    int highlightCount() const { return static_cast<int>(highlights_.size()); }

private:
    static int tagOf(int item);
    void cursorAction(const PlayEvent& e);
    void rebuildHighlights(const PlayRules& rules);
    void swing(int item);
    void flash();
    void strokes(engine::Vec2 centre);

    engine::Node& layer_;
    engine::Node& batch_;
    BallEffects& effects_;
    const PlayHud& hud_;
    int cursorTag_ = 0;
    std::vector<std::shared_ptr<engine::Sprite>> highlights_;
};

} // namespace game
