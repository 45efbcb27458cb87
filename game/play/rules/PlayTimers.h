// The interval and one-shot timers of play, counted in ticks of 1/600 s so that every
// interval the rules use (1/60 s frames, 0.04 s, 0.06 s, 0.1 s, 0.2 s, 1.5 s) is exact
// and a replay fires the same call-backs on the same frames.
//
// Like an engine timer, a repeating timer fires once its elapsed time reaches the
// interval and keeps the remainder; a timer started during a frame starts counting on
// the next frame. Due call-backs run in the order the timers were started. A call-back
// may start or stop timers, itself included.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

class PlayRules;

class PlayTimers {
public:
    static constexpr int kTicksPerSecond = 600;
    static constexpr int kTicksPerFrame = 10;
    static constexpr int ticks(double seconds)
    {
        return static_cast<int>(seconds * kTicksPerSecond + (seconds >= 0 ? 0.5 : -0.5));
    }

    using Callback = std::function<void(PlayRules&)>;

    PlayTimers() = default;
    // A copy has room for a few more timers: a probe copy starts some at once (a settle,
    // bursts, drops), and growing the list would move every call-back.
    PlayTimers(const PlayTimers& other)
        : now_(other.now_)
        , seq_(other.seq_)
        , anyDead_(other.anyDead_)
        , anyFresh_(other.anyFresh_)
    {
        entries_.reserve(other.entries_.size() + 8);
        entries_ = other.entries_;
    }
    PlayTimers& operator=(const PlayTimers&) = default;

    // A named repeating timer; starting one that runs restarts it with the new call-back.
    void startRepeating(int id, int intervalTicks, Callback fn);
    // An anonymous one-shot call after `delayTicks`.
    void startOnce(int delayTicks, Callback fn);
    void stop(int id);
    bool running(int id) const;

    // Advances every timer by one frame and runs the call-backs that fall due on `rules`.
    void advanceFrame(PlayRules& rules);
    int64_t now() const { return now_; }
    void clear();

private:
    struct Entry {
        int id = 0; // 0 for one-shots
        int interval = 0;
        int elapsed = 0;
        bool repeating = false;
        bool fresh = true; // started during this frame: not advanced yet
        bool dead = false;
        uint64_t seq = 0;
        Callback fn;
    };

    std::vector<Entry> entries_;
    int64_t now_ = 0;
    uint64_t seq_ = 0;
    // Since the last frame: an entry was marked dead / an entry was started.
    bool anyDead_ = false;
    bool anyFresh_ = false;
};

} // namespace game
