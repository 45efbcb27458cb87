#pragma once
// What a finished level leaves in the settings store: the stars a score earns against its
// target, and the progress a won (or skipped) level saves: the furthest completed level,
// the best score and its stars.
namespace game {

class GameSettings;

// 0 below the target, 1 from the target, 2 from 1.5 targets, 3 from 2 targets (the
// comparisons in floating point).
int starsForScore(int score, int target);

struct LevelResult {
    int level = 1;
    int score = 0;
    int target = 0;
    int completedLevels = 0; // "complete_level" as the scene read it
    int highScore = 0;       // "highscore" + level as the scene read it
};

// What saveWonLevel changed, for the scene to keep.
struct SavedProgress {
    bool newLevelCompleted = false; // the level was the next one: mission 6, "complete_level" + 1
    int completedLevels = 0;
    bool newBest = false; // score >= the stored best: "highscore" + level and its stars written
    int highScore = 0;
};

// Saves the progress of a won or skipped level: "complete_level" + 1 (flushed at once) and
// daily mission 6 when the level was beyond the completed ones; the best score and its
// stars (none below the target) when the score reaches the stored best; then flushes.
SavedProgress saveWonLevel(GameSettings& settings, const LevelResult& result);
// The best score and its stars alone, when the score reaches the stored best (no flush):
// what a won level saves again once its clearing run and bonus balls have added to the
// score, so that the best and the stars kept are the ones its dialog shows.
bool saveBestScore(GameSettings& settings, const LevelResult& result);

} // namespace game
