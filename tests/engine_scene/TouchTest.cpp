/*
 * Feeds simulated touches and back-key presses through a Harness and checks which layers and menu
 * items answer, in what order and with what visible effect. Probe layers append a line per call to
 * a log owned by the test, and comparing the whole log makes an extra, missing or reordered call
 * fail too. The menu tests share a fixture in which a button and a swallowing layer write to one
 * log, so a touch the menu leaves alone shows up as the layer's lines. The last two tests leave
 * the log aside and check drawn opacity and the coordinates a layer receives.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"

using engine::Layer;
using engine::Menu;
using engine::MenuItem;
using engine::MenuItemSprite;
using engine::Node;
using engine::Scene;
using engine::Touch;
using engine::TouchMode;
using fizztest::Harness;

namespace {

// A layer that records what it sees and claims touches when told to.
class Probe : public Layer {
public:
    // The log is borrowed, not owned: it has to be alive whenever a handler runs, and several
    // probes usually share one so that their relative order can be read from it.
    Probe(std::string name, std::vector<std::string>* log, bool claims = true)
        : name_(std::move(name))
        , log_(log)
        , claims_(claims)
    {}
    bool touchBegan(Touch&) override
    {
        log_->push_back(name_ + " began");
        // The hook runs after the line is logged and before the claim is returned, so a hook that
        // switches touches off still leaves "began" in the log and the claim is still reported.
        if (onBegan) onBegan(*this);
        return claims_;
    }
    void touchMoved(Touch&) override { log_->push_back(name_ + " moved"); }
    void touchEnded(Touch&) override { log_->push_back(name_ + " ended"); }
    void touchCancelled(Touch&) override { log_->push_back(name_ + " cancelled"); }
    void touchesBegan(const std::vector<Touch*>&) override { log_->push_back(name_ + " all-began"); }
    void touchesEnded(const std::vector<Touch*>&) override { log_->push_back(name_ + " all-ended"); }
    void keyBackClicked() override { log_->push_back(name_ + " back"); }

    std::function<void(Probe&)> onBegan;

private:
    std::string name_;
    std::vector<std::string>* log_;
    bool claims_;
};

// Builds a probe that is ready to listen but not yet in a scene; its place in the order comes from
// the priority and from when the test adds it to the running scene. Lower priorities answer first,
// so -5 comes before 0 and 0 before 10.
std::shared_ptr<Probe> probe(std::string name, std::vector<std::string>* log, int priority, bool swallows,
                             bool claims = true)
{
    auto p = Node::create<Probe>(std::move(name), log, claims);
    p->setTouchPriority(priority);
    p->setSwallowsTouches(swallows);
    p->setTouchEnabled(true);
    return p;
}

// A plain node with a size: stands in for a sprite image.
std::shared_ptr<Node> image(float w, float h)
{
    auto n = Node::create();
    n->setContentSize({w, h});
    return n;
}

// An image that remembers the opacity it was last drawn with (0..1, cascaded).
class OpacityProbe : public Node {
public:
    // Stores the opacity instead of drawing, so a test can read it back after a visit.
    void draw(const engine::VisitContext& ctx) override { drawn = drawOpacity(ctx); }
    // -1 lies outside the 0..1 range, so a probe that was never drawn cannot pass for a
    // transparent one.
    float drawn = -1.0f;
};

} // namespace

// The probes are added as 10, -5, 0, so neither the order of adding nor its reverse could give the
// expected log. "high" claims without swallowing, which is why the touch travels on to "zero" and
// both get the moves and the end.
TEST(Touches, PriorityOrderAndSwallowing)
{
    Harness h;
    std::vector<std::string> log;
    auto scene = h.run(Node::create<Scene>());
    scene->addChild(probe("low", &log, 10, false));
    scene->addChild(probe("high", &log, -5, false));
    scene->addChild(probe("zero", &log, 0, true));
    h.touchDown(10, 10);
    h.touchMove(12, 12);
    h.touchUp(12, 12);
    // "zero" swallows what it claims, so "low" never hears of the touch.
    EXPECT_EQ(log, (std::vector<std::string>{"high began", "zero began", "high moved", "zero moved",
                                             "high ended", "zero ended"}));
}

// "first" has swallowing on but declines, which shows that swallowing takes effect only together
// with a claim. "second" then claims and swallows, so "std" hears nothing in the first round.
TEST(Touches, DecliningPassesTheTouchOnAndOnlyClaimersGetTheRest)
{
    Harness h;
    std::vector<std::string> log;
    auto scene = h.run(Node::create<Scene>());
    scene->addChild(probe("first", &log, 0, true, /*claims=*/false));
    scene->addChild(probe("second", &log, 1, true));
    // Built by hand because probe() enables touches before returning, and here the mode is set
    // first.
    auto all = Node::create<Probe>("std", &log);
    all->setTouchMode(TouchMode::AllAtOnce);
    all->setTouchEnabled(true);
    scene->addChild(all);
    h.touchDown(10, 10);
    h.touchUp(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"first began", "second began", "second ended"}));

    // Nobody swallows: the standard handler sees the touch after the targeted ones.
    log.clear();
    scene->removeChildByTag(-1); // "first"
    // None of the three probes was given a tag, so -1 matches them all and the lookup yields the
    // first child. With "first" gone that is "second", not "std", which was added later.
    scene->getChildByTag<Probe>(-1)->setSwallowsTouches(false);
    h.touchDown(10, 10);
    h.touchUp(10, 10);
    EXPECT_EQ(log,
              (std::vector<std::string>{"second began", "std all-began", "second ended", "std all-ended"}));
}

// Both layers have priority 0 and swallow, so whichever is asked first is the only one in the log.
TEST(Touches, AtEqualPriorityTheLayerRegisteredLastAnswersFirst)
{
    Harness h;
    std::vector<std::string> log;
    auto scene = h.run(Node::create<Scene>());
    scene->addChild(probe("screen", &log, 0, true));
    scene->addChild(probe("dialog", &log, 0, true), 15);
    h.touchDown(1, 1);
    h.touchUp(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog began", "dialog ended"}));
}

TEST(Touches, SwitchingOffInsideAHandlerStopsDeliveryAndOnAgainWaitsForTheNextTouch)
{
    Harness h;
    std::vector<std::string> log;
    auto scene = h.run(Node::create<Scene>());
    auto a = probe("a", &log, 0, false);
    auto b = probe("b", &log, 1, false);
    // The probe still returns true from this began, yet it gets no move or end: switching off
    // overrides the claim. For "b", with priority 1, the change comes before its turn, so it is
    // not even asked.
    a->onBegan = [&](Probe& self) {
        self.setTouchEnabled(false); // off during its own began...
        b->setTouchEnabled(false);   // ...and another layer's, before its turn
    };
    scene->addChild(a);
    scene->addChild(b);
    h.touchDown(5, 5);
    h.touchMove(6, 6);
    h.touchUp(6, 6);
    EXPECT_EQ(log, (std::vector<std::string>{"a began"}));

    log.clear();
    // "b" is off when this touch starts and would be next in line after "a", yet being enabled now
    // does not let it join. The hook runs again in the following touch, where enabling an already
    // enabled layer neither drops it nor calls it twice.
    a->onBegan = [&](Probe&) { b->setTouchEnabled(true); };
    a->setTouchEnabled(true);
    h.touchDown(5, 5);
    h.touchUp(5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "a ended"})) << "b re-registered during the touch";
    log.clear();
    h.touchDown(5, 5);
    h.touchUp(5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "b began", "a ended", "b ended"}));
}

TEST(Touches, RegistrationFollowsTheStageAndTheBackKeyReachesEnabledLayers)
{
    Harness h;
    std::vector<std::string> log;
    auto scene = h.run(Node::create<Scene>());
    auto a = probe("a", &log, 0, false);
    // Set before the layer is in the scene, so the setting has to be kept until the layer is
    // added.
    a->setKeypadEnabled(true);
    auto b = probe("b", &log, 0, false);
    scene->addChild(a);
    scene->addChild(b);
    EXPECT_EQ(h.director().touchDispatcher().handlerCount(), 2u);
    h.back();
    EXPECT_EQ(log, (std::vector<std::string>{"a back"}));
    b->setKeypadEnabled(true);
    // Leaving the scene takes away both registrations: the handler count drops to 1, and the next
    // back key reaches "b" alone although keypad input was never switched off on "a".
    a->removeFromParent();
    EXPECT_EQ(h.director().touchDispatcher().handlerCount(), 1u);
    log.clear();
    h.back();
    h.touchDown(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"b back", "b began"}));
}

struct MenuFixture : ::testing::Test {
    Harness h;
    std::vector<std::string> log;
    // Initialised through h, so h must stay declared above it: members are constructed in
    // declaration order.
    std::shared_ptr<Scene> scene = h.run(Node::create<Scene>());
    std::shared_ptr<MenuItemSprite> item;
    std::shared_ptr<Menu> menu;

    void SetUp() override
    {
        item =
            MenuItemSprite::create(image(100, 40), image(100, 40), image(100, 40), [this](MenuItem& sender) {
                log.push_back("pressed " + std::to_string(sender.tag()));
            });
        item->setTag(7);
        item->setPosition(240, 400); // covers x 190..290, y 380..420
        menu = Menu::create(item);
        // The menu registers first, so only its priority (not being the newest) puts it
        // before the layer.
        scene->addChild(menu);
        scene->addChild(probe("layer", &log, 0, true));
    }
};

TEST_F(MenuFixture, AMenuAnswersBeforeALayerAtPriorityZeroAndSwallows)
{
    // The centre of the button. The layer covers this point as well, so the lack of its lines
    // proves that the menu swallowed the touch.
    h.tap(240, 400);
    EXPECT_EQ(log, (std::vector<std::string>{"pressed 7"}));
    log.clear();
    h.tap(50, 50); // off the button: the layer gets it
    EXPECT_EQ(log, (std::vector<std::string>{"layer began", "layer ended"}));
}

TEST_F(MenuFixture, SelectedImageWhileDownActivationOnlyOnReleaseInside)
{
    h.touchDown(200, 390);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->selectedImage()->isVisible());
    EXPECT_FALSE(item->normalImage()->isVisible());
    // x = 400 is beyond the button's right edge at 290. The menu keeps the touch it claimed, so
    // the layer logs nothing although the finger is now off the button.
    h.touchMove(400, 390); // slides off
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->normalImage()->isVisible());
    h.touchUp(400, 390);
    EXPECT_TRUE(log.empty());

    h.touchDown(200, 390);
    h.touchMove(400, 390);
    // (210, 410) is inside 190..290 by 380..420 again, so the release counts as a press, and the
    // log shows exactly one.
    h.touchMove(210, 410); // and back on
    h.touchUp(210, 410);
    EXPECT_EQ(log, (std::vector<std::string>{"pressed 7"}));
}

TEST_F(MenuFixture, ACancelledTouchReachesOnlyItsClaimerAndPressesNothing)
{
    h.touchDown(240, 400);
    EXPECT_TRUE(item->isSelected());
    // The point is still inside the button, where a normal release would have pressed it; a cancel
    // only restores the normal image.
    h.touchCancel(240, 400);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->normalImage()->isVisible());
    h.touchDown(50, 50); // the layer claims this one
    h.touchCancel(50, 50);
    h.touchUp(50, 50); // already over: nobody hears of it
    EXPECT_EQ(log, (std::vector<std::string>{"layer began", "layer cancelled"}));
}

// Tries three ways of switching the button off, undoing each before the next so that each is
// tested alone. In every case the menu does not claim the touch, and it falls through to the layer
// underneath.
TEST_F(MenuFixture, DisabledItemsAndMenusIgnoreTouches)
{
    item->setEnabled(false);
    EXPECT_TRUE(item->disabledImage()->isVisible());
    EXPECT_FALSE(item->normalImage()->isVisible());
    h.tap(240, 400);
    EXPECT_EQ(log, (std::vector<std::string>{"layer began", "layer ended"}));
    log.clear();
    item->setEnabled(true);
    menu->setEnabled(false);
    h.tap(240, 400);
    EXPECT_EQ(log, (std::vector<std::string>{"layer began", "layer ended"}));
    log.clear();
    menu->setEnabled(true);
    menu->setVisible(false);
    h.tap(240, 400);
    EXPECT_EQ(log, (std::vector<std::string>{"layer began", "layer ended"}));
}

TEST_F(MenuFixture, ACallbackMayRemoveTheMenuAndScaledItemsHitInTheirOwnSpace)
{
    item->setCallback([this](MenuItem& sender) {
        log.push_back("closing");
        sender.parent()->removeFromParent(); // the item's menu, and the item with it
    });
    std::weak_ptr<Menu> watch = menu;
    // Drops the fixture's own reference, so that the menu can die once the call-back takes it out
    // of the scene. The watch then also shows that nothing still holds the menu after the tap.
    menu.reset();
    h.tap(240, 400);
    EXPECT_EQ(log, (std::vector<std::string>{"closing"}));
    EXPECT_TRUE(watch.expired());

    auto big = MenuItemSprite::create(image(10, 10), nullptr, [this](MenuItem&) { log.push_back("big"); });
    big->setScale(4); // 40 x 40 on screen around (100, 100)
    big->setPosition(100, 100);
    scene->addChild(Menu::create(big));
    log.clear();
    // The tap is 18 units from the centre on each axis. Divided by the scale of 4 that is 4.5,
    // inside the image's half size of 5; without the scaling, 18 would miss.
    h.tap(118, 82);
    EXPECT_EQ(log, (std::vector<std::string>{"big"}));
}

TEST_F(MenuFixture, ChangingImagesAfterCreationAndHorizontalLayout)
{
    item->setNormalImage(image(60, 30));
    EXPECT_EQ(item->contentSize(), (engine::Size{60, 30}));
    EXPECT_TRUE(item->normalImage()->isVisible());
    // Still three images: the new normal image took the place of the old one instead of being
    // added beside it.
    EXPECT_EQ(item->childrenCount(), 3u);

    auto second = MenuItemSprite::create(image(40, 30), nullptr, nullptr, {});
    auto row = Menu::create(MenuItemSprite::create(image(60, 30), nullptr, nullptr, {}), second);
    row->alignItemsHorizontallyWithPadding(20);
    // Total 60 + 20 + 40 = 120, centred on the menu's origin.
    EXPECT_FLOAT_EQ(row->children()[0]->positionX(), -30);
    // The row runs from -60 to 60. The first item is centred at -60 + 30 = -30; the second starts
    // at -60 + 60 + 20 = 20 and is centred at 20 + 20 = 40.
    EXPECT_FLOAT_EQ(second->positionX(), 40);
}

// Guards against applying the item's opacity twice: 220/255 is about 0.863, while applying it
// again would give about 0.744.
TEST(MenuItemSprite, TheItemsOpacityReachesItsImagesOnce)
{
    auto normal = Node::create<OpacityProbe>();
    auto selected = Node::create<OpacityProbe>();
    auto item = MenuItemSprite::create(normal, selected, {});
    item->setOpacity(220); // the play screen's item pads
    engine::DrawList list;
    item->visit(engine::VisitContext{list, engine::AffineTransform::identity(), 1.0f});
    EXPECT_FLOAT_EQ(normal->drawn, 220.0f / 255.0f);
    // Swaps the visible image, so the second visit draws the other probe, whose value was still
    // -1.
    item->selected();
    item->visit(engine::VisitContext{list, engine::AffineTransform::identity(), 1.0f});
    EXPECT_FLOAT_EQ(selected->drawn, 220.0f / 255.0f);
}

namespace {
// Records where each touch arrives.
class WhereProbe : public Layer {
public:
    // The test never enables touches itself, so it depends on creation running this.
    bool init() override
    {
        setTouchEnabled(true);
        return true;
    }
    // The comma expression records the point and then yields true; without that claim the move and
    // the end would not arrive.
    bool touchBegan(Touch& t) override { return seen.push_back(t.location()), true; }
    void touchMoved(Touch& t) override { seen.push_back(t.location()); }
    void touchEnded(Touch& t) override { seen.push_back(t.location()); }
    std::vector<engine::Vec2> seen;
};
} // namespace

TEST(Touches, APointFarOffTheWindowArrivesWithinReach)
{
    Harness h(100, 200);
    auto scene = Node::create<Scene>();
    auto layer = Node::create<WhereProbe>();
    scene->addChild(layer);
    h.run(scene);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float r = engine::Director::kTouchReach;
    const std::vector<std::pair<engine::Vec2, engine::Vec2>> cases = {
        {{50, 60}, {50, 60}},             // inside
        {{-5, 260}, {-5, 260}},           // a drag just past the edge keeps its direction
        {{1e37f, -1e37f}, {100 + r, -r}}, // a replayed point from nowhere
        {{-inf, inf}, {-r, 200 + r}},     //
        {{nan, 70}, {0, 70}},             // not a number
        {{30, nan}, {30, 0}},             //
    };
    for (const auto& [sent, expected] : cases) {
        layer->seen.clear();
        h.director().touchDown(sent);
        h.director().touchMove(sent);
        h.director().touchUp(sent);
        // Down, move and up must each arrive, so an extreme point is moved within reach and not
        // dropped.
        ASSERT_EQ(layer->seen.size(), 3u);
        for (const engine::Vec2& p : layer->seen) {
            EXPECT_EQ(p.x, expected.x) << sent.x << "," << sent.y;
            EXPECT_EQ(p.y, expected.y) << sent.x << "," << sent.y;
        }
    }
}
