#include "game/play/rules/PlayTimers.h"

#include <algorithm>

namespace game {

void PlayTimers::startRepeating(int id, int intervalTicks, Callback fn)
{
    stop(id);
    Entry e;
    e.id = id;
    e.interval = std::max(intervalTicks, 1);
    e.repeating = true;
    e.seq = ++seq_;
    e.fn = std::move(fn);
    entries_.push_back(std::move(e));
    anyFresh_ = true;
}

void PlayTimers::startOnce(int delayTicks, Callback fn)
{
    Entry e;
    e.interval = std::max(delayTicks, 0);
    e.seq = ++seq_;
    e.fn = std::move(fn);
    entries_.push_back(std::move(e));
    anyFresh_ = true;
}

void PlayTimers::stop(int id)
{
    if (id == 0) return;
    for (Entry& e : entries_)
        if (e.id == id) {
            e.dead = true;
            anyDead_ = true;
        }
}

bool PlayTimers::running(int id) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const Entry& e) { return e.id == id && !e.dead; });
}

void PlayTimers::advanceFrame(PlayRules& rules)
{
    now_ += kTicksPerFrame;
    // Entries started by a call-back are appended past `count`; references are re-taken
    // after every call because the vector may grow.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].dead || entries_[i].fresh) continue;
        entries_[i].elapsed += kTicksPerFrame;
        if (entries_[i].elapsed < entries_[i].interval) continue;
        if (entries_[i].repeating) {
            entries_[i].elapsed -= entries_[i].interval;
        } else {
            entries_[i].dead = true;
            anyDead_ = true;
        }
        Callback fn = entries_[i].fn; // the call-back may restart (and so replace) this entry
        fn(rules);
    }
    // Most frames neither end nor start a timer: the list is then left as it is.
    if (anyDead_)
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
            entries_.end());
    if (anyFresh_)
        for (Entry& e : entries_) e.fresh = false;
    anyDead_ = anyFresh_ = false;
}

void PlayTimers::clear()
{
    entries_.clear();
    anyDead_ = anyFresh_ = false;
}

} // namespace game
