/*
 * Turns the text of one level into a LevelData, or into a single "file:line: message" error for
 * the first problem met. Headers may come in any order, except that 'grid' must be last, because
 * every non-blank line after it is read as a row. Single values are range-checked as they are
 * read. Checks that join several headers wait until the whole text is consumed, since the cats may
 * be listed before the level number or the grid is known.
 */
#include "tools/levels/LevelFormat.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace levels {
namespace {

bool isBossLevel(int n) { return n % 8 == 0; } // every eighth level, 40/80/120 included

// The returned views point into the caller's buffer, so they are valid only as long as it is.
// Counting '\r' as a separator lets files with CRLF line ends parse the same way.
std::vector<std::string_view> splitWords(std::string_view s)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r') ++j;
        if (j > i) words.push_back(s.substr(i, j - i));
        i = j;
    }
    return words;
}

// The whole word must be a number: "12x" fails because parsing stops before the 'x', although out
// has by then been set to 12. An empty word fails too.
bool toInt(std::string_view s, int& out)
{
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool toFloat(std::string_view s, float& out)
{
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

struct Failure {
    int line;
    std::string what;
};

} // namespace

ParseResult parseLevel(std::string_view text, const std::string& file)
{
    LevelData d;
    for (auto& c : d.cats) c = {-1, -1};
    // Each holds the line where its header was seen. Since lines count from 1, 0 means not seen
    // yet.
    int levelLine = 0, shotsLine = 0, positionLine = 0, catsLine = 0, gridLine = 0;
    int rowsRead = 0;
    int lineNo = 0;
    int lastLine = 1; // the last line with content, where "missing" errors point

    auto fail = [&](int line, const std::string& what) {
        std::ostringstream os;
        os << file << ':' << line << ": " << what;
        return ParseResult{std::nullopt, os.str()};
    };

    size_t pos = 0;
    // With <=, an empty text or the empty tail after a final newline passes through once as a
    // blank line.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Comments are cut before anything else looks at the line, so a name cannot contain '#'.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto words = splitWords(line);
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        lastLine = lineNo;

        // Once 'grid' has been seen, no line is tried as a header again.
        if (gridLine) {
            if (rowsRead == kRows) return fail(lineNo, "unexpected text after the 40 grid rows");
            if (words.size() != kColumns)
                return fail(lineNo, "grid row " + std::to_string(rowsRead) + " has " +
                                        std::to_string(words.size()) + " codes, expected 10");
            for (int c = 0; c < kColumns; ++c) {
                int code = 0;
                // A '.' skips the conversion and leaves code at 0, the empty cell, so '.' and '0'
                // mean the same.
                if (words[c] != "." && !toInt(words[c], code))
                    return fail(lineNo, "'" + std::string(words[c]) + "' is not a ball code");
                if (code < 0 || code > kMaxCode)
                    return fail(lineNo,
                                "ball code " + std::to_string(code) + " is not used in layouts (0-23)");
                d.grid[rowsRead][c] = code;
            }
            ++rowsRead;
            if (end == text.size()) break;
            continue;
        }

        const std::string_view key = words[0];
        auto once = [&](int& seen) -> std::optional<ParseResult> {
            if (seen)
                return fail(lineNo, "'" + std::string(key) + "' given twice (first on line " +
                                        std::to_string(seen) + ")");
            seen = lineNo;
            return std::nullopt;
        };
        if (key == "level") {
            if (auto e = once(levelLine)) return *e;
            if (words.size() != 2 || !toInt(words[1], d.number)) return fail(lineNo, "expected 'level N'");
            if (d.number < 1 || d.number > 130)
                return fail(lineNo, "level number " + std::to_string(d.number) + " is outside 1-130");
        } else if (key == "name") {
            // The name is cut from the line rather than rebuilt from words, so spacing inside it
            // survives. The first "name" found is the key itself, as the key is the first word.
            auto at = line.find("name");
            d.name = std::string(line.substr(at + 4));
            while (!d.name.empty() && (d.name.front() == ' ' || d.name.front() == '\t')) d.name.erase(0, 1);
            while (!d.name.empty() && (d.name.back() == ' ' || d.name.back() == '\r')) d.name.pop_back();
        } else if (key == "shots") {
            if (auto e = once(shotsLine)) return *e;
            if (words.size() != 2 || !toInt(words[1], d.shots)) return fail(lineNo, "expected 'shots S'");
            if (d.shots < 1 || d.shots > 999)
                return fail(lineNo, "shots " + std::to_string(d.shots) + " is outside 1-999");
        } else if (key == "position") {
            if (auto e = once(positionLine)) return *e;
            if (words.size() != 3 || !toFloat(words[1], d.x) || !toFloat(words[2], d.y))
                return fail(lineNo, "expected 'position X Y'");
            // Written as a negated range so that NaN, which from_chars accepts, is refused: both
            // comparisons are false for it.
            if (!(d.x >= 0.0f && d.x <= 1.0f))
                return fail(lineNo, "position x " + std::string(words[1]) + " is outside 0-1");
            if (!(d.y >= 0.0f && d.y <= 9.0f))
                return fail(lineNo, "position y " + std::string(words[2]) + " is outside 0-9");
        } else if (key == "cats") {
            if (auto e = once(catsLine)) return *e;
            // Checked before the loop, so catCount cannot pass kMaxCats while pairs are stored.
            if (words.size() - 1 > static_cast<size_t>(kMaxCats))
                return fail(lineNo, std::to_string(words.size() - 1) + " cats, at most 13 allowed");
            for (size_t k = 1; k < words.size(); ++k) {
                std::string_view w = words[k];
                auto comma = w.find(',');
                int r = 0, c = 0;
                // "3,5" splits at index 1 into row 3 and column 5. "3,4,5" fails because "4,5" is
                // not a whole number, and "3, 5" fails because the space makes it two words.
                if (comma == std::string_view::npos || !toInt(w.substr(0, comma), r) ||
                    !toInt(w.substr(comma + 1), c))
                    return fail(lineNo, "cat '" + std::string(w) + "' is not a row,column pair");
                if (r < 0 || r >= kRows || c < 0 || c >= kColumns)
                    return fail(lineNo, "cat " + std::string(w) + " is outside rows 0-39, columns 0-9");
                // Compares the parsed numbers, so "03,5" repeats "3,5".
                for (int j = 0; j < d.catCount; ++j)
                    if (d.cats[j][0] == r && d.cats[j][1] == c)
                        return fail(lineNo, "cat " + std::string(w) + " given twice");
                d.cats[d.catCount++] = {r, c};
            }
            if (d.catCount < kMinCats)
                return fail(lineNo, std::to_string(d.catCount) + " cats, at least 3 needed");
        } else if (key == "grid") {
            if (words.size() != 1) return fail(lineNo, "'grid' stands alone on its line");
            gridLine = lineNo;
        } else {
            return fail(lineNo, "unknown header '" + std::string(key) + "'");
        }
        if (end == text.size()) break;
    }

    const int last = lastLine;
    if (!levelLine) return fail(1, "missing 'level' header");
    if (!shotsLine) return fail(1, "missing 'shots' header");
    if (!positionLine) return fail(1, "missing 'position' header");
    if (!catsLine) return fail(1, "missing 'cats' header");
    if (!gridLine) return fail(last, "missing 'grid' (the 40 rows of codes)");
    // A 41st row was already refused in the loop, so a mismatch here means too few rows.
    if (rowsRead != kRows) return fail(last, "grid has " + std::to_string(rowsRead) + " rows, expected 40");

    // Runs last because it needs the complete grid and the level number. The indices are in range,
    // as each pair was checked when read.
    for (int k = 0; k < d.catCount; ++k) {
        const int r = d.cats[k][0], c = d.cats[k][1];
        const std::string cell = std::to_string(r) + "," + std::to_string(c);
        if (d.grid[r][c] == 0) return fail(catsLine, "cat " + cell + " sits on an empty cell");
        // On level 16 a cat at 0,5 is refused; on level 15 the same cat is accepted.
        if (isBossLevel(d.number) && r == 0 && c == 5)
            return fail(catsLine,
                        "cat 0,5 sits on the boss anchor of boss level " + std::to_string(d.number));
    }
    return ParseResult{std::move(d), {}};
}

} // namespace levels
