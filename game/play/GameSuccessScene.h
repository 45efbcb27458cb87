#pragma once
// The success dialog: closes a won level (or a challenge run). It shows the best and the
// final score, brings in the stars the score earned one every 0.5 s, and offers home,
// restart and next (home and next for a challenge run). Every fourth level it opens the
// rate prompt over itself until the player has rated; its buttons wait for that prompt.
#include <array>
#include <functional>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Layer.h"
#include "game/app/SceneFactory.h"
#include "game/app/StateSource.h"

namespace engine {
class LabelBMFont;
class MenuItem;
class MenuItemSprite;
class Sprite;
} // namespace engine

namespace game {

class GameSuccessScene : public engine::Layer,
                         public StateSource,
                         public SceneFactory<GameSuccessScene, BuildFailure::Dropped> {
public:
    using SceneFactory<GameSuccessScene, BuildFailure::Dropped>::create;
    using SceneFactory<GameSuccessScene, BuildFailure::Dropped>::scene;

    static constexpr int kHomeTag = 1;
    static constexpr int kRestartTag = 2; // a challenge run's next button has this tag too
    static constexpr int kNextTag = 3;
    static constexpr int kRateTag = 1000;
    static constexpr int kRateZ = 100;

    // The rate prompt, once the program has one (null: none is shown).
    using RateMaker = std::function<std::shared_ptr<engine::Node>()>;
    static void setRateDialogMaker(RateMaker maker);

    bool init() override;
    void backCallBack(engine::MenuItem& sender);
    void onStarEffectTimer(float dt);
    void writeState(nlohmann::json& out) const override;

    int level() const { return level_; }
    int best() const { return best_; }
    int score() const { return score_; }
    int starsToShow() const { return starsToShow_; }
    int starsShown() const { return starsShown_; }
    engine::Sprite* star(int i) const { return i >= 1 && i <= 3 ? stars_[i - 1].get() : nullptr; }
    engine::MenuItemSprite* button(int tag) const;
    engine::LabelBMFont* bestLabel() const { return bestLabel_.get(); }
    engine::LabelBMFont* scoreLabel() const { return scoreLabel_.get(); }

private:
    void readValues();
    void build();

    int level_ = 1;
    int best_ = 0;
    int score_ = 0;
    int target_ = 0;
    int starsToShow_ = 0;
    int starsShown_ = 0;
    bool leaving_ = false;
    std::array<std::shared_ptr<engine::Sprite>, 3> stars_{};
    std::shared_ptr<engine::LabelBMFont> bestLabel_, scoreLabel_;
    std::shared_ptr<engine::MenuItemSprite> home_, restart_, next_;
};

} // namespace game
