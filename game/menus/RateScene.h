#pragma once
// The rate prompt over the success dialog: rate now (the host's rating page; the prompt
// stays until one of the other answers), later (asked again at the next fourth level) and
// never. "israted" keeps the answer; the success dialog ignores its own buttons while the
// prompt is up.

#include <memory>

#include "engine/scene/Layer.h"
#include "game/app/SceneFactory.h"
#include "game/app/StateSource.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemSprite;
class Sprite;
} // namespace engine

namespace game {

class RateScene : public engine::Layer,
                  public StateSource,
                  public SceneFactory<RateScene, BuildFailure::Dropped> {
public:
    using SceneFactory<RateScene, BuildFailure::Dropped>::create;

    static constexpr int kZ = 100;
    static constexpr int kMenuZ = 6;
    static constexpr int kRateNowTag = 1;
    static constexpr int kLaterTag = 2;
    static constexpr int kNeverTag = 3;

    bool init() override;
    void onRateNow();
    void onRateLater();
    void onRateCancel();

    // The answers' centres on the screen: rate_now, later, never.
    void writeState(nlohmann::json& out) const override;

    engine::Sprite* panel() const { return panel_.get(); }
    // The answer's button (kRateNowTag, kLaterTag, kNeverTag), or null.
    engine::MenuItemSprite* button(int tag) const;

private:
    void saveRated();

    std::shared_ptr<engine::Sprite> panel_;
    std::shared_ptr<engine::Menu> menu_;
};

} // namespace game
