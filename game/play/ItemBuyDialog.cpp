/*
 * Builds the shop panel for one item and slides it into view. Opening creates the dialog, parks it
 * below its resting place and starts the slide, while init lays out pictures, close button and
 * package cards. No press is handled here: the buttons share the call-back given by the opener and
 * differ only by tag. Prices and amounts are asked from the shop rules by package index, the same
 * index that gives a card its place and tag.
 */
#include "game/play/ItemBuyDialog.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/Globals.h"
#include "game/play/DialogButtons.h"
#include "game/play/rules/Items.h"

namespace game {

namespace {

// The pattern must take exactly one int. Text beyond 31 characters would be cut, which the short
// names and numbers used here don't reach.
std::string format(const char* pattern, int n)
{
    char text[32];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

// fx and fy are fractions of the parent's content size, so 0.5 and 0.6 mean the middle across and
// a little above half height. The label is a child and so grows with the card's own scale.
std::shared_ptr<engine::LabelBMFont> labelOn(engine::Node& parent, const std::string& text, const char* font,
                                             float fx, float fy, float scale)
{
    auto label = engine::LabelBMFont::create(*gameContext().resources, text, font);
    const engine::Size size = parent.contentSize();
    label->setPosition(fx * size.width, fy * size.height);
    label->setScale(scale);
    parent.addChild(label, 1);
    return label;
}

// The node's own scale is counted but not its parent's, so the result can be compared with the
// content size of the card.
float scaledWidth(const engine::Node& node) { return node.boundingBox().size.width; }

void layOutPrice(const engine::Node& card, engine::Node& coin, engine::Node& price)
{
    // The coin and the price read as one centred group with a gap between them: a price
    // of four digits is as wide as the card's band, so it is shrunk to fit instead of
    // running into the coin.
    const engine::Size size = card.contentSize();
    const float band = 0.8f * size.width; // inside the card's rounded outline
    const float gap = 0.04f * size.width;
    const float coinWidth = scaledWidth(coin);
    // On a card 100 wide the band is 80 and the gap 4; a coin 20 wide leaves 56 for the price. A
    // price 70 wide is then scaled by 56 / 70 = 0.8.
    const float room = band - coinWidth - gap;
    float priceWidth = scaledWidth(price);
    if (priceWidth > room && priceWidth > 0.0f) {
        price.setScale(price.scaleX() * room / priceWidth);
        priceWidth = room;
    }
    // Centres the whole group: with the numbers above it is 80 wide and starts at 10, the coin's
    // centre is at 20 and the price begins at 34.
    const float left = 0.5f * (size.width - (coinWidth + gap + priceWidth));
    coin.setPosition(left + 0.5f * coinWidth, 0.28f * size.height);
    // The price is placed by its left edge, the coin by its centre.
    price.setAnchorPoint({0.0f, 0.5f});
    price.setPosition(left + coinWidth + gap, 0.38f * size.height);
}

} // namespace

// Returns null, with nothing added to the layer, if the dialog can't be made.
std::shared_ptr<ItemBuyDialog> ItemBuyDialog::open(engine::Node& layer, int item, float panelBottom,
                                                   engine::MenuItem::Callback press)
{
    auto dialog = engine::Node::create<ItemBuyDialog>(item, panelBottom, std::move(press));
    if (!dialog) return nullptr;
    const float rise = 270.0f * fScaleN;
    // Starts as far below as the slide then lifts it, so the layer comes to rest at y 0 after 0.3
    // s. The height of the bottom bar is already in the panel's own position; the two numbers must
    // stay equal.
    dialog->setPosition(0.0f, -rise);
    layer.addChild(dialog, kPlayDialogZ, kTag);
    dialog->runAction(engine::MoveBy::create(0.3f, {0.0f, rise}));
    return dialog;
}

bool ItemBuyDialog::init()
{
    if (!engine::Layer::init()) return false;
    setFocusScope(true); // the keyboard stays in the dialog
    engine::Resources& res = *gameContext().resources;
    auto panel = CommonUtiles::newSprite("background/bg_buyitem.png", winSize.width / 2, panelBottom_, this,
                                         0, true, 1.0f);
    // Standing on its bottom edge makes panelBottom_ the lower rim of the panel.
    panel->setAnchorPoint({0.5f, 0.0f});

    // The rest stands in the panel's own points.
    auto ball = engine::Sprite::createWithSpriteFrameName(res, format("bubble_%d.png", 30 + item_));
    ball->setPosition(90.0f, 195.0f);
    ball->setScale(1.3f);
    panel->addChild(ball, 1);
    auto about = engine::Sprite::createWithSpriteFrameName(res, format("item%d.png", item_));
    about->setPosition(270.0f, 200.0f);
    about->setScale(1.4f);
    panel->addChild(about, 1);

    close_ = dialogButton("btn_dlg_close.png", 453.0f, 243.0f, 1.0f, kCloseTag, press_, PressedLook::Grown);
    std::vector<std::shared_ptr<engine::MenuItem>> buttons{close_};
    for (int i = 0; i < ItemShop::kPackages; ++i) {
        auto normal = engine::Sprite::createWithSpriteFrameName(res, "btn_itembuy.png");
        auto pressed = engine::Sprite::createWithSpriteFrameName(res, "btn_itembuy.png");
        // The button itself is scaled by 1.3, so this factor makes the pressed picture appear at
        // 1.4.
        pressed->setScale(1.4f / 1.3f);
        auto button = engine::MenuItemSprite::create(normal, pressed, press_);
        button->setScale(1.3f);
        // The cards stand 107 points apart, at x 84, 191, 298 and 405.
        button->setPosition(84.0f + 107.0f * static_cast<float>(i), 90.0f);
        button->setTag(kFirstPackageTag + i);
        labelOn(*button, format("x%d", ItemShop::amount(i)), "fonts/score_font.fnt", 0.5f, 0.6f, 0.7f);
        auto coin = engine::Sprite::createWithSpriteFrameName(res, "coin.png");
        coin->setScale(0.6f);
        button->addChild(coin, 1);
        auto price =
            labelOn(*button, format("%d", ItemShop::price(item_, i)), "fonts/white.fnt", 0.58f, 0.38f, 0.65f);
        price->setColor({255, 255, 0});
        // Must follow the scaling of the coin and the price, as it measures both. It replaces the
        // position given to the price above.
        layOutPrice(*button, *coin, *price);
        // packages_ has room for four, so kPackages must not grow without it.
        packages_[i] = button;
        buttons.push_back(button);
    }
    auto menu = engine::Menu::createWithItems(buttons);
    menu->setPosition(0.0f, 0.0f);
    panel->addChild(menu, 2);
    return true;
}

// Prices are asked from the shop again, not read off the labels, and are listed in the order of
// the cards.
void ItemBuyDialog::writeState(nlohmann::json& out) const
{
    out["scene"] = "ItemBuyDialog";
    out["item"] = item_;
    nlohmann::json prices = nlohmann::json::array();
    for (int i = 0; i < ItemShop::kPackages; ++i) prices.push_back(ItemShop::price(item_, i));
    out["prices"] = std::move(prices);
}

} // namespace game
