#pragma once
// Recordings and replays of input: plain text, one event a line, so a person or
// another program can write one.
//
//   <frame> down <x> <y>      <frame> move <x> <y>      <frame> up <x> <y>
//   <frame> back              <frame> background        <frame> foreground
//   clock <seconds since the epoch> <day of month>      (optional, first: the calendar)
//   <frame> end                                         (optional, last: the run's length)
//
// <frame> is the number of the fixed step (0 = the first) before which the event is
// delivered; x and y are window points with the origin at the bottom left; '#' starts
// a comment; blank lines are ignored. Frames never go backwards. A recording ends with
// "<n> end", the number of steps the run took, so a replay stops where it stopped.
// Bounds, past which a script is malformed: lines of kMaxInputLine characters (comments
// included), frames up to kMaxInputFrame (over a year of steps), clock seconds from 0 to
// the end of the year 9999, points within kMaxInputPoint of the origin (a drag may leave
// the window, but not by that much); a replayed file holds at most kMaxInputScriptBytes.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace platform {

inline constexpr std::size_t kMaxInputLine = 4096;
inline constexpr std::uint64_t kMaxInputFrame = 0x7fffffff;
inline constexpr std::int64_t kMaxInputClockSeconds = 253402300799; // 9999-12-31 23:59:59 UTC
inline constexpr float kMaxInputPoint = 1000000.0f;
inline constexpr std::size_t kMaxInputScriptBytes = std::size_t(64) << 20;

struct InputEvent {
    enum class Kind { Down, Move, Up, Back, Background, Foreground };
    std::uint64_t frame = 0;
    Kind kind = Kind::Down;
    float x = 0, y = 0;
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

struct InputScript {
    std::vector<InputEvent> events;
    std::optional<std::int64_t> clockSeconds;
    int clockDay = 1;
    std::optional<std::uint64_t> endFrame; // run this many steps, from an "<n> end" line
};

// Stops at the first malformed line: false, with its 1-based number and a reason.
bool parseInputScript(std::istream& in, InputScript& out, int& badLine, std::string& error);
void writeInputEvent(std::ostream& out, const InputEvent& e);
void writeInputEnd(std::ostream& out, std::uint64_t frames);
const char* inputKindName(InputEvent::Kind k);

} // namespace platform
