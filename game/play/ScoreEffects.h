#pragma once
// The floating texts of play: the pool of 30 score labels ("10", "30", ...), the praise
// pictures of a large burst, the combo message and the ready-go picture. Which label of
// the pool to use and when a message shows is the rules' choice; this only draws it.
#include <array>
#include <memory>

#include "engine/base/Vec2.h"
#include "game/play/rules/PlayEvent.h"

namespace engine {
class LabelTTF;
class Node;
class Resources;
} // namespace engine

namespace game {

class ScoreEffects {
public:
    static constexpr int kLabelCount = 30;

    // `layer` holds the labels (z-order 1) and the combo texts (z-order 5); `topBatch`
    // holds the praise and combo pictures.
    ScoreEffects(engine::Node& layer, engine::Node& topBatch)
        : layer_(layer)
        , topBatch_(topBatch)
    {}

    // The 30 empty white TrueType labels (font `fontList`, 24 x fScaleX, box 100 x 30),
    // at (0, 0) on the layer, z-order 1.
    void createLabelPool(engine::Resources& resources);
    engine::LabelTTF* label(int slot) const;

    // showGetScoreLabelTTF: label `slot` shows "points" at p, rises 50 points while it
    // fades out over 0.5 s, then is emptied.
    void showScoreLabel(int slot, int points, engine::Vec2 p);
    // showGoodMessage: praise tier 1-4 at p.
    void showGoodMessage(int tier, engine::Vec2 p);
    // showComboMessage: "txt_combo.png", "x v" and "v x 50" at p.
    void showComboMessage(engine::Vec2 p, int value, engine::Resources& resources);
    // The ready-go picture at the centre of the window, z-order 2.
    void showReadyGo(engine::Vec2 centre);

    bool mirror(const PlayEvent& e, engine::Resources& resources);

private:
    engine::Node& layer_;
    engine::Node& topBatch_;
    std::array<std::shared_ptr<engine::LabelTTF>, kLabelCount> labels_{};
};

} // namespace game
