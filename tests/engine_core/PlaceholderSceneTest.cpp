// The placeholder first screen drives the engine end to end: an update moves the
// marker, and the button answers a tap with its log line.
#include <gtest/gtest.h>

#include "engine/scene/MenuItem.h"
#include "game/menus/PlaceholderScene.h"
#include "tests/support/Harness.h"

using game::PlaceholderScene;

TEST(PlaceholderScene, TheMarkerMovesAndTheButtonLogsWhenPressed)
{
    fizztest::Harness h;
    h.run(PlaceholderScene::scene());
    auto* marker = h.find(PlaceholderScene::kMarkerTag);
    ASSERT_NE(marker, nullptr);
    float x0 = marker->positionX();
    h.runSeconds(0.5);
    EXPECT_GT(marker->positionX(), x0 + 50);

    auto* button = h.find({PlaceholderScene::kMenuTag, PlaceholderScene::kButtonTag});
    ASSERT_NE(button, nullptr);
    testing::internal::CaptureStderr();
    h.tap(fizztest::Harness::centreOf(*button));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "placeholder button pressed\n");
}
