// The keyboard's focus over menus: which items it can reach (what a tap at their centre
// would press, in the topmost dialog), the order the arrows and Tab go in, pressing as a
// tap, the drag that scrolls a layer, and the ring the frame shows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/FocusRing.h"
#include "engine/render/FrameRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuFocus.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"

using engine::Layer;
using engine::Menu;
using engine::MenuFocus;
using engine::MenuItem;
using engine::Vec2;
using fizztest::Harness;
using Move = MenuFocus::Move;

namespace {

// A named 60 x 40 button at a centre; a press appends its name to the log.
std::shared_ptr<MenuItem> button(const std::string& name, Vec2 at, std::vector<std::string>& log)
{
    auto item = engine::Node::create<MenuItem>();
    item->setContentSize({60, 40});
    item->setPosition(at);
    item->setCallback([&log, name](MenuItem&) { log.push_back(name); });
    item->setTag(int(std::hash<std::string>{}(name)&0xffff));
    return item;
}

// A layer that takes every touch that reaches it (after the menus) and keeps a log.
class DragLayer : public Layer {
public:
    DragLayer()
    {
        setTouchPriority(0);
        setSwallowsTouches(false);
        setTouchEnabled(true);
    }
    bool scrollsByDrag(bool horizontal) const override { return scrolls && horizontal == across; }
    engine::Rect dragArea() const override { return area; }
    bool touchBegan(engine::Touch& t) override
    {
        seen.push_back("down " + std::to_string(int(t.location().y)));
        downAt = t.location();
        return true;
    }
    void touchMoved(engine::Touch& t) override
    {
        seen.push_back("move " + std::to_string(int(t.location().y)));
    }
    void touchEnded(engine::Touch& t) override
    {
        seen.push_back("up " + std::to_string(int(t.location().y)));
        upAt = t.location();
    }
    bool scrolls = true, across = false;
    engine::Rect area{0, 0, 480, 800};
    Vec2 downAt, upAt;
    std::vector<std::string> seen;
};

// A 480 x 800 screen: a row of three buttons at y 600 (left, middle, right), one below the
// middle at y 300 (low), and a wide one at the bottom (bottom), in two menus.
struct Screen {
    Harness h{480, 800};
    std::vector<std::string> log;
    std::shared_ptr<engine::Scene> scene = engine::Node::create<engine::Scene>();
    std::shared_ptr<DragLayer> layer = engine::Node::create<DragLayer>();
    std::map<std::string, std::shared_ptr<MenuItem>> items;
    std::shared_ptr<Menu> top, bottom;

    Screen()
    {
        for (auto [name, at] : {std::pair{"left", Vec2{100, 600}},
                                {"middle", Vec2{240, 610}},
                                {"right", Vec2{380, 590}},
                                {"low", Vec2{250, 300}}})
            items[name] = button(name, at, log);
        items["bottom"] = button("bottom", {240, 100}, log);
        items["bottom"]->setContentSize({400, 40});
        top = Menu::create(items["left"], items["middle"], items["right"], items["low"]);
        bottom = Menu::create(items["bottom"]);
        layer->addChild(top, 1);
        layer->addChild(bottom, 1);
        scene->addChild(layer);
        h.run(scene);
        h.runFrames(1);
    }
    MenuFocus& focus() { return h.director().menuFocus(); }
    std::string focused()
    {
        MenuItem* item = focus().focused();
        for (auto& [name, it] : items)
            if (it.get() == item) return name;
        return item ? "?" : "";
    }
    void deliver(const std::vector<MenuFocus::Touch>& touches)
    {
        for (const auto& t : touches) {
            if (t.phase == MenuFocus::Touch::Phase::Down) h.touchDown(t.point.x, t.point.y);
            if (t.phase == MenuFocus::Touch::Phase::Move) h.touchMove(t.point.x, t.point.y);
            if (t.phase == MenuFocus::Touch::Phase::Up) h.touchUp(t.point.x, t.point.y);
        }
    }
};

TEST(MenuFocus, NothingShowsUntilAKeyThenThePreferredItemOrTheFirstInReadingOrder)
{
    Screen s;
    EXPECT_FALSE(s.focus().shown());
    EXPECT_EQ(s.focus().focused(), nullptr);
    EXPECT_FALSE(s.focus().ring());
    // The first key only shows the focus: reading order starts top left.
    EXPECT_TRUE(s.focus().move(Move::Right));
    EXPECT_EQ(s.focused(), "left");
    s.focus().hide(); // the mouse
    EXPECT_FALSE(s.focus().ring());
    s.items["low"]->setPreferredFocus(true);
    EXPECT_TRUE(s.focus().move(Move::Down));
    EXPECT_EQ(s.focused(), "low");
    // A first Enter shows the focus and presses nothing.
    s.focus().hide();
    EXPECT_TRUE(s.focus().press().empty());
    EXPECT_EQ(s.focused(), "low");
    EXPECT_TRUE(s.log.empty());
}

TEST(MenuFocus, ArrowsGoToTheNearestItemTheirWayAndTabGoesInReadingOrder)
{
    Screen s;
    s.layer->scrolls = false;   // an arrow at the edge leaves the focus where it is
    s.focus().move(Move::Next); // shows "left"
    struct Step {
        Move move;
        const char* to;
    };
    // Rows win over nearer items beside them; at an edge the focus stays.
    const Step steps[] = {
        {Move::Right, "middle"},    {Move::Right, "right"},  {Move::Right, "right"},
        {Move::Down, "low"},        {Move::Up, "middle"},    {Move::Left, "left"},
        {Move::Down, "low"},        {Move::Down, "bottom"},  {Move::Down, "bottom"},
        {Move::Up, "low"},          {Move::Next, "bottom"},  {Move::Next, "left"},
        {Move::Previous, "bottom"}, {Move::Previous, "low"}, {Move::Previous, "right"},
    };
    for (const Step& step : steps) {
        s.focus().move(step.move);
        EXPECT_EQ(s.focused(), step.to) << "after a move to " << int(step.move);
    }
    std::vector<MenuItem*> order = s.focus().pressable();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], s.items["left"].get());
    EXPECT_EQ(order[2], s.items["right"].get());
    EXPECT_EQ(order[4], s.items["bottom"].get());
}

TEST(MenuFocus, AnArrowPrefersTheItemInItsRowOverANearerOneOffToTheSide)
{
    // A question's Yes and No side by side, a wide "More" below between them.
    Screen s;
    s.top->setVisible(false);
    s.bottom->setVisible(false);
    auto yes = button("yes", {140, 475}, s.log), no = button("no", {340, 475}, s.log);
    auto more = button("more", {240, 373}, s.log);
    more->setContentSize({240, 90});
    no->setPreferredFocus(true);
    s.layer->addChild(Menu::create(yes, no, more), 2);
    s.h.runFrames(1);
    s.focus().move(Move::Left); // shows No
    s.focus().move(Move::Left);
    EXPECT_EQ(s.focus().focused(), yes.get());
    s.focus().move(Move::Down);
    EXPECT_EQ(s.focus().focused(), more.get());
    s.focus().move(Move::Right); // nothing to the right of More
    EXPECT_EQ(s.focus().focused(), more.get());
}

TEST(MenuFocus, OnlyItemsATapWouldPressTakeTheFocus)
{
    struct Case {
        const char* what;
        std::function<void(Screen&)> change;
        const char* gone;
    };
    const Case cases[] = {
        {"disabled item", [](Screen& s) { s.items["middle"]->setEnabled(false); }, "middle"},
        {"hidden item", [](Screen& s) { s.items["middle"]->setVisible(false); }, "middle"},
        {"disabled menu", [](Screen& s) { s.bottom->setEnabled(false); }, "bottom"},
        {"off the window", [](Screen& s) { s.items["right"]->setPosition(520, 590); }, "right"},
        {"menu kept out", [](Screen& s) { s.bottom->setKeyboardFocusable(false); }, "bottom"},
        // Another menu's item over its centre answers the tap first.
        {"covered",
         [](Screen& s) {
             auto cover = Menu::create(button("cover", {250, 300}, s.log));
             s.layer->addChild(cover, 2);
         },
         "low"},
    };
    for (const Case& c : cases) {
        Screen s;
        c.change(s);
        s.h.runFrames(1);
        std::vector<MenuItem*> all = s.focus().pressable();
        EXPECT_EQ(std::count(all.begin(), all.end(), s.items[c.gone].get()), 0) << c.what;
        EXPECT_GE(all.size(), 3u) << c.what;
    }
    // The focused item going away moves the focus on at once, to the nearest item (as a
    // tab does that goes disabled when chosen), not back to the start of the screen.
    Screen s;
    s.focus().move(Move::Next);
    s.focus().move(Move::Previous); // bottom
    s.focus().move(Move::Previous); // low
    s.items["low"]->setEnabled(false);
    s.h.runFrames(1);
    EXPECT_EQ(s.focused(), "bottom"); // 200 points away; middle is 310, left (first) farther
}

TEST(MenuFocus, ADialogKeepsTheFocusAndGivesItBackWhenItCloses)
{
    Screen s;
    s.items["right"]->setPreferredFocus(true);
    s.focus().move(Move::Next);
    ASSERT_EQ(s.focused(), "right");

    // A dialog over the screen, whose buttons do not cover the screen's: still it alone.
    auto dialog = engine::Node::create<Layer>();
    dialog->setFocusScope(true);
    auto ok = button("ok", {240, 450}, s.log);
    auto no = button("no", {100, 450}, s.log);
    ok->setPreferredFocus(true);
    dialog->addChild(Menu::create(no, ok));
    s.layer->addChild(dialog, 5);
    s.h.runFrames(1);
    EXPECT_TRUE(s.focus().scopeShowing());
    EXPECT_EQ(s.focus().focused(), ok.get());
    // Just opened: a press (a key still hammered from before) does nothing for a moment.
    EXPECT_TRUE(s.focus().press().empty());
    s.h.runFrames(MenuFocus::kPressGuardSteps);
    EXPECT_EQ(s.focus().press().size(), 2u);
    EXPECT_EQ(s.focus().pressable().size(), 2u);
    s.focus().move(Move::Up); // nothing above inside the dialog
    EXPECT_EQ(s.focus().focused(), ok.get());
    s.focus().move(Move::Left);
    EXPECT_EQ(s.focus().focused(), no.get());

    // A dialog over the dialog takes it; a dialog with nothing to press does not.
    auto empty = engine::Node::create<Layer>();
    empty->setFocusScope(true);
    auto off = button("off", {240, 700}, s.log);
    off->setEnabled(false);
    empty->addChild(Menu::create(off));
    s.layer->addChild(empty, 6);
    s.h.runFrames(1);
    EXPECT_EQ(s.focus().focused(), no.get());

    dialog->removeFromParent();
    s.h.runFrames(1);
    EXPECT_FALSE(s.focus().scopeShowing());
    EXPECT_EQ(s.focused(), "right");
}

TEST(MenuFocus, PressIsATapAtTheCentreThatTheMenuActivates)
{
    Screen s;
    s.focus().move(Move::Next);
    s.focus().move(Move::Down); // low
    const auto touches = s.focus().press();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, MenuFocus::Touch::Phase::Down);
    EXPECT_EQ(touches[1].phase, MenuFocus::Touch::Phase::Up);
    EXPECT_EQ(touches[0].point, (Vec2{250, 300}));
    EXPECT_TRUE(s.log.empty()); // nothing happens until the touches are delivered
    s.deliver(touches);
    EXPECT_EQ(s.log, std::vector<std::string>{"low"});
    EXPECT_TRUE(s.layer->seen.empty()); // the menu kept the tap
}

TEST(MenuFocus, AnArrowPastTheLastItemDragsAScrollingLayerThenMovesOn)
{
    Screen s;
    s.focus().move(Move::Next);
    s.focus().move(Move::Right); // middle, in the top row
    EXPECT_TRUE(s.focus().move(Move::Up));
    ASSERT_TRUE(s.focus().dragging());
    EXPECT_TRUE(s.focus().press().empty()); // no tap in the middle of a drag
    // A new item appears above while the drag runs, as a scrolled map would show it.
    auto above = button("above", {240, 760}, s.log);
    s.top->addItem(above);
    int steps = 0;
    while (s.focus().dragging() && steps < 100) {
        s.deliver(s.focus().step());
        s.h.runFrames(1);
        ++steps;
    }
    EXPECT_EQ(steps, 3 + MenuFocus::kDragHoldSteps + MenuFocus::kDragSettleSteps);
    // Down where no button is, the content pulled down (the finger moves down to see what
    // is above), held still, and lifted where it stopped: no fling.
    const int from = int(800 * (0.5f + MenuFocus::kDragShare / 2)),
              to = int(800 * (0.5f - MenuFocus::kDragShare / 2));
    ASSERT_GE(s.layer->seen.size(), 4u);
    EXPECT_EQ(s.layer->seen.front(), "down " + std::to_string(from));
    EXPECT_EQ(s.layer->seen[1], "move " + std::to_string((from + to) / 2));
    EXPECT_EQ(s.layer->seen.back(), "up " + std::to_string(to));
    EXPECT_EQ(s.layer->seen[s.layer->seen.size() - 2], "move " + std::to_string(to));
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(s.focus().focused(), above.get());

    // Without a layer that scrolls, the focus just stays.
    s.layer->scrolls = false;
    s.focus().move(Move::Up);
    EXPECT_FALSE(s.focus().dragging());
}

TEST(MenuFocus, AKeyboardDragAcrossRunsInsideTheLayersAreaTheOtherWayToTheArrow)
{
    // A carousel across the middle band: Left (nothing to the left of "left") pulls its
    // content to the right, to show what lies to the left; Right the other way.
    for (Move move : {Move::Left, Move::Right}) {
        Screen s;
        s.layer->across = true;
        s.layer->area = {40, 380, 400, 160};
        s.focus().move(Move::Next); // left
        if (move == Move::Right) {
            s.focus().move(Move::Right);
            s.focus().move(Move::Right); // right
        }
        s.focus().move(move);
        ASSERT_TRUE(s.focus().dragging()) << int(move);
        while (s.focus().dragging()) {
            s.deliver(s.focus().step());
            s.h.runFrames(1);
        }
        const float from = 40 + 400 * (move == Move::Left ? 0.5f - MenuFocus::kDragShare / 2
                                                          : 0.5f + MenuFocus::kDragShare / 2);
        EXPECT_FLOAT_EQ(s.layer->downAt.x, from) << int(move);
        EXPECT_FLOAT_EQ(s.layer->downAt.y, 460.0f); // the band's middle, where no button is
        EXPECT_FLOAT_EQ(s.layer->upAt.x - s.layer->downAt.x,
                        (move == Move::Left ? 1 : -1) * 400 * MenuFocus::kDragShare);
    }
}

TEST(MenuFocus, TheRingFramesTheFocusedItemAndFollowsItsOpacity)
{
    Screen s;
    engine::FrameRenderer renderer(s.h.director(), nullptr);
    renderer.drawFrame();
    const size_t plain = renderer.lastFrame().size();
    s.focus().move(Move::Next);
    s.layer->setOpacity(128);
    auto ring = s.focus().ring();
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->box.origin, (Vec2{70, 580}));
    EXPECT_NEAR(ring->opacity, 128 / 255.0f, 1e-4f);
    EXPECT_GT(ring->grow, 1.0f); // just moved
    s.h.runFrames(MenuFocus::kGrowSteps);
    EXPECT_FLOAT_EQ(s.focus().ring()->grow, 1.0f);

    renderer.drawFrame();
    const auto& commands = renderer.lastFrame().commands();
    ASSERT_EQ(commands.size(), plain + 8); // eight slices round a clear middle
    float minX = 1e9f, maxX = -1e9f;
    for (size_t i = plain; i < commands.size(); ++i) {
        for (const auto& v : commands[i].v) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
        }
        EXPECT_EQ(commands[i].color.a, 128);
    }
    const auto& style = s.focus().ringStyle();
    const float out = style.padding + style.glowWidth + style.lineWidth / 2;
    EXPECT_NEAR(minX, 70 - out, 1.0f);
    EXPECT_NEAR(maxX, 130 + out, 1.0f);
}

TEST(FocusRing, TheTextureIsALineInAGlowThatFadesOut)
{
    MenuFocus::RingStyle style;
    int corner = 0;
    const engine::Image img = engine::FocusRing::makeImage(style, 2.0f, corner);
    ASSERT_EQ(img.width, 2 * corner + 4);
    const auto alpha = [&](int x, int y) {
        return img.pixels[(size_t(y) * size_t(img.width) + size_t(x)) * 4 + 3];
    };
    const int mid = img.width / 2;
    // Along the middle row from the left edge: faint, rising to the opaque line, then the
    // inner glow fading to clear well inside.
    const int line = int(std::lround(style.glowWidth * 2 + style.lineWidth));
    EXPECT_LT(alpha(0, mid), 40);
    EXPECT_GT(alpha(line - 3, mid), 240);
    EXPECT_GT(alpha(line - 3, mid), alpha(line / 2, mid));
    EXPECT_EQ(alpha(mid, mid), 0);
    // The line's own colour at its centre.
    const size_t at = (size_t(mid) * size_t(img.width) + size_t(line - 3)) * 4;
    EXPECT_EQ(img.pixels[at], style.line.r);
}

} // namespace
