// Wall clock and calendar behind an interface, so tests pin the time and the day.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t secondsSinceEpoch() = 0;
    // 1..31, in the local time zone.
    virtual int localDayOfMonth() = 0;
    // Milliseconds of wall time (epoch-based for the system clock).
    virtual int64_t wallMillis() = 0;
};

// The real clock (time(), localtime_r(), the system clock).
class SystemClock : public Clock {
public:
    int64_t secondsSinceEpoch() override;
    int localDayOfMonth() override;
    int64_t wallMillis() override;
};

// A clock that says what the test sets. advanceMillis moves the wall time and the
// seconds together (the day of month changes only when set).
class FixedClock : public Clock {
public:
    FixedClock() = default;
    FixedClock(int64_t seconds, int dayOfMonth) { set(seconds, dayOfMonth); }

    int64_t secondsSinceEpoch() override { return millis_ / 1000; }
    int localDayOfMonth() override { return day_; }
    int64_t wallMillis() override { return millis_; }

    void set(int64_t seconds, int dayOfMonth)
    {
        millis_ = seconds * 1000;
        day_ = dayOfMonth;
    }
    void setSeconds(int64_t seconds) { millis_ = seconds * 1000; }
    void setDayOfMonth(int day) { day_ = day; }
    void setWallMillis(int64_t ms) { millis_ = ms; }
    void advanceMillis(int64_t ms) { millis_ += ms; }

private:
    int64_t millis_ = 1767225600LL * 1000; // 2026-01-01 00:00:00 UTC
    int day_ = 1;
};

} // namespace engine
