// The shared button factory: pressed image grown, presses dispatched by tag.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Resources.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "game/app/GameContext.h"
#include "game/app/MenuButtons.h"
#include "tests/support/Harness.h"

namespace {

// Builds two buttons with the shared factory, taps them, and checks which tags arrive and how
// large the pressed images are. The layer hands its own type to MenuButtons, which routes presses
// to its backCallBack, where the sender's tag is noted. The buttons are made in init and find
// their image through the game's context, so the frame must be registered and the context set
// before the layer is created.
class ButtonsLayer : public engine::Layer, public game::MenuButtons<ButtonsLayer> {
public:
    bool init() override
    {
        auto a = newMenuSprite("btn.png", "btn.png", "btn.png", 100, 100, 1.0f, 7);
        // The last argument sets the pressed image's scale: left out above it comes to 1.1, here
        // 1.0 keeps the image as it is. The 2.0 scales the whole button.
        auto b = newMenuSprite("btn.png", "btn.png", "btn.png", 300, 100, 2.0f, 8, 1.0f);
        menu = engine::Menu::create(a, b);
        addChild(menu);
        return true;
    }
    void backCallBack(engine::MenuItem& sender) { pressed.push_back(sender.tag()); }

    std::shared_ptr<engine::Menu> menu;
    std::vector<int> pressed;
};

TEST(MenuButtons, PressesReachTheSceneByTagAndThePressedImageGrows)
{
    fizztest::Harness h;
    engine::Resources resources("");
    auto texture = resources.textures().addImage("btn", engine::Image::filled(40, 20, 200, 0, 0, 255), 1.0f);
    resources.spriteFrames().addSpriteFrame(engine::SpriteFrame::fromTexture(texture), "btn.png");
    // The context points at this test's resources: it is cleared however the test ends,
    // an assertion that stops it included, before the resources go.
    struct ContextReset {
        ~ContextReset() { game::gameContext() = game::GameContext{}; }
    } contextReset;
    game::gameContext().resources = &resources;

    auto scene = engine::Node::create<engine::Scene>();
    auto layer = engine::Node::create<ButtonsLayer>();
    scene->addChild(layer);
    h.run(scene);

    auto* item7 = h.findAs<engine::MenuItemSprite>(7);
    auto* item8 = h.findAs<engine::MenuItemSprite>(8);
    // Both lookups by tag must succeed before the pointers are used below.
    ASSERT_NE(item7, nullptr);
    ASSERT_NE(item8, nullptr);
    EXPECT_FLOAT_EQ(item7->selectedImage()->scale(), 1.1f);
    EXPECT_FLOAT_EQ(item8->selectedImage()->scale(), 1.0f);
    EXPECT_FLOAT_EQ(item8->scale(), 2.0f);

    h.tap(fizztest::Harness::centreOf(*item7));
    h.tap(fizztest::Harness::centreOf(*item8));
    h.tap(10, 700); // nowhere
    // Two entries for three taps: the one outside both buttons adds nothing.
    EXPECT_EQ(layer->pressed, (std::vector<int>{7, 8}));
}

} // namespace
