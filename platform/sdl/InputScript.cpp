/*
 * Reads and writes the text form of recorded input. The parser strips each line's comment, splits
 * the rest into words and takes it as a clock line, an end line or an event. It fills a local
 * script and hands it over only once the whole stream has passed, so a failed parse leaves the
 * caller's script as it was. The writers produce the same grammar, one line a call.
 */
#include "platform/sdl/InputScript.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace platform {

// These words have to match the ones parseInputScript compares, or a recording could not be
// replayed.
const char* inputKindName(InputEvent::Kind k)
{
    switch (k) {
    case InputEvent::Kind::Down: return "down";
    case InputEvent::Kind::Move: return "move";
    case InputEvent::Kind::Up: return "up";
    case InputEvent::Kind::Back: return "back";
    case InputEvent::Kind::Background: return "background";
    case InputEvent::Kind::Foreground: return "foreground";
    }
    return "?";
}

namespace {
// The whole word must be a finite number: "12px" stops short of the end, and "1e99" overflows to
// infinity, so both fail.
bool toFloat(const std::string& s, float& out)
{
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}
// from_chars takes no leading plus, and no minus for an unsigned T, so "-1" fails as a frame
// number instead of wrapping.
template <class T> bool toInt(const std::string& s, T& out)
{
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}
} // namespace

bool parseInputScript(std::istream& in, InputScript& out, int& badLine, std::string& error)
{
    InputScript script;
    std::string line;
    int n = 0;
    std::uint64_t lastFrame = 0;
    // Captures n by reference, so it reports the line being read when it is called.
    auto fail = [&](const std::string& why) {
        badLine = n;
        error = why;
        return false;
    };
    while (std::getline(in, line)) {
        ++n;
        if (line.size() > kMaxInputLine)
            return fail("line longer than " + std::to_string(kMaxInputLine) + " characters");
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        if (w[0] == "clock") {
            std::int64_t secs = 0;
            int day = 0;
            if (w.size() != 3 || !toInt(w[1], secs) || !toInt(w[2], day) || day < 1 || day > 31)
                return fail("expected: clock <seconds> <day>");
            if (secs < 0 || secs > kMaxInputClockSeconds)
                return fail("clock seconds outside 0.." + std::to_string(kMaxInputClockSeconds));
            script.clockSeconds = secs;
            script.clockDay = day;
            continue;
        }
        InputEvent e;
        // Tests that an end was given, not its value, so "0 end" closes the script too. Blank and
        // comment lines may still follow.
        if (script.endFrame) return fail("nothing may follow the \"end\" line");
        if (!toInt(w[0], e.frame)) return fail("expected a frame number, got \"" + w[0].substr(0, 40) + "\"");
        if (e.frame > kMaxInputFrame) return fail("frame beyond " + std::to_string(kMaxInputFrame));
        // Equal numbers pass, so several events can come before one step: 5, 5, 9 is accepted, 5,
        // 4 is not.
        if (e.frame < lastFrame) return fail("frame numbers must not go backwards");
        if (w.size() < 2) return fail("missing event name");
        const std::string& k = w[1];
        if (k == "end") {
            if (w.size() != 2) return fail("unexpected words after \"end\"");
            script.endFrame = e.frame;
            continue;
        }
        const bool point = k == "down" || k == "move" || k == "up";
        if (k == "down") e.kind = InputEvent::Kind::Down;
        else if (k == "move") e.kind = InputEvent::Kind::Move;
        else if (k == "up") e.kind = InputEvent::Kind::Up;
        else if (k == "back") e.kind = InputEvent::Kind::Back;
        else if (k == "background") e.kind = InputEvent::Kind::Background;
        else if (k == "foreground") e.kind = InputEvent::Kind::Foreground;
        else return fail("unknown event \"" + k.substr(0, 40) + "\"");
        if (point) {
            if (w.size() != 4 || !toFloat(w[2], e.x) || !toFloat(w[3], e.y))
                return fail("expected: <frame> " + k + " <x> <y>");
            if (std::fabs(e.x) > kMaxInputPoint || std::fabs(e.y) > kMaxInputPoint)
                return fail("point beyond " + std::to_string(int(kMaxInputPoint)) + " points of the window");
        } else if (w.size() != 2) {
            return fail("unexpected words after \"" + k + "\"");
        }
        lastFrame = e.frame;
        script.events.push_back(e);
    }
    out = std::move(script);
    return true;
}

void writeInputEvent(std::ostream& out, const InputEvent& e)
{
    out << e.frame << ' ' << inputKindName(e.kind);
    if (e.kind == InputEvent::Kind::Down || e.kind == InputEvent::Kind::Move ||
        e.kind == InputEvent::Kind::Up) {
        char buf[64];
        // Nine significant digits bring any finite float back exactly: 0.1f is written as
        // 0.100000001 and reads back as the same value.
        std::snprintf(buf, sizeof buf, " %.9g %.9g", double(e.x), double(e.y));
        out << buf;
    }
    out << '\n';
}

// Steps count from 0, so a run of 100 steps, the last being 99, ends with "100 end".
void writeInputEnd(std::ostream& out, std::uint64_t frames) { out << frames << " end\n"; }

} // namespace platform
