/*
 * Shows the prize wheel and runs a single spin from payment to prize. spinAction pays through
 * SpinRules, draws the sector at once and gives it to the map, then sets the wheel turning, so the
 * turn acts out a result already fixed. When the action sequence ends it calls spinAction1, which
 * passes the sector to the map for showing. Closing goes through cancelSpin, steered by turning_,
 * closeRequested_ and closed_: a request made during the turn is kept and carried out at the stop.
 */
#include "game/map/SpinMachine.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/app/MenuButtons.h"
#include "game/map/DialogParts.h"
#include "game/map/SelectLevelScene.h"
#include "game/map/SpinRules.h"

namespace game {

using namespace dialog;

std::shared_ptr<SpinMachine> SpinMachine::open(SelectLevelScene& map)
{
    auto machine = std::make_shared<SpinMachine>(map);
    machine->build();
    map.addChild(machine, kZ, kTag);
    growIn(*machine, 0.5f);
    return machine;
}

SpinMachine::SpinMachine(SelectLevelScene& map)
    : map_(map)
{}

void SpinMachine::build()
{
    setFocusScope(true); // the keyboard stays in the dialog
    // The machine grows from the middle of the screen.
    coverWindow(*this);

    panel_ = CommonUtiles::newSprite("background/dlg_bg.png", W() / 2, H() / 2, this, 0, true, 1.0f);
    engine::Sprite& bg = *panel_;
    crownPanel(bg, "title_spin.png", 0);
    const engine::Size b = bg.contentSize();

    auto stand = image("background/bg_spin.png");
    stand->setPosition(0.5f * b.width, 0.6f * b.height - 10);
    bg.addChild(stand, 1);
    wheel_ = frame("spin_pad.png");
    wheel_->setPosition(193, 200);
    stand->addChild(wheel_);
    auto needle = frame("spin_point.png");
    needle->setPosition(0.51f * b.width, 0.66f * b.height - 10);
    bg.addChild(needle, kButtonsZ);

    close_ = makeMenuButton(ButtonSource::AtlasFrame, "btn_dlg_close.png", "btn_dlg_close.png",
                            "btn_dlg_close.png", 0.95f * b.width, 0.95f * b.height, 1.0f, 0,
                            [this](engine::MenuItem&) { cancelSpin(); });
    spin_ = makeMenuButton(ButtonSource::AtlasFrame, "btn_dlg_ok.png", "btn_dlg_ok.png", "btn_dlg_ok.png",
                           0.5f * b.width, 0.16f * b.height, 1.0f, kSpinButtonTag,
                           [this](engine::MenuItem&) { spinAction(); });
    spin_->setPreferredFocus(true);
    coin_ = frame("coin.png");
    coin_->setScale(0.8f);
    coin_->setPosition(35, 42);
    spin_->addChild(coin_, 0);
    price_ = label("", 0.8f);
    price_->setPosition(87, 56);
    spin_->addChild(price_, 0);
    text_ = frame("spin_get_btn_txt.png");
    spin_->addChild(text_, 7006);

    GameSettings s = settings();
    showPrice(SpinRules::isFree(s), SpinRules::price(s));
    auto menu = engine::Menu::create(close_, spin_);
    menu->setPosition(0, 0);
    bg.addChild(menu, kButtonsZ);
}

void SpinMachine::showPrice(bool free, int price)
{
    // The number is hidden for a free spin but still written, so the label holds the current price
    // in both cases.
    coin_->setVisible(!free);
    price_->setVisible(!free);
    price_->setString(std::to_string(price));
    setFrame(*text_, free ? "txt_btn_free.png" : "spin_get_btn_txt.png");
    text_->setPosition(free ? engine::Vec2{105, 42} : engine::Vec2{162, 42});
}

void SpinMachine::spinAction()
{
    if (turning_ || drawn_ >= 0) return; // one spin per opening
    CommonUtiles::playBtnClkSound(5);
    GameSettings s = settings();
    // Read before pay, which raises the count that the price comes from.
    const int before = SpinRules::price(s);
    const SpinRules::Payment paid = SpinRules::pay(s);
    // Flushed after a refusal too, since pay writes the spin count in that case as well.
    s.flush();
    if (paid == SpinRules::Payment::TooFewCoins) {
        // Nothing is paid: the machine goes and the shop's free coins open.
        SelectLevelScene& map = map_;
        // removeFromParent can destroy this object, so closed_ is set first and the map is reached
        // through the local reference afterwards.
        closed_ = true;
        removeFromParent();
        map.onSpinMachineClosed(false);
        map.showShopDlg2(3);
        return;
    }
    if (paid == SpinRules::Payment::Free) {
        showPrice(false, SpinRules::kPriceStep);
    } else {
        map_.refreshCoinLabel();
        // The label moves on to the price of the following spin: one paid at 150 makes it 200, and
        // at 500 it stays.
        if (before < SpinRules::kPriceStep * SpinRules::kMaxSteps)
            price_->setString(std::to_string(before + 50));
    }

    wheel_->setRotation(0);
    spin_->setEnabled(false);
    drawn_ = SpinRules::draw(map_.random());
    spin_->setTag(drawn_);
    // Handed over before the wheel moves, so the map already knows the prize if the turn is cut
    // short.
    map_.setPendingSpinPrize(drawn_);
    turning_ = true;

    std::vector<engine::ActionIntervalPtr> steps;
    steps.push_back(engine::RotateTo::create(1.0f, 1440));
    steps.push_back(engine::RotateBy::create(1.0f, 1080));
    steps.push_back(engine::RotateBy::create(1.0f, 720));
    steps.push_back(engine::RotateBy::create(1.0f, 360));
    // The runs above end on a multiple of 360 degrees, so these steps alone set the resting angle:
    // sector 0 turns 8, 6, 4, 2 and 0 degrees, 20 in all.
    for (float step : SpinRules::finishingSteps(drawn_))
        steps.push_back(engine::RotateBy::create(0.2f, step));
    steps.push_back(engine::CallFunc::create([this] { spinAction1(); }));
    wheel_->runAction(engine::Sequence::create(std::move(steps)));
}

void SpinMachine::spinAction1()
{
    // Cleared before cancelSpin is called below; were it still set, the close would be put off
    // again and the machine would stay open.
    turning_ = false;
    map_.showSpinPrize(drawn_);
    if (closeRequested_) cancelSpin();
}

void SpinMachine::cancelSpin()
{
    if (closed_) return;
    CommonUtiles::playBtnClkSound(5);
    if (turning_) {
        // A paid spin is never thrown away: close when the wheel has stopped.
        closeRequested_ = true;
        close_->setEnabled(false);
        return;
    }
    closed_ = true;
    SelectLevelScene& map = map_;
    removeFromParent();
    map.onSpinMachineClosed(true);
}

void SpinMachine::writeState(nlohmann::json& out) const
{
    // Read from what is on screen, not from the settings, so it turns false as soon as the free
    // spin is used.
    out["free"] = !coin_->isVisible();
    out["price_label"] = price_->getString();
    out["spin_enabled"] = spin_->isEnabled();
    out["turning"] = turning_;
    out["close_pending"] = closeRequested_;
    out["drawn"] = drawn_ >= 0 ? nlohmann::json(drawn_) : nlohmann::json(nullptr);
    out["wheel_rotation"] = wheel_->rotation();
    const engine::Vec2 spin = screenCentre(*spin_), close = screenCentre(*close_);
    out["spin_button"] = {spin.x, spin.y};
    out["close_button"] = {close.x, close.y};
}

} // namespace game
