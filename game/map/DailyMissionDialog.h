#pragma once
// The daily missions over the level map (tag and z-order 7002, dialog state 6): one row per
// mission not yet collected, in a masked list that drags up and down and settles back. A
// mission under way has a go button that leaves for the frontier level's start dialog; a
// done one has its done badge, and pressing it plays the reward burst and pays the reward
// when the burst ends (DailyMissions::collect), then takes the row out of the list.
//
// The map forwards its touches here while the dialog is open.

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Vec2.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "game/map/DialogParts.h"

namespace engine {
class MenuItemSprite;
class Touch;
} // namespace engine

namespace game {

class AMMaskedSprite;
class SelectLevelScene;

class DailyMissionDialog : public engine::Layer {
public:
    static constexpr int kTag = 7002;
    static constexpr int kZ = 7002;
    static constexpr int kRowButtonTag = 100;
    static constexpr int kEffectZ = 10000;
    static constexpr int kRewardZ = 10001;

    static std::shared_ptr<DailyMissionDialog> open(SelectLevelScene& map);

    explicit DailyMissionDialog(SelectLevelScene& map);

    void listTouchBegan(engine::Touch& touch);
    void listTouchMoved(engine::Touch& touch);
    void listTouchEnded(engine::Touch& touch);

    // A row's button was pressed (row index in the list).
    void dailyBonusAction(int row);
    // Leave for the start dialog of the frontier level.
    void dailyBonusAction1();
    // The reward burst of a done mission's row.
    void dailyBonusAction2(int row);
    // The burst ended: the reward is paid and the row leaves the list.
    void removeDailyItemAction(int mission);

    // Closes (the shared close path of the map runs first; see SelectLevelScene).
    void close();

    void writeState(nlohmann::json& out) const;

    // The keyboard drags the list up and down as a finger does.
    bool scrollsByDrag(bool horizontal) const override { return !horizontal && !rows_.empty(); }
    engine::Rect dragArea() const override;

    int rowCount() const { return int(rows_.size()); }
    engine::Sprite* row(int index) const { return rows_[std::size_t(index)].get(); }
    // The mission a row shows.
    int rowMission(int index) const;
    // Where row index's button is on the screen.
    engine::Vec2 rowButtonOnScreen(int index) const;
    engine::MenuItemSprite* closeButton() const { return close_.get(); }
    AMMaskedSprite* list() const { return list_.sprite.get(); }
    float listWidth() const { return list_.width; }
    float listHeight() const { return list_.height; }
    int selectedRow() const { return selected_; }
    bool collecting() const { return collecting_; }

private:
    void build();
    void addRow(int mission, int k);
    int rowButtonUnder(engine::Vec2 listPoint) const;
    void moveRows(float dy, float seconds);
    float boardHeight() const;

    SelectLevelScene& map_;
    std::shared_ptr<engine::Sprite> panel_;
    dialog::MaskedArea list_;
    std::shared_ptr<engine::MenuItemSprite> close_;
    std::vector<std::shared_ptr<engine::Sprite>> rows_;
    int selected_ = -1;
    bool collecting_ = false;
    engine::Vec2 start_, previous_;
    std::unique_ptr<dialog::KeyboardTargets> keyboard_;
};

} // namespace game
