// Level play's state dump says where a script taps: the pause button and the open items in
// play, the open dialog's buttons by name; a tap at each dumped point does what the button
// does (the success dialog's "next": tests/game_map/PlayOnFlowTest.cpp).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "game/play/PlayStateDump.h"
#include "tests/game_play/PlayScreen.h"

namespace playtest {
namespace {

nlohmann::json dump(PlayScreen& s) { return nlohmann::json::parse(game::playStateJson(s.h.director())); }

std::set<std::string> names(const nlohmann::json& buttons)
{
    std::set<std::string> out;
    for (const auto& [name, at] : buttons.items()) out.insert(name);
    return out;
}

// Taps the dumped button `name` and lets the screen answer.
void tapDumped(PlayScreen& s, const std::string& name)
{
    const nlohmann::json at = dump(s)["buttons"][name];
    ASSERT_TRUE(at.is_array()) << name << " not in " << dump(s)["buttons"].dump();
    s.h.tap(at[0].get<float>(), at[1].get<float>());
    s.h.runSeconds(0.6);
}

TEST(PlayButtonsDump, ADumpedPointIsWhereItsButtonTakesATap)
{
    PlayScreen s(3);
    ASSERT_TRUE(s.startPlay());
    // A new player on level 3 has only the aiming guide open, and none of it.
    EXPECT_EQ(names(dump(s)["buttons"]), (std::set<std::string>{"pause", "item1"}));

    tapDumped(s, "item1");
    EXPECT_EQ(dump(s)["scene"], "ItemBuyDialog");
    EXPECT_EQ(names(dump(s)["buttons"]),
              (std::set<std::string>{"close", "package1", "package2", "package3", "package4"}));
    tapDumped(s, "close");
    EXPECT_EQ(dump(s)["scene"], "GameScene");

    tapDumped(s, "pause");
    EXPECT_EQ(dump(s)["scene"], "GamePauseScene");
    EXPECT_EQ(names(dump(s)["buttons"]),
              (std::set<std::string>{"home", "restart", "resume", "music", "sound"}));
    tapDumped(s, "resume");
    EXPECT_EQ(dump(s)["scene"], "GameScene");
}

} // namespace
} // namespace playtest
