#pragma once
// The seven daily missions without any drawing: what each pays, how far each has come,
// how many rewards wait, and collecting one. The step itself (advanceDailyMission) and the
// day's reset live with the other shared settings writes (SettingsRules).

#include <array>

namespace game {

class GameSettings;

struct DailyMissions {
    static constexpr int kCount = 7;
    // States of "DailyMission" + m.
    static constexpr int kUnderWay = 0;
    static constexpr int kDone = 1;
    static constexpr int kTaken = 2;

    struct Reward {
        int coins;
        int itemCount; // of item (itemBall - 30); 0 for a coin-only reward
        int itemBall;
    };
    static constexpr std::array<Reward, kCount> kRewards = {{
        {19, 1, 31},
        {19, 1, 32},
        {29, 0, 0},
        {29, 0, 0},
        {39, 0, 0},
        {49, 0, 0},
        {59, 0, 0},
    }};

    static Reward reward(int m) { return kRewards[std::size_t(m)]; }
    // Steps a mission needs after the day's reset, and the steps made so far.
    static int stepsNeeded(int m);
    static int stepsDone(const GameSettings& settings, int m);
    // Rewards waiting (missions done, not collected), and whether all seven are collected.
    static int waiting(const GameSettings& settings);
    static bool allTaken(const GameSettings& settings);

    // Pays mission m's reward: coins (at most 999999 stored count first) plus its item (at
    // most 9999), and marks it taken. Returns false, paying nothing, unless it is done.
    // No flush.
    static bool collect(GameSettings& settings, int m);
};

} // namespace game
