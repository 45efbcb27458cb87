/*
 * Shows the missions still under way or done as draggable rows, and turns a tap on a row's button
 * into either a jump to a start dialog or a reward animation. The touch handlers do their own hit
 * test in list coordinates and keep the touched row in selected_ from touch down to touch up;
 * dailyBonusAction then branches on the mission's stored state. A row's index changes when an
 * earlier row leaves, so each board carries its mission number as its user object. Payment goes
 * through the map, so closing the dialog during the animation does not lose it.
 */
#include "game/map/DailyMissionDialog.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Touch.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/app/MenuButtons.h"
#include "game/characters/AMMaskedSprite.h"
#include "game/map/DailyMissions.h"
#include "game/map/DialogParts.h"
#include "game/map/SelectLevelScene.h"

namespace game {

using namespace dialog;

namespace {

std::string ballFrame(int ball)
{
    char name[32];
    std::snprintf(name, sizeof name, "bubble_%d.png", ball);
    return name;
}

constexpr float kTopRow = 0.75f;    // the first row's y, of the list's height
constexpr float kBottomRow = 0.18f; // the last row's lowest resting y

} // namespace

std::shared_ptr<DailyMissionDialog> DailyMissionDialog::open(SelectLevelScene& map)
{
    // The map is locked but its touch handling is switched on, because the list handlers of this
    // dialog get their touches from the map.
    map.lockMap(true);
    map.setTouchEnabled(true);
    auto dialog = std::make_shared<DailyMissionDialog>(map);
    dialog->build();
    map.addChild(dialog, kZ, kTag);
    // The dialog starts as a point near the top right of the window and slides to (0, 0) while it
    // grows.
    dialog->setPosition(0.9f * W(), 0.8f * H());
    dialog->setScale(0.0f);
    dialog->runAction(
        engine::Spawn::create(engine::MoveTo::create(0.4f, {0, 0}), engine::ScaleTo::create(0.4f, 1.0f)));
    map.setDialogState(SelectLevelScene::kDailyBonusOpen);
    return dialog;
}

DailyMissionDialog::DailyMissionDialog(SelectLevelScene& map)
    : map_(map)
{}

void DailyMissionDialog::build()
{
    setFocusScope(true); // the keyboard stays in the dialog
    setAnchorPoint({0, 0});
    setContentSize(winSize);
    panel_ = CommonUtiles::newSprite("background/dlg_bg.png", W() / 2, H() / 2, this, 0, true, 1.0f);
    crownPanel(*panel_, "title_dailybonus.png", 1);

    // The list has to exist before the first addRow, which takes its size and its parent from it.
    list_ = addMaskedArea(*this, "background/daily_mask.png");

    GameSettings s = settings();
    // k counts the rows shown, not the missions, so a collected mission leaves no gap: with
    // mission 1 taken, mission 2 gets slot 1.
    int k = 0;
    for (int m = 0; m < DailyMissions::kCount; ++m) {
        const int state = s.dailyMission(m);
        if (state == DailyMissions::kUnderWay || state == DailyMissions::kDone) addRow(m, k++);
    }

    const engine::Size b = panel_->contentSize();
    // The callback holds the map weakly. The map holds this dialog and the dialog holds the
    // button, so a strong pointer would close a ring of owners. The press goes to the map's
    // backCallBack and not straight to close().
    close_ = makeMenuButton(
        ButtonSource::AtlasFrame, "btn_dlg_close.png", "btn_dlg_close.png", "btn_dlg_close.png",
        0.95f * b.width, 0.95f * b.height, 1.0f, SelectLevelScene::kCloseDialogTag,
        [weak = std::weak_ptr<SelectLevelScene>(
             std::static_pointer_cast<SelectLevelScene>(map_.shared_from_this()))](engine::MenuItem& sender) {
            if (auto map = weak.lock()) map->backCallBack(sender);
        });
    auto menu = engine::Menu::create(close_);
    menu->setPosition(0, 0);
    panel_->addChild(menu, 2);

    // The rows' buttons are hit-tested by the list: the keyboard gets items over them.
    keyboard_ = std::make_unique<KeyboardTargets>(
        *this, 3, int(rows_.size()),
        [this](int i) -> std::optional<engine::Rect> {
            // The number of items is fixed when the dialog is built, so once a row has been taken
            // out the surplus item gets no box and is hidden.
            if (i >= int(rows_.size())) return std::nullopt;
            const engine::Node* button = rows_[std::size_t(i)]->getChildByTag(kRowButtonTag);
            if (!button) return std::nullopt;
            const engine::Size size = button->boundingBox().size;
            // The button's box is in board points, so the board's scale is applied to get its size
            // in the window: 100 wide on a board scaled by 0.8 gives 80.
            const float sx = rows_[std::size_t(i)]->scaleX(), sy = rows_[std::size_t(i)]->scaleY();
            const engine::Vec2 c = rowButtonOnScreen(i);
            return engine::Rect{c.x - size.width * sx / 2, c.y - size.height * sy / 2, size.width * sx,
                                size.height * sy};
        },
        [this](engine::Vec2 p) { return !collecting_ && list_.contains(p); });
    keyboard_->follow();
    schedule([this](float) { keyboard_->follow(); }, "DailyMissionDialog::keyboardTargets");
}

// This is the same centred rectangle that MaskedArea::contains tests, so a keyboard drag starts
// where the list handlers accept it.
engine::Rect DailyMissionDialog::dragArea() const
{
    return {W() / 2 - list_.width / 2, H() / 2 - list_.height / 2, list_.width, list_.height};
}

// Builds the board of mission m at slot k. Rows are 1.05 row heights apart: in a list 400 high
// with rows 80 high, slots 0, 1 and 2 lie at y 300, 216 and 132.
void DailyMissionDialog::addRow(int m, int k)
{
    GameSettings s = settings();
    auto board = frame("btn_board.png");
    board->setScale(fN());
    board->setUserObject(m);
    const float rowHeight = scaledHeight(*board);
    board->setPosition(0.5f * list_.width, kTopRow * list_.height - float(k) * 1.05f * rowHeight);

    const DailyMissions::Reward reward = DailyMissions::reward(m);
    putAt(*board, frame(ballFrame(m + 31)), 0.1f, 0.5f);
    char name[32];
    std::snprintf(name, sizeof name, "daily_%d.png", m + 1);
    auto what = frame(name);
    what->setScale(0.9f);
    putAt(*board, what, 0.43f, 0.65f);
    auto amount = frame("daily_amount.png");
    amount->setScaleX(0.8f);
    putAt(*board, amount, 0.27f, 0.3f);
    auto coin = frame("coin.png");
    coin->setScale(0.7f);
    putAt(*board, coin, 0.41f, 0.3f);
    putAt(*board, label(std::to_string(reward.coins), 0.5f), 0.49f, 0.35f);
    // Only missions 0 and 1 pay an item in kRewards. dailyBonusAction2 makes the same test, so
    // both places must follow a change to that table.
    if (m < 2) {
        auto item = frame(ballFrame(reward.itemBall));
        item->setScale(0.6f);
        putAt(*board, item, 0.59f, 0.3f);
        putAt(*board, label(std::to_string(reward.itemCount), 0.5f), 0.65f, 0.35f);
    }

    if (s.dailyMission(m) == DailyMissions::kUnderWay) {
        auto go = frame("btn_buy.png");
        go->setScale(0.75f);
        go->setUserObject(m);
        auto ok = frame("daily_ok.png");
        ok->setScale(1.2f);
        putAt(*go, ok, 0.5f, 0.5f);
        // Both branches put their picture under kRowButtonTag, by which the hit test, the keyboard
        // and the press animation find it. rowButtonOnScreen relies on it being there.
        putAt(*board, go, 0.85f, 0.35f, 1, kRowButtonTag);
        char progress[32];
        std::snprintf(progress, sizeof progress, "%d / %d", DailyMissions::stepsDone(s, m),
                      DailyMissions::stepsNeeded(m));
        auto text = label(progress, 0.5f, "fonts/waitfont.fnt");
        text->setPosition(0.85f * board->contentSize().width, 1.2f * go->contentSize().height);
        // The text hangs on the board and not on the button, so the press animation does not scale
        // it.
        board->addChild(text, 1);
    } else {
        auto done = frame("daily_complete.png");
        done->setScale(0.75f);
        done->setUserObject(m);
        putAt(*board, done, 0.85f, 0.5f, 1, kRowButtonTag);
    }
    // Without a mask sprite the board is not shown, but it still enters rows_.
    if (list_.sprite) list_.sprite->addChild(board, 0);
    rows_.push_back(board);
}

int DailyMissionDialog::rowMission(int index) const { return rows_[std::size_t(index)]->userObject(); }

float DailyMissionDialog::boardHeight() const { return rows_.empty() ? 0.0f : scaledHeight(*rows_.front()); }

// Takes a point in list coordinates and returns the row whose button holds it, or -1. Carrying the
// point into each board's own space accounts for both the scroll position and the scale of the
// row.
int DailyMissionDialog::rowButtonUnder(engine::Vec2 p) const
{
    for (int i = 0; i < rowCount(); ++i) {
        const engine::Sprite& board = *rows_[std::size_t(i)];
        const engine::Node* button = board.getChildByTag(kRowButtonTag);
        if (!button) continue;
        // The button's rectangle, as drawn, in list coordinates.
        const engine::Vec2 inBoard = board.parentToNodeTransform().apply(p);
        if (button->boundingBox().containsPoint(inBoard)) return i;
    }
    return -1;
}

// Goes the opposite way to rowButtonUnder: from board points to list points, then to the window
// through toScene. The dialog's own scale while it opens or closes is not counted.
engine::Vec2 DailyMissionDialog::rowButtonOnScreen(int index) const
{
    const engine::Sprite& board = *rows_[std::size_t(index)];
    const engine::Node* button = board.getChildByTag(kRowButtonTag);
    const engine::Rect r = button->boundingBox();
    const engine::Vec2 inList =
        board.nodeToParentTransform().apply({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    return list_.toScene(inList);
}

// Shifts the rows by the same amount, which keeps their spacing. Zero seconds moves them at once,
// as a drag needs; a positive time lets them glide.
void DailyMissionDialog::moveRows(float dy, float seconds)
{
    for (const auto& board : rows_) {
        if (seconds <= 0) {
            board->setPositionY(board->positionY() + dy);
        } else {
            board->runAction(engine::MoveBy::create(seconds, {0, dy}));
        }
    }
}

// The start point is stored even when it lies outside the list, since listTouchEnded measures the
// whole gesture from it. A hit only marks the row; nothing is triggered until the finger lifts.
void DailyMissionDialog::listTouchBegan(engine::Touch& touch)
{
    start_ = previous_ = touch.location();
    if (!list_.contains(start_)) return;
    if (const int hit = rowButtonUnder(list_.toLocal(start_)); hit >= 0) selected_ = hit;
}

void DailyMissionDialog::listTouchMoved(engine::Touch& touch)
{
    const engine::Vec2 current = touch.location();
    // previous_ stays as it was while the finger is outside, so on its return the rows make up the
    // whole distance in one step: leaving at y 300 and coming back at 340 moves them by 40.
    if (!list_.contains(current)) return;
    moveRows(current.y - previous_.y, 0);
    previous_ = current;
}

void DailyMissionDialog::listTouchEnded(engine::Touch& touch)
{
    if ((touch.location() - start_).length() > 2.0f) selected_ = -1; // a drag is no press
    if (rows_.empty()) return;
    if (selected_ >= 0) {
        // Touches stop while the chosen action plays out. On the reward path removeDailyItemAction
        // switches them on again.
        map_.setTouchEnabled(false);
        if (engine::Node* button = rows_[std::size_t(selected_)]->getChildByTag(kRowButtonTag)) {
            // 0.75 is the resting scale given in addRow. The 0.3 seconds here fit into the 0.5
            // second delay before the action starts.
            button->runAction(engine::Sequence::create(
                engine::EaseSineInOut::create(engine::ScaleTo::create(0.2f, 0.9f)),
                engine::EaseSineInOut::create(engine::ScaleTo::create(0.1f, 0.75f))));
        }
        dailyBonusAction(selected_);
        return;
    }
    const float top = kTopRow * list_.height;
    const float firstY = rows_.front()->positionY(), lastY = rows_.back()->positionY();
    // With a list 400 high the resting heights are 300 for the first row and 72 for the last. A
    // first row at 260 gives d = 40. If the first row is at 300 or higher and the last is at 100,
    // d is -28. Fewer than four rows go back to the top wherever they were dragged.
    float d = 0;
    if (firstY < top || rows_.size() < 4) {
        d = top - firstY;
    } else if (lastY > kBottomRow * list_.height) {
        d = kBottomRow * list_.height - lastY;
    }
    if (d != 0) moveRows(d, 0.3f);
}

void DailyMissionDialog::dailyBonusAction(int row)
{
    selected_ = -1;
    if (row < 0 || row >= rowCount()) return;
    const int m = rowMission(row);
    CommonUtiles::playBtnClkSound(5);
    // The branch depends on the state stored now, not on the picture the row was built with.
    if (settings().dailyMission(m) == DailyMissions::kUnderWay) {
        scheduleOnce([this](float) { dailyBonusAction1(); }, "DailyMissionDialog::go", 0.5f);
    } else {
        // Set before the delay, so the keyboard's area test already refuses the row buttons while
        // the reward is on its way.
        collecting_ = true;
        scheduleOnce([this, row](float) { dailyBonusAction2(row); }, "DailyMissionDialog::burst", 0.5f);
    }
}

// Opens the start view at once, while this dialog is still shrinking and removes itself half a
// second later. With 12 levels completed it passes 13.
void DailyMissionDialog::dailyBonusAction1()
{
    SelectLevelScene& map = map_;
    map.onMetaDialogLeft();
    runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.5f, 0.0f),
                              engine::MoveTo::create(0.5f, {0.9f * W(), 0.9f * H()})),
        engine::RemoveSelf::create()));
    map.showStartView(map.completedLevels() + 1);
}

// Runs two independent animations from the row's place: the burst is removed after 2.6 seconds (1
// + 1 + 0.1 + 0.5), and the prize pays after 3.5 (1 + 1 + 1.5).
void DailyMissionDialog::dailyBonusAction2(int row)
{
    if (row < 0 || row >= rowCount()) return;
    const engine::Sprite& board = *rows_[std::size_t(row)];
    const int m = board.userObject();
    // Only the height follows the row; x is the middle of the window. In a window 960 high with a
    // list 400 high, a row at y 300 gives 480 + (300 - 200) = 580.
    const engine::Vec2 p{W() / 2, H() / 2 + (board.positionY() - 0.5f * list_.height)};

    // The burst: a turning glow and a ring that grows and fades, then removes the whole.
    auto effect = engine::Node::create();
    effect->setPosition(p);
    effect->setScale(fN());
    auto glow = image("background/effect_rotate.png");
    glow->setScale(0.0f);
    glow->setOpacity(0);
    glow->runAction(engine::ScaleTo::create(1.0f, 1.0f));
    glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.1f, 30)));
    glow->runAction(engine::FadeIn::create(0.5f));
    effect->addChild(glow, 0, 1);
    auto star = frame("effect_2.png");
    star->setOpacity(0);
    star->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.1f, 36)));
    star->runAction(engine::ScaleTo::create(1.0f, 1.0f));
    star->runAction(engine::FadeIn::create(0.5f));
    effect->addChild(star, 0, 2);
    auto ring = frame("effect_6.png");
    ring->setScale(0.0f);
    // A plain pointer is captured because the ring that runs the callback is a child of this node;
    // a shared pointer would make the node keep itself alive.
    engine::Node* effectNode = effect.get();
    ring->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.0f), engine::ScaleTo::create(1.0f, 6.0f),
                                 engine::FadeOut::create(0.1f), engine::DelayTime::create(0.5f),
                                 engine::CallFunc::create([effectNode] { effectNode->removeFromParent(); })));
    effect->addChild(ring, 0, 3);
    map_.addChild(effect, kEffectZ);

    // The reward itself flies to the corner; it is paid when it gets there.
    const DailyMissions::Reward reward = DailyMissions::reward(m);
    auto prize = engine::Node::create();
    prize->setPosition(p);
    prize->setScale(0.0f);
    auto money = frame("money_1.png");
    const engine::Size ms = money->contentSize();
    money->setPosition(m < 2 ? -0.7f * ms.width : 0.0f, 0);
    putAt(*money, label(std::to_string(reward.coins), 0.7f), 0.8f, 0.25f);
    prize->addChild(money);
    if (m < 2) {
        auto item = frame(ballFrame(reward.itemBall));
        item->setPosition(0.8f * item->contentSize().width, 0);
        putAt(*item, label(std::to_string(reward.itemCount), 0.7f), 0.7f, 0.25f);
        prize->addChild(item);
    }
    // The reward belongs to the map: closing the dialog does not stop it, and the row is
    // taken out only if the dialog is still there.
    std::weak_ptr<DailyMissionDialog> weak = std::static_pointer_cast<DailyMissionDialog>(shared_from_this());
    SelectLevelScene* map = &map_;
    engine::Node* prizeNode = prize.get();
    prize->runAction(engine::Sequence::create(
        engine::ScaleTo::create(1.0f, 1.2f * fN()), engine::DelayTime::create(1.0f),
        engine::MoveTo::create(1.5f, {W(), H()}), engine::CallFunc::create([weak, map, m, prizeNode] {
            if (auto dialog = weak.lock()) {
                dialog->removeDailyItemAction(m);
            } else {
                // With the dialog gone the map pays directly. Touches were switched off at the
                // press and come back only if the map has some dialog open by now.
                map->collectDailyReward(m);
                map->setTouchEnabled(map->dialogState() != SelectLevelScene::kNoDialog);
            }
            prizeNode->removeFromParent();
        })));
    map_.addChild(prize, kRewardZ);
}

// Pays before looking for the row, so the payment does not depend on finding it. The search goes
// by mission number because the callback carries that and not an index.
void DailyMissionDialog::removeDailyItemAction(int m)
{
    map_.collectDailyReward(m);
    collecting_ = false;
    int row = -1;
    for (int i = 0; i < rowCount(); ++i)
        if (rows_[std::size_t(i)]->userObject() == m) row = i;
    // Working from the end reads each place before its row moves away. With row 1 of four leaving,
    // row 3 takes row 2's place and then row 2 takes row 1's; in the other order both would land
    // on row 1's place.
    if (row >= 0) {
        // Every later row takes the place of the one before it.
        for (int i = rowCount() - 1; i > row; --i)
            rows_[std::size_t(i)]->setPosition(rows_[std::size_t(i - 1)]->position());
        rows_[std::size_t(row)]->removeFromParent();
        rows_.erase(rows_.begin() + row);
    }
    // If the map has moved on to another state, touch handling is left as that state has it.
    if (map_.dialogState() == SelectLevelScene::kDailyBonusOpen) map_.setTouchEnabled(true);
}

// Plays only the way out. The dialog stays alive until RemoveSelf at the end of the sequence, so a
// prize landing within these 0.3 seconds still reaches removeDailyItemAction.
void DailyMissionDialog::close()
{
    runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.3f, 0.0f),
                              engine::MoveTo::create(0.3f, {0.9f * W(), 0.9f * H()})),
        engine::RemoveSelf::create()));
}

// State and progress are read afresh from the settings, so they can be ahead of the pictures,
// which addRow makes once.
void DailyMissionDialog::writeState(nlohmann::json& out) const
{
    GameSettings s = settings();
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < rowCount(); ++i) {
        const int m = rowMission(i);
        const engine::Vec2 b = rowButtonOnScreen(i);
        char progress[32];
        std::snprintf(progress, sizeof progress, "%d / %d", DailyMissions::stepsDone(s, m),
                      DailyMissions::stepsNeeded(m));
        rows.push_back({{"mission", m},
                        {"state", s.dailyMission(m)},
                        {"progress", progress},
                        {"button", {b.x, b.y}},
                        {"y", rows_[std::size_t(i)]->positionY()}});
    }
    out["rows"] = rows;
    out["collecting"] = collecting_;
    const engine::Vec2 c = screenCentre(*close_);
    out["close_button"] = {c.x, c.y};
}

} // namespace game
