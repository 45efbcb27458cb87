/*
 * Builds the common parts of the map's dialogs and converts between window, list and menu
 * coordinates. Pictures and labels come from the resources of the game context, which must be set
 * up first. A list dialog gets its scroll area from addMaskedArea, tests touches through the
 * area's conversions, and lets KeyboardTargets lay empty menu items over the pictures it hit-tests
 * itself. A notice starts from buildOkCloseNotice, which puts the modal cover under its panel and
 * passes presses to the caller's functions.
 */
#include "game/map/DialogParts.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/render/Resources.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Node.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/Globals.h"
#include "game/app/MenuButtons.h"
#include "game/app/PanelPieces.h"
#include "game/characters/AMMaskedSprite.h"

namespace game::dialog {

namespace {

engine::Resources& resources() { return *gameContext().resources; }

} // namespace

GameSettings settings() { return GameSettings(*gameContext().settings); }
float W() { return winSize.width; }
float H() { return winSize.height; }
float fN() { return fScaleN * fScaleRetina; }

engine::SpritePtr frame(const std::string& name)
{
    return engine::Sprite::createWithSpriteFrameName(resources(), name);
}

engine::SpritePtr image(const std::string& file) { return engine::Sprite::create(resources(), file); }

std::shared_ptr<engine::LabelBMFont> label(const std::string& text, float scale, const char* font)
{
    auto l = engine::LabelBMFont::create(resources(), text, font, engine::TextAlign::Center);
    l->setScale(scale);
    return l;
}

void setFrame(engine::Sprite& sprite, const std::string& name)
{
    if (auto f = resources().spriteFrames().spriteFrameByName(name)) sprite.setDisplayFrame(std::move(f));
}

// The fractions apply to the parent's unscaled content size: in a parent of 200 by 100, (0.85,
// 0.35) becomes (170, 35), whatever scale the parent has.
void putAt(engine::Node& parent, std::shared_ptr<engine::Node> child, float fx, float fy, int z, int tag)
{
    const engine::Size size = parent.contentSize();
    child->setPosition(fx * size.width, fy * size.height);
    parent.addChild(std::move(child), z, tag);
}

void decoratePanel(engine::Sprite& panel)
{
    static const PanelPiece kPieces[] = {
        {"top_left_bar_bg.png", 0, 0.5f, 1, -0.4f, 0, false, false},
        {"top_left_bar.png", 0, 0.35f, 1, -0.35f, 1, false, false},
        {"top_right_bar.png", 1, -0.6f, 1, -0.4f, 0, false, false},
        {"bottom_left_bar.png", 0, 0.4f, 0, 0.7f, 0, false, false},
        {"dlg_bottom_frame.png", 0, 0.4f, 0, 0.5f, 0, true, false},
        {"top_left_bar.png", 1, -0.6f, 0, 0.6f, 0, true, true},
        {"dlg_bottom_frame.png", 1, -0.45f, 0, 0.5f, 0, false, false},
    };
    addPanelPieces(panel, kPieces);
}

void crownPanel(engine::Sprite& panel, const std::string& title, int z)
{
    const engine::Size b = panel.contentSize();
    putAt(panel, frame("dlg_top_frame.png"), 0.5f, 1.0f, z);
    putAt(panel, frame(title), 0.5f, 1.04f, z);
    auto right = frame("dlg_bottom_frame.png");
    const engine::Size d = right->contentSize();
    // The two bottom frames mirror each other: on a panel 600 wide with frames 100 wide, their
    // centres are at 555 and 45.
    right->setPosition(b.width - 0.45f * d.width, 0.4f * d.height);
    panel.addChild(right, z);
    auto left = frame("dlg_bottom_frame.png");
    left->setFlipX(true);
    left->setPosition(0.45f * d.width, 0.4f * d.height);
    panel.addChild(left, z);
}

// The picture is made invisible through its opacity and stretched on each axis separately. The
// holder around it has the window's size as its content size, which scaling the sprite alone would
// not give. wrap runs twice because the item needs one node for each of its two looks, and a node
// has one parent.
std::shared_ptr<engine::Menu> modalCover()
{
    auto cut = [] {
        auto sprite = image("background/play_mask.png");
        const engine::Size size = sprite->contentSize();
        // Stretched over the window whatever the picture's own size.
        if (size.width > 0 && size.height > 0)
            sprite->setScale(winSize.width / size.width, winSize.height / size.height);
        sprite->setOpacity(0);
        return sprite;
    };
    auto wrap = [&] {
        auto holder = engine::Node::create();
        holder->setContentSize(winSize);
        auto sprite = cut();
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(0, 0);
        holder->addChild(sprite);
        return holder;
    };
    auto item = engine::MenuItemSprite::create(wrap(), wrap(), [](engine::MenuItem&) {});
    item->setPosition(winSize.width / 2, winSize.height / 2);
    auto menu = engine::Menu::create(item);
    menu->setPosition(0, 0);
    menu->setKeyboardFocusable(false); // a backdrop, not a button
    return menu;
}

void coverWindow(engine::Node& dialog)
{
    dialog.setContentSize(winSize);
    dialog.setAnchorPoint({0.5f, 0.5f});
    dialog.setPosition(0, 0);
    dialog.addChild(modalCover(), 0);
}

// Only the scale changes, so the dialog grows around its anchor: the middle, if coverWindow
// prepared it.
void growIn(engine::Node& dialog, float seconds)
{
    dialog.setScale(0.0f);
    dialog.runAction(engine::ScaleTo::create(seconds, 1.0f));
}

// Measures from the middle of the window, with the edges counted as inside. The dialog's own
// position and scale play no part, so while it is still growing the test already uses the
// full-size area.
bool MaskedArea::contains(engine::Vec2 p) const
{
    return std::fabs(p.x - W() / 2) <= width / 2 && std::fabs(p.y - H() / 2) <= height / 2;
}

// In a window of 640 by 960 with an area of 500 by 400, the scene point (320, 580) becomes (250,
// 300). toScene is the exact inverse.
engine::Vec2 MaskedArea::toLocal(engine::Vec2 p) const
{
    return p - engine::Vec2{W() / 2, H() / 2} + engine::Vec2{width / 2, height / 2};
}

engine::Vec2 MaskedArea::toScene(engine::Vec2 p) const
{
    return p + engine::Vec2{W() / 2, H() / 2} - engine::Vec2{width / 2, height / 2};
}

MaskedArea addMaskedArea(engine::Node& dialog, const std::string& maskFile)
{
    auto mask = image(maskFile);
    mask->setScale(fN());
    // The box is taken after scaling, so the area has the size as drawn. Width and height are
    // filled in even if no sprite results, and callers must check the sprite before adding
    // children.
    const engine::Rect box = mask->boundingBox();
    MaskedArea area;
    area.width = box.size.width;
    area.height = box.size.height;
    area.sprite = AMMaskedSprite::initWithMaskSpite(mask);
    if (area.sprite) {
        area.sprite->setContentSize({area.width, area.height});
        area.sprite->setPosition(W() / 2, H() / 2);
        dialog.addChild(area.sprite, 1);
    }
    return area;
}

engine::Vec2 screenCentre(const engine::Node& node)
{
    const engine::Size size = node.contentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

float scaledWidth(const engine::Node& node) { return node.boundingBox().size.width; }
float scaledHeight(const engine::Node& node) { return node.boundingBox().size.height; }

// Both functions must be callable, since a press calls them without a check. The buttons sit
// inside the panel at fractions of its unscaled size, so they shrink with it to 0.8.
OkCloseNotice buildOkCloseNotice(engine::Node& dialog, std::function<void()> onOk,
                                 std::function<void()> onClose)
{
    coverWindow(dialog);
    OkCloseNotice notice;
    notice.panel =
        CommonUtiles::newSprite("background/bg_contact.png", W() / 2, H() / 2, &dialog, 0, true, 0.8f);
    engine::Sprite& bg = *notice.panel;
    putAt(bg, frame("dlg_top_frame.png"), 0.5f, 1.0f, 1);
    const engine::Size b = bg.contentSize();
    notice.close = makeMenuButton(ButtonSource::AtlasFrame, "btn_dlg_close.png", "btn_dlg_close.png",
                                  "btn_dlg_close.png", 0.95f * b.width, 0.95f * b.height, 1.0f, 7007,
                                  [onClose](engine::MenuItem&) { onClose(); });
    notice.ok =
        makeMenuButton(ButtonSource::AtlasFrame, "btn_dlg_ok.png", "btn_dlg_ok.png", "btn_dlg_ok.png",
                       0.5f * b.width, 0.2f * b.height, 1.0f, 7005, [onOk](engine::MenuItem&) { onOk(); });
    putAt(*notice.ok, frame("txt_btn_ok.png"), 0.5f, 0.5f, 1);
    auto menu = engine::Menu::create(notice.close, notice.ok);
    menu->setPosition(0, 0);
    bg.addChild(menu, 2);
    return notice;
}

KeyboardTargets::KeyboardTargets(engine::Node& dialog, int z, int count, Where where,
                                 std::function<bool(engine::Vec2)> area)
    : menu_(engine::Menu::create())
    , where_(std::move(where))
{
    menu_->setPosition(0, 0);
    menu_->setSwallowsTouches(false);
    menu_->setKeyboardArea(std::move(area));
    // The items start hidden and get their size and place from follow(). None are added later, so
    // count must cover the largest number of pictures.
    for (int i = 0; i < count; ++i) {
        auto item = engine::Node::create<engine::MenuItem>();
        item->setVisible(false);
        menu_->addItem(item);
        items_.push_back(std::move(item));
    }
    dialog.addChild(menu_, z);
}

// Two opposite corners are converted, so the item matches the picture under any scale of the
// dialog: at half size, a box 60 wide on the screen becomes 120 in menu points. An item without a
// box is hidden and keeps its old place.
void KeyboardTargets::follow()
{
    for (int i = 0; i < int(items_.size()); ++i) {
        engine::MenuItem& item = *items_[std::size_t(i)];
        const std::optional<engine::Rect> box = where_(i);
        item.setVisible(box.has_value());
        if (!box) continue;
        // In the menu's own points (the dialog may be scaled as it grows).
        const engine::Vec2 a = menu_->convertToNodeSpace(box->origin);
        const engine::Vec2 b = menu_->convertToNodeSpace({box->maxX(), box->maxY()});
        item.setContentSize({std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
        item.setPosition((a + b) * 0.5f);
    }
}

} // namespace game::dialog
