// A day on the map as a script plays it through the program: --replay taps and drags,
// --dump-state after each stretch to find the next button, and the settings file read at
// the end. The day's reset opens the free spin; the shop buys and levels a cat, buys a pack
// and pays free coins through the desktop's video; the daily missions collect a reward the
// purchases completed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/store/SettingsStore.h"
#include "game/app/GameSettings.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

struct Event {
    int frame;
    std::string kind; // down, move, up
    float x, y;
};

class Day {
public:
    Day()
        : dir_(fs::temp_directory_path() / ("fizz-day-" + std::to_string(::getpid())))
    {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~Day() { fs::remove_all(dir_); }

    void tap(int frame, const nlohmann::json& at)
    {
        events_.push_back({frame, "down", at[0].get<float>(), at[1].get<float>()});
        events_.push_back({frame + 2, "up", at[0].get<float>(), at[1].get<float>()});
    }
    void drag(int frame, float x0, float y, float x1)
    {
        events_.push_back({frame, "down", x0, y});
        for (int i = 1; i <= 6; ++i) events_.push_back({frame + i, "move", x0 + (x1 - x0) * float(i) / 6, y});
        events_.push_back({frame + 7, "up", x1, y});
    }

    // Replays every event so far from a fresh store (prepared as `prepare` says) and
    // returns the state at `frames`.
    nlohmann::json run(int frames)
    {
        fs::remove(dir_ / "settings.sqlite");
        {
            auto store = engine::SettingsStore::open(dir_ / "settings.sqlite");
            game::GameSettings s(*store);
            s.setCoin(2000);
            s.setCompleteLevel(30); // cat 4 unlocks, every pack is open
            s.flush();
        }
        {
            std::ofstream replay(dir_ / "day.txt");
            replay << "clock 1767268800 1\n";
            for (const Event& e : events_)
                replay << e.frame << ' ' << e.kind << ' ' << e.x << ' ' << e.y << '\n';
        }
        return testsupport::runForState(FIZZ_GAME_EXE,
                                        "--headless --no-draw --frames " + std::to_string(frames) +
                                            " --seed 11 --data-dir '" + dir_.string() + "' --replay '" +
                                            (dir_ / "day.txt").string() + "'",
                                        dir_ / "state.json");
    }
    std::unique_ptr<engine::SettingsStore> store()
    {
        return engine::SettingsStore::open(dir_ / "settings.sqlite");
    }

private:
    fs::path dir_;
    std::vector<Event> events_;
};

TEST(ScriptedDay, ResetSpinShopPacksFreeCoinsAndAMissionReward)
{
    // The dialogs' lists need their windows from the baked map dialogs.
    for (const char* file : {"/background/daily_mask.png", "/background/dlg_bg_mask.png"})
        if (!std::ifstream(std::string(FIZZ_FLOW_TEST_RESOURCES) + file)) GTEST_SKIP() << "no " << file;
    Day day;
    const nlohmann::json play = {240, 0.54 * 800};
    day.tap(260, play);
    nlohmann::json s = day.run(500);
    ASSERT_EQ(s["scene"], "SelectLevelScene");
    ASSERT_EQ(s["open_dialog"], "spin_machine") << s.dump();
    EXPECT_EQ(s["spin_machine"]["free"], true);
    for (int m = 0; m < 7; ++m) EXPECT_EQ(s["daily_missions"][m]["steps_done"], 0);

    // The free spin: the wheel stops after five seconds, the prize rises for one.
    day.tap(510, s["spin_machine"]["spin_button"]);
    s = day.run(900);
    const int prize = s["spin"]["last_prize"].get<int>();
    EXPECT_EQ(s["spin"]["spin_count"], 0);
    EXPECT_EQ(s["spin"]["spinbuy_count"], 1);
    EXPECT_EQ(s["spin_machine"]["price_label"], "50");
    const int prizeCoins = prize == 0 ? 99 : prize == 8 ? 199 : 0;
    EXPECT_EQ(s["coin"], 2000 + prizeCoins);

    // The shop on its cats: cat 5 (locked) first; a drag brings cat 4, bought and levelled.
    day.tap(910, s["spin_machine"]["close_button"]);
    day.tap(940, s["buttons"]["shop"]);
    s = day.run(980);
    ASSERT_EQ(s["open_dialog"], "shop") << s.dump();
    EXPECT_EQ(s["shop"]["tab"], 1);
    EXPECT_EQ(s["shop"]["shown_cat"], 5);
    day.drag(990, 240, 400, 240 + 140);
    s = day.run(1040);
    ASSERT_EQ(s["shop"]["shown_cat"], 4) << s["shop"].dump();
    EXPECT_EQ(s["shop"]["buy_button"]["price"], "599");
    day.tap(1050, s["shop"]["buy_button"]["at"]);
    day.tap(1070, s["shop"]["buy_button"]["at"]);
    s = day.run(1090);
    EXPECT_EQ(s["shop"]["cats"][3]["level"], 2);
    EXPECT_EQ(s["coin"], 2000 + prizeCoins - 599 - 299);
    EXPECT_EQ(s["daily_missions"][3]["state"], 1); // levelling a cat

    // Packs: item 3's (259 coins, three uses, mission 2).
    day.tap(1100, s["shop"]["tab_buttons"][1]);
    s = day.run(1120);
    ASSERT_EQ(s["shop"]["tab"], 2);
    day.tap(1130, s["shop"]["packs"][2]["button"]);
    s = day.run(1210);
    EXPECT_EQ(s["item_counts"][2], 3 + (prize == 3 ? 1 : 0));
    EXPECT_EQ(s["daily_missions"][2]["state"], 1);
    const int afterPack = 2000 + prizeCoins - 599 - 299 - 259;
    EXPECT_EQ(s["coin"], afterPack);

    // Free coins: the video plays three seconds, pays 50 and the shop opens again on its tab.
    day.tap(1220, s["shop"]["tab_buttons"][2]);
    s = day.run(1240);
    ASSERT_TRUE(s["shop"]["free_coin_button"].is_array()) << s["shop"].dump();
    day.tap(1250, s["shop"]["free_coin_button"]);
    s = day.run(1480);
    EXPECT_EQ(s["coin"], afterPack + 50);
    EXPECT_EQ(s["shop"]["tab"], 3);

    // The daily missions: two rewards wait; mission 2's is collected.
    EXPECT_EQ(s["daily_badge"], "2");
    day.tap(1490, s["shop"]["close_button"]);
    day.tap(1520, s["buttons"]["daily_missions"]);
    s = day.run(1560);
    ASSERT_EQ(s["open_dialog"], "daily_missions");
    nlohmann::json row;
    for (const auto& r : s["daily_dialog"]["rows"])
        if (r["mission"] == 2) row = r;
    ASSERT_EQ(row["state"], 1);
    day.tap(1570, row["button"]);
    s = day.run(1900);
    EXPECT_EQ(s["daily_missions"][2]["state"], 2);
    EXPECT_EQ(s["daily_badge"], "1");
    EXPECT_EQ(s["coin"], afterPack + 50 + 29);

    // The keys the day left.
    auto store = day.store();
    game::GameSettings keys(*store);
    EXPECT_EQ(keys.coin(), afterPack + 50 + 29);
    EXPECT_EQ(keys.lastDay(), 1);
    EXPECT_EQ(keys.spinCount(), 0);
    EXPECT_EQ(keys.spinbuyCount(), 1);
    EXPECT_EQ(keys.characterLevel(4), 2);
    EXPECT_TRUE(keys.characterUnlocked(4));
    EXPECT_EQ(keys.lastCharacter(), 3);
    EXPECT_EQ(keys.dailyMission(2), 2);
    EXPECT_EQ(keys.dailyMission(3), 1);
    EXPECT_EQ(keys.itemCount(3), 3 + (prize == 3 ? 1 : 0));
}

} // namespace
