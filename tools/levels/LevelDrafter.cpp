// Level drafter: writes the 130 level files from a library of picture motifs and band
// patterns plus the campaign's pacing rules (colours, special balls, depth, cats, map
// path) and its difficulty curve (a ladder of board builds, one rung per level, fitted
// to the aims below by measured play). Run by hand; the committed text files are its
// output.
//
//   fizz_level_drafter game/data/levels
//   fizz_level_drafter game/data/levels --rung 4   every level from 13 on, on rung 4
//   fizz_level_drafter --aims                      the fitted levels' aims and rungs
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "tools/levels/FixedLevelValues.h"

namespace {

constexpr int kRows = 40, kCols = 10, kLevels = 130;
// Largest one-colour group a drafted level holds (level 1's fixed layout has 12).
constexpr int kGroupBound = 20;

const std::map<std::string, std::vector<std::string>> kMotifs = {
#include "tools/levels/Motifs.inc"
};

enum Kind { Water, Coin, Hex, Lightning, Bomb, ClearWater, Broken, Obstacle, KindCount };
constexpr int kIntro[KindCount] = {4, 7, 11, 14, 18, 22, 26, 30};
const char* kKindName[KindCount] = {"water", "coin",        "hex",    "lightning",
                                    "bomb",  "clear water", "broken", "obstacle"};

struct Rng { // small deterministic generator, one stream per level
    uint64_t s;
    explicit Rng(uint64_t seed)
        : s(seed * 0x9E3779B97F4A7C15ull + 12345)
    {}
    int next(int n)
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<int>((s >> 11) % static_cast<uint64_t>(n));
    }
};

bool isBoss(int n) { return n % 8 == 0; }

int neighbour(int r, int c, int dir)
{
    static const int even[6][2] = {{0, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    static const int odd[6][2] = {{0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, 0}, {1, 1}};
    const auto& o = (r % 2) ? odd[dir] : even[dir];
    const int rr = r + o[0], cc = c + o[1];
    if (rr < 0 || rr >= kRows || cc < 0 || cc >= kCols) return -1;
    return rr * kCols + cc;
}

// Lowest used row: 8 at level 1, growing to 37 at level 35, 39 from 36 on (98: 37).
int depthOf(int n)
{
    if (n == 98) return 37;
    if (n >= 36) return 39;
    return 8 + static_cast<int>(std::lround((n - 1) * 29.0 / 34.0));
}

int colourCount(int n) { return n <= 10 ? 4 : n <= 30 ? 5 : n <= 70 ? 6 : 7; }

// The difficulty ladder: how one level's board is built, from the easiest rung to the
// hardest. Fewer colours make bigger groups and more matches; parts hung on thin stems
// drop whole once a shot cuts their stem; masses cut into clusters of three take more
// shots to clear; filling the holes of the art leaves more balls and fewer drops. The
// player program at human skill won, over levels 13-130 with seeds 1-8, 96 % of its
// games on rung 0, 74 % on rung 6 (the plain draft), 54 % on rung 9 and, over 61-130,
// 27 % on rung 11.
struct Rung {
    int fewerColours; // colours below the band's full set
    int stemEvery;    // joints between parts on stems: 1 every joint, 2 every other, 0 none
    int textureLimit; // masses above this size get clusters of three (0: the band's own)
    int fillPercent;  // share of the holes of the pictures and patterns filled with balls
};
constexpr Rung kLadder[] = {
    {2, 1, 0, 0},  // 0
    {1, 1, 0, 0},  // 1
    {0, 1, 0, 0},  // 2
    {1, 2, 0, 0},  // 3
    {0, 2, 0, 0},  // 4
    {1, 0, 0, 0},  // 5
    {0, 0, 0, 0},  // 6: the plain draft
    {0, 0, 6, 0},  // 7
    {0, 0, 6, 20}, // 8
    {0, 0, 6, 40}, // 9
    {0, 0, 6, 60}, // 10
    {0, 0, 6, 80}, // 11
};
constexpr int kRungCount = static_cast<int>(sizeof kLadder / sizeof kLadder[0]);

// The curve the campaign is fitted to, as the player program at human skill plays it:
// the share of games won and the share of shots left in a won game. Levels 1-12 are the
// opening, drafted without the ladder, where nearly every game is won. From level 13 the
// aim falls in a straight line, and every run of five levels climbs to its hardest last
// level (5, 10, 15, ...), after which the next level is a breather.
constexpr int kFirstFitted = 13, kLastLevel = 130;
constexpr double kWinFirst = 0.97, kWinLast = 0.57;          // at levels 13 and 130
constexpr double kSpareFirst = 0.50, kSpareLast = 0.20;      // the same for the shots left
constexpr double kWave[5] = {-0.10, 0.12, 0.05, 0.0, -0.05}; // by level mod 5; spare: half

struct Aim {
    double win, spare;
};
Aim aimOf(int n)
{
    const double f = static_cast<double>(n - kFirstFitted) / (kLastLevel - kFirstFitted);
    const double wave = kWave[n % 5];
    return {std::min(1.0, kWinFirst + (kWinLast - kWinFirst) * f + wave),
            std::max(0.05, kSpareFirst + (kSpareLast - kSpareFirst) * f + wave / 2)};
}

// The rung of each level from 13 on, the one whose play at human skill with seeds 1-16
// came nearest its aim (scripts/level-curve.sh measures every rung and prints this
// table); where the perfect player lost a game of seeds 1-8 (for 53, 55, 94, 97, 104 and
// 123 also of seeds 9-16; for 71, 87, 89, 90, 95, 97, 104, 107, 125 and 130 of seeds
// 17-32) on that rung, the next-nearest rung on which it won every one of seeds 1-32.
// Those moves made their ten levels easier at human skill (81-90 most), so 81, 86 and 102
// stand one or two rungs harder than their nearest, on which the perfect player still
// wins all of seeds 1-32, to keep the ten-level means falling. Level 114 (a tight level:
// 60 shots for 40 rows) lost a game or more of seeds 1-32 on every rung and stands on the
// one it lost fewest on (5: two games); with its cats moved under its stems (below, the
// open-stem levels) it wins all of seeds 1-48 there.
constexpr int kLevelRungs[kLastLevel - kFirstFitted + 1] = {
    5,  6,  8,  0, 6, 5,  6,  9,  3, 5, // 13-22
    6,  7,  8,  6, 6, 8,  9,  8,  5, 1, // 23-32
    5,  6,  6,  5, 1, 2,  2,  4,  0, 1, // 33-42
    3,  5,  3,  5, 3, 6,  6,  5,  0, 3, // 43-52
    2,  5,  5,  0, 5, 3,  3,  2,  4, 4, // 53-62
    5,  9,  5,  1, 5, 7,  2,  3,  1, 3, // 63-72
    4,  8,  10, 5, 6, 1,  6,  8,  5, 5, // 73-82
    9,  10, 9,  8, 3, 4,  2,  2,  5, 5, // 83-92
    9,  5,  10, 3, 5, 9,  0,  10, 7, 6, // 93-102
    11, 0,  9,  6, 6, 11, 8,  10, 4, 3, // 103-112
    8,  5,  11, 8, 2, 9,  6,  2,  9, 6, // 113-122
    9,  9,  8,  9, 3, 3,  10, 9,        // 123-130
};

// Band patterns: the slot (0-6) for row r (relative), column c; -1 = hole.
int bandSlot(const std::string& kind, int r, int c, int k)
{
    auto mod = [&](int v) { return ((v % k) + k) % k; };
    if (kind == "stripes") return mod(r / 2);
    if (kind == "checkers") return mod(r / 2 + c / 2);
    if (kind == "diagonal") return mod((c + r / 2) / 2);
    if (kind == "chevron") return mod((r + std::abs(2 * c - 9) / 2) / 2);
    if (kind == "waves") return mod((r + static_cast<int>(std::lround(1.4 * std::sin(c * 0.9)))) / 2);
    if (kind == "columns") return mod(c / 2 + r / 6);
    if (kind == "bricks") return mod((c + (r / 2 % 2) * 2) / 3 + r / 2);
    if (kind == "lattice") return (r % 4 == 3 && c % 3 == 1) ? -1 : mod(r / 2 + c / 3);
    if (kind == "triangles") return mod((c + r / 2) / 3 + r / 3);
    if (kind == "stems") return (c == 2 || c == 7) ? 0 : -1; // two thin links between parts
    if (kind == "ladder") return (r % 3 == 2 && c >= 2 && c <= 7) ? -1 : mod(r / 3 + (c >= 5));
    return mod(r);
}

const std::vector<std::string> kPictures = {"heart",    "paw",    "fish",     "catface", "diamond", "tree",
                                            "mushroom", "flower", "star",     "smiley",  "house",   "bone",
                                            "mouse",    "yarn",   "umbrella", "bow",     "whale",   "moon",
                                            "pyramid",  "spiral", "rainbow",  "bowl",    "crown"};
const std::vector<std::string> kBands = {"stripes", "checkers", "diagonal", "chevron",   "waves",
                                         "columns", "bricks",   "lattice",  "triangles", "ladder"};
// Boss tops. Level 8 keeps its first fortress; later bosses hang in a chamber (gate,
// tower, hall) whose plug opens a line of fire once the walls around it are dug.
const std::vector<std::string> kBossTops = {"gate", "tower", "hall"};

// Natural colours of the pictures, slot a first (1 red, 2 yellow, 3 green, 4 blue,
// 5 purple, 6 orange, 7 cyan), used when a picture opens a level.
const std::map<std::string, std::string> kTopColours = {
    {"heart", "5162"}, {"fish", "6427"},     {"catface", "62153"}, {"diamond", "4751"},
    {"tree", "326"},   {"mushroom", "1726"}, {"flower", "5123"},   {"star", "26"},
    {"smiley", "241"}, {"moon", "267"},      {"house", "12476"},   {"bone", "72"},
    {"mouse", "5416"}, {"yarn", "5163"},     {"umbrella", "4576"}, {"bow", "152"},
    {"whale", "7453"}, {"pyramid", "2615"},  {"spiral", "162345"}, {"rainbow", "162345"},
    {"bowl", "763"},   {"crown", "26152"},
};

// Hand-picked part lists for the showpieces and the first levels. A part is a motif
// name (suffix '~' mirrors it) or "band:height".
const std::map<int, std::pair<std::string, std::string>> kPlans = {
    {2, {"Paw print", "paw palette:11153"}},
    {3, {"Heart", "heart palette:5134"}},
    {4, {"Water drops", "fish"}},
    {5, {"Tree", "tree"}},
    {6, {"Cat face", "catface"}},
    {7, {"Coin mushroom", "mushroom"}},
    {10, {"Cat and fish", "catface fish~ palette:5413"}},
    {11, {"Hex diamond", "diamond stripes:4"}},
    {14, {"Lightning bands", "stripes:4 bone stripes:4"}},
    {18, {"Bomb yarn", "yarn checkers:6"}},
    {20, {"Garden", "flower tree~ mushroom"}},
    {22, {"Clear water fish", "waves:6 fish waves:4"}},
    {26, {"Broken bow", "bow lattice:6 heart"}},
    {30, {"Castle of Fizzpaw", "castle stripes:6 paw lattice:6 catface"}},
    {31, {"Walls", "columns:6 diamond ladder:6 pyramid"}},
    {40, {"The big keep", "hall lattice:6 catface checkers:6 paw waves:6"}},
    {50, {"Letters OK", "letterOK waves:4 heart chevron:6 fish bricks:6"}},
    {60, {"Whale song", "whale waves:6 fish~ waves:6 fish lattice:6 palette:645321"}},
    {70, {"Go!", "letterGO checkers:6 star triangles:6 rainbow ladder:6"}},
    {80, {"Fish fortress", "gate waves:6 fish heart~ lattice:6 paw"}},
    {90, {"Cat parade", "catface stripes:4 catface~ lattice:4 catface bricks:6 palette:6215347"}},
    {100, {"Hundred hearts", "heart stripes:2 heart~ waves:4 heart chevron:4 heart palette:5124367"}},
    {110, {"Paw prints", "paw lattice:4 paw~ lattice:4 paw checkers:6 palette:5551643"}},
    {120, {"Royal keep", "tower crown stripes:4 catface lattice:4 bow"}},
    {130, {"Fizzpaw Land", "letterFP crown catface lattice:4 heart paw palette:6241357"}},
};

struct Draft {
    std::string name;
    std::vector<int> palette;     // slot colours a, b, c, ... when the plan fixes them
    std::string top;              // the first part's motif (without a mirror mark)
    std::vector<std::string> art; // rows of slot characters
    std::vector<char> keep;       // rows whose colours stay as drawn (letters)
};

std::vector<std::string> motif(const std::string& name)
{
    std::string base = name;
    bool mirror = !base.empty() && base.back() == '~';
    if (mirror) base.pop_back();
    auto it = kMotifs.find(base);
    if (it == kMotifs.end()) {
        std::cerr << "unknown motif " << base << '\n';
        std::exit(1);
    }
    auto rows = it->second;
    for (auto& r : rows) {
        if (r.size() != kCols) {
            std::cerr << "motif " << base << " row width " << r.size() << '\n';
            std::exit(1);
        }
        if (mirror) std::reverse(r.begin(), r.end());
    }
    return rows;
}

// Builds the slot art for level n, rows 0..depth; stemEvery as in Rung.
Draft planLevel(int n, int depth, int stemEvery, Rng& rng)
{
    Draft d;
    std::vector<std::string> parts;
    std::string title;
    if (auto it = kPlans.find(n); it != kPlans.end()) {
        title = it->second.first;
        std::istringstream is(it->second.second);
        for (std::string p; is >> p;) {
            if (p.rfind("palette:", 0) == 0) {
                for (size_t i = 8; i < p.size(); ++i)
                    if (p[i] >= '1' && p[i] <= '7') d.palette.push_back(p[i] - '0');
            } else {
                parts.push_back(p);
            }
        }
    } else {
        // Default plan: a picture on top (a fortress on boss levels), then bands and
        // pictures alternating down to the required depth.
        const int k = static_cast<int>(kPictures.size());
        std::string top = n == 8      ? "fortress"
                          : isBoss(n) ? kBossTops[(n / 8) % kBossTops.size()]
                                      : kPictures[(n * 7) % k];
        if (!isBoss(n) && n % 3 == 0) top += "~";
        parts.push_back(top);
        int j = 1, rows = static_cast<int>(motif(top).size());
        while (rows <= depth) {
            const std::string band = kBands[(n * 3 + j * 5) % kBands.size()];
            const int h = 4 + 2 * ((n + j) % 2);
            parts.push_back(band + ":" + std::to_string(h));
            rows += h;
            if (rows > depth) break;
            std::string pic = kPictures[(n * 7 + j * 4) % k];
            if ((n + j) % 2) pic += "~";
            parts.push_back(pic);
            rows += static_cast<int>(motif(pic).size());
            ++j;
        }
    }
    // Levels with few shots for their depth hang their parts on thin stems, so a good
    // shot can drop a whole picture and the cats in it.
    static const std::vector<int> kStemLevels = {14, 17, 18, 20, 22, 27, 30, 92, 98, 99, 100, 114, 122};
    if (std::find(kStemLevels.begin(), kStemLevels.end(), n) != kStemLevels.end()) stemEvery = 1;
    if (stemEvery) {
        std::vector<std::string> linked;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (i && (i - 1) % stemEvery == 0) linked.push_back("stems:1");
            linked.push_back(parts[i]);
        }
        parts = linked;
    }
    d.top = parts.empty() ? "" : parts[0];
    if (!d.top.empty() && d.top.back() == '~') d.top.pop_back();
    std::vector<std::string> names;
    for (const auto& p : parts) {
        if (auto colon = p.find(':'); colon != std::string::npos) {
            const std::string kind = p.substr(0, colon);
            const int h = std::atoi(p.c_str() + colon + 1);
            const int shift = rng.next(3);
            for (int r = 0; r < h; ++r) {
                std::string row(kCols, '.');
                for (int c = 0; c < kCols; ++c) {
                    const int s = bandSlot(kind, r, c, 7);
                    row[c] = s < 0 ? '.' : kind == "stems" ? 's' : static_cast<char>('a' + (s + shift) % 7);
                }
                d.art.push_back(row);
                d.keep.push_back(0);
            }
            if (kind != "stems") names.push_back(kind);
        } else {
            for (auto& row : motif(p)) {
                d.art.push_back(row);
                d.keep.push_back(p.rfind("letter", 0) == 0);
            }
            std::string nm = p;
            if (nm.back() == '~') nm.pop_back();
            if (nm.rfind("letter", 0) == 0) nm = "letters " + nm.substr(6);
            names.push_back(nm);
        }
    }
    // Fill what the parts left short with a closing band.
    const std::string tail = kBands[n % kBands.size()];
    for (int r = 0; static_cast<int>(d.art.size()) <= depth; ++r) {
        std::string row(kCols, '.');
        for (int c = 0; c < kCols; ++c) {
            const int s = bandSlot(tail, r, c, 7);
            row[c] = s < 0 ? '.' : static_cast<char>('a' + s);
        }
        d.art.push_back(row);
    }
    d.art.resize(depth + 1);
    d.keep.resize(d.art.size(), 0);
    if (title.empty()) {
        title = names[0];
        title[0] = static_cast<char>(std::toupper(title[0]));
        if (names.size() > 1) title += " over " + names[1];
        if (names.size() > 2) title += " and " + names[2];
    }
    d.name = title;
    return d;
}

struct Level {
    int n = 0;
    std::string name;
    std::array<std::array<int, kCols>, kRows> g{};
    std::vector<std::pair<int, int>> cats;
    std::vector<std::string> notes;
    float x = 0, y = 0;
};

bool isColour(int code) { return code >= 1 && code <= 7; }

int& at(Level& L, int cell) { return L.g[cell / kCols][cell % kCols]; }

// Adds stem balls until every ball of rows 0..lastRow hangs from row 0 within them.
void connect(Level& L, int lastRow)
{
    for (int guard = 0; guard < 400; ++guard) {
        std::vector<char> hung(kRows * kCols, 0);
        std::vector<int> queue;
        for (int c = 0; c < kCols; ++c)
            if (L.g[0][c]) {
                hung[c] = 1;
                queue.push_back(c);
            }
        for (size_t i = 0; i < queue.size(); ++i)
            for (int dir = 0; dir < 6; ++dir) {
                const int m = neighbour(queue[i] / kCols, queue[i] % kCols, dir);
                if (m < 0 || m / kCols > lastRow || hung[m] || !at(L, m)) continue;
                hung[m] = 1;
                queue.push_back(m);
            }
        int loose = -1;
        for (int cell = 0; cell <= lastRow * kCols + kCols - 1 && loose < 0; ++cell)
            if (at(L, cell) && !hung[cell]) loose = cell;
        if (loose < 0) return;
        const int r = loose / kCols, c = loose % kCols;
        // Prop the topmost loose ball from above with a ball of its own colour.
        int colour = at(L, loose);
        if (!isColour(colour)) colour = colour >= 8 && colour <= 14 ? colour - 7 : 1;
        int up = neighbour(r, c, (r % 2) ? 2 : 1); // the straighter of the two cells above
        if (up < 0 || at(L, up)) up = neighbour(r, c, (r % 2) ? 1 : 2);
        if (up >= 0 && !at(L, up)) at(L, up) = colour;
        else if (r == 0) return;
    }
}

int occupiedNeighbours(const Level& L, int cell)
{
    int k = 0;
    for (int dir = 0; dir < 6; ++dir) {
        const int m = neighbour(cell / kCols, cell % kCols, dir);
        if (m >= 0 && L.g[m / kCols][m % kCols]) ++k;
    }
    return k;
}

// One-colour groups: the cells of each connected run of one colour (codes 1-7).
std::vector<std::vector<int>> colourGroups(const Level& L)
{
    std::vector<std::vector<int>> groups;
    std::vector<char> done(kRows * kCols, 0);
    for (int start = 0; start < kRows * kCols; ++start) {
        if (done[start] || !isColour(L.g[start / kCols][start % kCols])) continue;
        const int colour = L.g[start / kCols][start % kCols];
        std::vector<int> group{start};
        done[start] = 1;
        for (size_t i = 0; i < group.size(); ++i)
            for (int dir = 0; dir < 6; ++dir) {
                const int m = neighbour(group[i] / kCols, group[i] % kCols, dir);
                if (m >= 0 && !done[m] && L.g[m / kCols][m % kCols] == colour) {
                    done[m] = 1;
                    group.push_back(m);
                }
            }
        groups.push_back(group);
    }
    return groups;
}

// Most cats one group may hold: a third of the level's cats, rounded up.
int catsPerGroupLimit(const Level& L) { return (static_cast<int>(L.cats.size()) + 2) / 3; }

int catsIn(const Level& L, const std::vector<int>& cells)
{
    int k = 0;
    for (int cell : cells)
        for (auto [r, c] : L.cats) k += r * kCols + c == cell;
    return k;
}

// Big one-colour masses are cut by small groups of three in another of the level's
// colours, placed where they split the mass best, until no group exceeds `bound` balls
// and none holds more than a third of the cats: one shot never clears a fifth of the
// board nor frees most of its cats. `locked` cells keep their colour (letter strokes, the
// boss anchor), and no cut takes the colour of a locked neighbour (a letter stays legible).
void breakBigGroups(Level& L, int bound, const std::vector<char>& locked)
{
    std::vector<int> colours;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (isColour(L.g[r][c]) && std::find(colours.begin(), colours.end(), L.g[r][c]) == colours.end())
                colours.push_back(L.g[r][c]);
    std::sort(colours.begin(), colours.end());
    const int catLimit = catsPerGroupLimit(L);
    auto touchesLocked = [&](const std::array<int, 3>& cut, int colour) {
        for (int t : cut)
            for (int dir = 0; dir < 6; ++dir) {
                const int m = neighbour(t / kCols, t % kCols, dir);
                if (m >= 0 && locked[m] && at(L, m) == colour) return true;
            }
        return false;
    };
    for (int guard = 0; guard < 200; ++guard) {
        std::vector<int> worst;
        for (const auto& g : colourGroups(L))
            if ((static_cast<int>(g.size()) > bound || catsIn(L, g) > catLimit) && g.size() > worst.size())
                worst = g;
        if (worst.empty()) return;
        const int old = at(L, worst[0]);
        std::vector<char> inGroup(kRows * kCols, 0);
        for (int cell : worst) inGroup[cell] = 1;
        // Pieces of the old group once `cut` is recoloured: largest size, most cats, lone balls.
        auto pieces = [&](const std::array<int, 3>& cut, int& largest, int& cats, int& lone) {
            std::vector<char> seen = inGroup;
            for (int t : cut) seen[t] = 0;
            largest = cats = lone = 0;
            for (int start : worst) {
                if (!seen[start]) continue;
                std::vector<int> piece{start};
                seen[start] = 0;
                for (size_t i = 0; i < piece.size(); ++i)
                    for (int dir = 0; dir < 6; ++dir) {
                        const int m = neighbour(piece[i] / kCols, piece[i] % kCols, dir);
                        if (m >= 0 && seen[m]) {
                            seen[m] = 0;
                            piece.push_back(m);
                        }
                    }
                largest = std::max(largest, static_cast<int>(piece.size()));
                cats = std::max(cats, catsIn(L, piece));
                lone += piece.size() == 1;
            }
        };
        long bestCost = -1;
        std::array<int, 3> bestCut{};
        int bestColour = 0;
        for (int x : worst) {
            for (int dir = 0; dir < 6; ++dir) {
                const int y = neighbour(x / kCols, x % kCols, dir),
                          z = neighbour(x / kCols, x % kCols, (dir + 1) % 6);
                if (y < 0 || z < 0 || !inGroup[y] || !inGroup[z] || y < x || z < x) continue;
                const std::array<int, 3> cut{x, y, z};
                if (locked[x] || locked[y] || locked[z]) continue;
                int largest, cats, lone;
                pieces(cut, largest, cats, lone);
                for (int colour : colours) {
                    if (colour == old || touchesLocked(cut, colour)) continue;
                    for (int t : cut) at(L, t) = colour;
                    int merged = 0;
                    for (const auto& g : colourGroups(L))
                        if (std::find(g.begin(), g.end(), x) != g.end()) merged = static_cast<int>(g.size());
                    for (int t : cut) at(L, t) = old;
                    if (merged > bound) continue;
                    const long cost = 40L * std::max(0, cats - catLimit) + 4L * largest + 15L * lone +
                                      6L * std::max(0, merged - 5);
                    if (bestCost < 0 || cost < bestCost) {
                        bestCost = cost;
                        bestCut = cut;
                        bestColour = colour;
                    }
                }
            }
        }
        if (bestCost < 0) {
            std::cerr << "level " << L.n << ": a group of " << worst.size() << " cannot be cut\n";
            std::exit(1);
        }
        for (int t : bestCut) at(L, t) = bestColour;
    }
    std::cerr << "level " << L.n << ": groups still too big\n";
    std::exit(1);
}

// Drafts level n; from level 13 on it stands on its rung of the ladder, or on `onRung`
// when that is 0 or more (to measure a rung over the whole campaign).
Level makeLevel(int n, int onRung)
{
    Level L;
    L.n = n;
    Rng rng(static_cast<uint64_t>(n));
    const int depth = depthOf(n);
    const int boss = isBoss(n);
    const Rung plain{0, 0, 0, 0};
    const Rung& rung =
        n < kFirstFitted ? plain : kLadder[onRung >= 0 ? onRung : kLevelRungs[n - kFirstFitted]];

    // Colours: the set grows with the campaign; slot letters map to a rotation of it.
    static const int order[7] = {1, 3, 4, 5, 2, 6, 7};
    int k = colourCount(n);
    bool introLevel = false;
    for (int kind = 0; kind < KindCount; ++kind)
        if (kIntro[kind] == n) introLevel = true;
    if (introLevel && k > 4) --k; // an introduction is an easy level
    k = std::max(3, k - rung.fewerColours);
    std::vector<int> palette(order, order + k);
    const int rot = n % k;
    std::rotate(palette.begin(), palette.begin() + rot, palette.end());
    if (n % 2) std::swap(palette[0], palette[k - 1]);

    // Which special kinds this level uses.
    int latest = -1;
    for (int kind = 0; kind < KindCount; ++kind)
        if (kIntro[kind] <= n) latest = kind;
    std::vector<int> kinds;
    if (latest >= 0 && kIntro[latest] == n) {
        kinds.push_back(latest);
    } else if (latest >= 0) {
        kinds.push_back(latest);
        std::vector<int> older;
        for (int kind = 0; kind < latest; ++kind)
            if (kind != Obstacle) older.push_back(kind);
        const int extra = n < 20 ? 1 : n < 60 ? 2 : 3;
        for (int e = 0; e < extra && !older.empty(); ++e) {
            const int pick = rng.next(static_cast<int>(older.size()));
            kinds.push_back(older[pick]);
            older.erase(older.begin() + pick);
        }
        if (latest == Obstacle && n > 30) { // obstacles stay once they exist
            if (std::find(kinds.begin(), kinds.end(), Obstacle) == kinds.end()) kinds.push_back(Obstacle);
        }
    }
    auto uses = [&](int kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); };
    const bool obstacles = n >= kIntro[Obstacle];
    const int obstacleCode = n < 60 ? 21 : 21 + (n / 7) % 3;
    // Feature spots (eyes, centres) carry a ball that reads well there: water, coin,
    // hex or clear water; row-clearing and exploding balls stay out of pictures.
    int feature = -1;
    for (int kind : kinds)
        if (feature < 0 && (kind == Water || kind == Coin || kind == Hex || kind == ClearWater))
            feature = kind;

    Draft draft = planLevel(n, depth, rung.stemEvery, rng);
    L.name = draft.name;
    // A showpiece may fix its colours (the ball colours: 1 red, 2 yellow, 3 green,
    // 4 blue, 5 purple, 6 orange, 7 cyan) so its picture reads as meant.
    if (!draft.palette.empty()) {
        palette = draft.palette;
    } else if (auto pref = kTopColours.find(draft.top); pref != kTopColours.end()) {
        // The top picture gets its natural colours where the level has them.
        std::vector<int> chosen(palette.size(), 0);
        for (size_t i = 0; i < chosen.size() && i < pref->second.size(); ++i) {
            const int want = pref->second[i] - '0';
            if (std::find(palette.begin(), palette.end(), want) != palette.end() &&
                std::find(chosen.begin(), chosen.end(), want) == chosen.end())
                chosen[i] = want;
        }
        size_t next = 0;
        for (auto& c : chosen) {
            if (c) continue;
            while (std::find(chosen.begin(), chosen.end(), palette[next]) != chosen.end()) ++next;
            c = palette[next];
        }
        palette = chosen;
    }
    const int slots = static_cast<int>(palette.size());
    auto slotColour = [&](char s) { return palette[(s - 'a') % slots]; };
    if (n == 1) {
        L.name = "First paws";
        for (int r = 0; r < levels::kLevelOneRows; ++r)
            for (int c = 0; c < kCols; ++c) L.g[r][c] = levels::kLevelOneLayout[r][c];
    } else {
        for (int r = 0; r <= depth; ++r)
            for (int c = 0; c < kCols; ++c) {
                const char ch = draft.art[r][c];
                int code = 0;
                if (ch >= 'a' && ch <= 'g') code = slotColour(ch);
                else if (ch == 'k') code = slotColour('b');
                else if (ch == '#')
                    code = obstacles ? obstacleCode + (n >= 100 ? (r + c) % 3 - (obstacleCode - 21) : 0)
                                     : slotColour('e');
                else if (ch == 'o') code = -1; // resolved below
                else if (ch == 's') code = -2; // a stem ball: the colour of what it holds up
                L.g[r][c] = code;
            }
        for (int r = 0; r <= depth; ++r)
            for (int c = 0; c < kCols; ++c) {
                if (L.g[r][c] != -2) continue;
                int colour = palette[0];
                for (int dir : {1, 2, 4, 5}) {
                    const int m = neighbour(r, c, dir);
                    if (m >= 0 && isColour(L.g[m / kCols][m % kCols])) {
                        colour = L.g[m / kCols][m % kCols];
                        break;
                    }
                }
                L.g[r][c] = colour;
            }
        // A filled board: the holes of the art (not the boss's chamber, nor letters) take
        // the colour of a neighbour, so there are more balls to clear and fewer drops.
        if (rung.fillPercent)
            for (int r = boss ? 7 : 1; r <= depth; ++r)
                for (int c = 0; c < kCols; ++c) {
                    if (L.g[r][c] != 0 || draft.keep[r] || rng.next(100) >= rung.fillPercent) continue;
                    const int from = rng.next(6);
                    for (int i = 0; i < 6 && L.g[r][c] == 0; ++i) {
                        const int m = neighbour(r, c, (from + i) % 6);
                        if (m >= 0 && isColour(L.g[m / kCols][m % kCols]))
                            L.g[r][c] = L.g[m / kCols][m % kCols];
                    }
                }
        // Feature spots: the level's featured special, else an accent colour.
        for (int r = 0; r <= depth; ++r)
            for (int c = 0; c < kCols; ++c) {
                if (L.g[r][c] != -1) continue;
                int near = slotColour('c');
                for (int dir = 0; dir < 6; ++dir) {
                    const int m = neighbour(r, c, dir);
                    if (m >= 0 && isColour(L.g[m / kCols][m % kCols])) {
                        near = L.g[m / kCols][m % kCols];
                        break;
                    }
                }
                int code = slotColour('c');
                switch (feature) {
                case Water: code = near + 7; break;
                case Coin: code = 16; break;
                case Hex: code = 15; break;
                case Lightning: code = 18; break;
                case Bomb: code = 20; break;
                case ClearWater: code = 19; break;
                case Broken: code = 17; break;
                default: break;
                }
                L.g[r][c] = code;
            }
    }
    if (boss) at(L, 5) = n == 8 ? 4 : (isColour(L.g[1][5]) ? L.g[1][5] : palette[0]);

    connect(L, depth);
    if (n >= 71) connect(L, 19);

    // Texture: big one-colour masses get small clusters of three in another colour on
    // their inside (the outline stays), so a well-aimed shot has a group to burst.
    if (n >= 9 && n != 1) {
        const int limit = rung.textureLimit ? rung.textureLimit : n < 30 ? 16 : n < 70 ? 12 : 10;
        std::vector<char> done(kRows * kCols, 0);
        for (int start = 0; start < kRows * kCols; ++start) {
            if (done[start] || !isColour(at(L, start))) continue;
            const int colour = at(L, start);
            std::vector<int> region{start};
            done[start] = 1;
            for (size_t i = 0; i < region.size(); ++i)
                for (int dir = 0; dir < 6; ++dir) {
                    const int m = neighbour(region[i] / kCols, region[i] % kCols, dir);
                    if (m >= 0 && !done[m] && at(L, m) == colour) {
                        done[m] = 1;
                        region.push_back(m);
                    }
                }
            if (static_cast<int>(region.size()) <= limit) continue;
            for (int cell : region) {
                const int r = cell / kCols, c = cell % kCols;
                if (r % 3 != 1 || (c + r) % 5 != 1 || draft.keep[r] || (r + 1 < depth && draft.keep[r + 1]))
                    continue;
                const int right = neighbour(r, c, 0);
                int below = neighbour(r, c, 5);
                if (below < 0 || at(L, below) != colour) below = neighbour(r, c, 1);
                if (right < 0 || below < 0 || at(L, right) != colour || at(L, below) != colour) continue;
                if (occupiedNeighbours(L, cell) < 6 || occupiedNeighbours(L, right) < 6) continue;
                int accent = palette[(std::find(palette.begin(), palette.end(), colour) - palette.begin() +
                                      1 + (r / 4) % (slots - 1)) %
                                     slots];
                if (accent == colour) accent = palette[0] == colour ? palette[1] : palette[0];
                for (int t : {cell, right, below}) at(L, t) = accent;
            }
        }
    }

    // Sprinkle the special balls, a few of each kind the level uses.
    auto colourCells = [&](int fromRow, int toRow) {
        std::vector<int> v;
        for (int r = fromRow; r <= toRow; ++r)
            for (int c = 0; c < kCols; ++c)
                if (isColour(L.g[r][c]) && !(boss && r == 0 && c == 5)) v.push_back(r * kCols + c);
        return v;
    };
    const int scale = 1 + depth / 14;
    for (int kind : kinds) {
        if (kind == Obstacle) continue;
        int count = introLevel ? 3 : 1 + rng.next(2) + scale / 2;
        if (kind == Bomb || kind == Lightning) count = std::max(1, count - 1);
        std::vector<std::pair<int, int>> scored; // (score, cell)
        const int from = introLevel ? std::max(0, depth - 4) : 1;
        for (int cell : colourCells(from, depth)) {
            const int r = cell / kCols, c = cell % kCols;
            const int occ = occupiedNeighbours(L, cell);
            int s = rng.next(10);
            switch (kind) {
            case Water:
            case ClearWater: s += (c >= 3 && c <= 6) ? 8 : 0; break;
            case Coin: s += r >= depth - 6 ? 6 : 0; break;
            case Hex: {
                int diff = 0;
                for (int dir = 0; dir < 6; ++dir) {
                    int m = neighbour(r, c, dir);
                    if (m >= 0 && isColour(at(L, m)) && at(L, m) != L.g[r][c]) ++diff;
                }
                s += 3 * diff;
                break;
            }
            case Lightning: s += occ == 6 ? 6 : 0; break;
            case Bomb: s += occ == 6 ? 10 : 0; break;
            case Broken:
                s += 4 * (6 - occ);
                s -= occ < 2 ? 20 : 0;
                break;
            default: break;
            }
            scored.push_back({s, cell});
        }
        std::sort(scored.begin(), scored.end(), [](auto& a, auto& b) { return a.first > b.first; });
        std::vector<int> taken;
        for (auto& [s, cell] : scored) {
            if (static_cast<int>(taken.size()) >= count) break;
            bool close = false; // spread them out: not in the same row or next to another
            for (int t : taken)
                if (std::abs(t / kCols - cell / kCols) < 3) close = true;
            if (close) continue;
            int& v = at(L, cell);
            switch (kind) {
            case Water: v = v + 7; break;
            case Coin: v = 16; break;
            case Hex: v = 15; break;
            case Lightning: v = 18; break;
            case Bomb: v = 20; break;
            case ClearWater: v = 19; break;
            case Broken: v = 17; break;
            default: break;
            }
            taken.push_back(cell);
        }
        L.notes.push_back(std::string(kKindName[kind]) + (introLevel ? " (introduced here)" : ""));
    }
    // An obstacle on a stem (a wall's or a cat's shelter) holds its part up for good; on
    // these levels, whose perfect games stalled under parts that could not drop, stems
    // stay balls.
    static const std::vector<int> kOpenStemLevels = {52, 114};
    const bool openStems =
        std::find(kOpenStemLevels.begin(), kOpenStemLevels.end(), n) != kOpenStemLevels.end();
    if (obstacles && uses(Obstacle)) {
        // Walls: short upright runs of obstacles that split the board into corridors.
        const int walls = n == kIntro[Obstacle] ? 0 : 1 + (n - 30) / 35;
        for (int w = 0; w < walls; ++w) {
            const int col = (w % 2 == 0) ? 2 + (n + w) % 2 : 6 + (n + w) % 2;
            const int r0 = 4 + (depth - 10) * (w + 1) / (walls + 1) + rng.next(3);
            for (int r = r0; r < r0 + 4 && r < depth - 1; ++r)
                if (isColour(L.g[r][col]) && occupiedNeighbours(L, r * kCols + col) >= 4 &&
                    !(openStems && draft.art[r][col] == 's'))
                    L.g[r][col] = obstacleCode;
        }
        L.notes.push_back(n == kIntro[Obstacle] ? "obstacles (introduced here)" : "obstacles");
    }

    // Cats: about one per three rows from the top, easy early, buried or sheltered later.
    int catCount = std::min(13, depth / 3 + 1);
    if (n == 50 || n == 103) catCount = 12;
    if (n == 77) catCount = 11;
    std::vector<int> catCells;
    if (n == 1) catCells = {7, 37, 61};
    else if (n == 2) catCells = {2, 35, 61};
    else if (n == 3) catCells = {8, 32, 67, 96};
    else if (n == 130) catCells = {0, 38, 64, 96, 126, 153, 196, 228, 251, 285, 314, 345, 373};
    for (int cell : catCells) {
        if (!at(L, cell)) { // a required cat cell: give it a ball of a neighbour's colour
            int colour = palette[0];
            for (int dir = 0; dir < 6; ++dir) {
                int m = neighbour(cell / kCols, cell % kCols, dir);
                if (m >= 0 && isColour(at(L, m))) colour = at(L, m);
            }
            at(L, cell) = colour;
        } else if (!isColour(at(L, cell))) {
            at(L, cell) = palette[0];
        }
    }
    if (catCells.empty()) {
        // On the open-stem levels the cats start on the first stems and spread evenly down
        // the rest of the board, so a cut of a stem frees every one of them: none is left in
        // the picture on top, which hangs from the ceiling and cannot drop (levels 52's and
        // 114's perfect games ran out of shots digging their cats out of there).
        int firstRow = 0, spacing = 3;
        if (openStems) {
            for (int r = 0; r <= depth && !firstRow; ++r)
                if (draft.art[r].find('s') != std::string::npos) firstRow = r;
            spacing = std::max(1, (depth - firstRow) / catCount);
        }
        for (int i = 0; i < catCount; ++i) {
            const int want = (i * 37 + n * 11 + 3) % kCols;
            int best = -1, bestScore = -1000;
            for (int dr : {0, 1, -1, 2}) {
                const int r = firstRow + spacing * i + dr;
                if (r < 0 || r > depth) continue;
                for (int c = 0; c < kCols; ++c) {
                    const int cell = r * kCols + c;
                    if (!isColour(at(L, cell)) || (boss && cell == 5)) continue;
                    if (std::find(catCells.begin(), catCells.end(), cell) != catCells.end()) continue;
                    const int occ = occupiedNeighbours(L, cell);
                    int s = -3 * std::abs(c - want) - 4 * std::abs(dr);
                    if (n < 25) s += 3 * (6 - occ); // early: on the edge of a cluster
                    else if (n >= 45) s += 2 * occ; // later: buried
                    if (s > bestScore) {
                        bestScore = s;
                        best = cell;
                    }
                }
                if (best >= 0) break;
            }
            if (best >= 0) catCells.push_back(best);
        }
        // Shelters: later cats get obstacles under them, so they are dug out from the side.
        if (n >= 45) {
            for (size_t i = 2; i < catCells.size(); i += (n >= 90 ? 2 : 3)) {
                const int cell = catCells[i];
                const int r = cell / kCols, c = cell % kCols;
                if (r + 1 >= depth) continue;
                for (int dir : {4, 5}) {
                    const int m = neighbour(r, c, dir);
                    if (m >= 0 && isColour(at(L, m)) &&
                        !(openStems && draft.art[m / kCols][m % kCols] == 's') &&
                        std::find(catCells.begin(), catCells.end(), m) == catCells.end())
                        at(L, m) = obstacleCode;
                }
            }
        }
    }
    for (int cell : catCells) L.cats.push_back({cell / kCols, cell % kCols});

    // The lowest row must hold a ball (the depth rule); hang one under its neighbour.
    bool any = false;
    for (int c = 0; c < kCols; ++c) any |= L.g[depth][c] != 0;
    if (!any) {
        for (int c = 0; c < kCols; ++c)
            if (isColour(L.g[depth - 1][c])) {
                L.g[depth][c] = L.g[depth - 1][c];
                break;
            }
    }
    connect(L, depth);
    if (n >= 71) connect(L, 19);
    if (n != 1) {
        std::vector<char> locked(kRows * kCols, 0);
        for (int r = 0; r <= depth; ++r)
            for (int c = 0; c < kCols; ++c) locked[r * kCols + c] = draft.keep[r] && draft.art[r][c] != 'c';
        locked[5] |= boss;
        breakBigGroups(L, kGroupBound, locked);
    }
    return L;
}

// Footprint of a map button with its arc of stars on a 480 x 800 screen (points): a
// button about 60 points across (84 for the boss-style buttons of every eighth level);
// the 100-point star frame shown at 0.2 (0.4 on boss buttons) tops the button by
// 0.3 star + half a star, and the side stars reach 0.3 button + half a star out.
bool gVerbose = false;

bool overlaps(const std::vector<Level>& levels)
{
    auto box = [&](int i) {
        const double x = levels[i].x * 480.0, y = levels[i].y * 800.0;
        const bool boss = (i + 1) % 8 == 0;
        const double half = boss ? 46 : 30, above = boss ? 32 : 16, gap = 4;
        return std::array<double, 4>{x - half - gap - 2, x + half + gap + 2, y - half - 2,
                                     y + half + above + 2};
    };
    for (int a = 0; a < kLevels; ++a)
        for (int b = a + 1; b < kLevels; ++b) {
            auto p = box(a), q = box(b);
            if (p[0] < q[1] && q[0] < p[1] && p[2] < q[3] && q[2] < p[3]) {
                if (gVerbose) std::cerr << "level " << a + 1 << " hits " << b + 1 << '\n';
                return true;
            }
        }
    // The new-ball markers (a 45-point ball right of the levels that bring a new item)
    // must stay clear of the other buttons and on the screen.
    for (int level : {1, 3, 6, 10, 15, 21, 28}) {
        const double x = levels[level - 1].x * 480.0 + 30, y = levels[level - 1].y * 800.0;
        const std::array<double, 4> m{x - 2, x + 47, y - 24, y + 24};
        if (m[1] > 480) {
            if (gVerbose) std::cerr << "marker " << level << " off screen\n";
            return true;
        }
        for (int b = 0; b < kLevels; ++b) {
            if (b == level - 1) continue;
            auto q = box(b);
            if (m[0] < q[1] && q[0] < m[1] && m[2] < q[3] && q[2] < m[3]) {
                if (gVerbose) std::cerr << "marker " << level << " hits " << b + 1 << '\n';
                return true;
            }
        }
    }
    return false;
}

// Map path: buttons along a serpentine that climbs nine screens, spaced by arc length
// from level 8 to level 130; the first spacing that keeps every button clear wins.
bool placeOnMap(std::vector<Level>& levels, double rise, double climb)
{
    // Levels 1-8 are placed by hand: 1, 2 and 8 are fixed, 3-7 climb to the right and
    // come back so that the item markers of levels 3 and 6 have room on their right.
    const double early[8][2] = {{0.30417, 0.11375}, {0.46667, 0.215}, {325, 205}, {410, 270},
                                {345, 360},         {230, 380},       {155, 388}, {0.1375, 0.495}};
    for (int n = 1; n <= 8; ++n) {
        const bool points = early[n - 1][0] > 1.0;
        levels[n - 1].x =
            static_cast<float>(points ? std::round(early[n - 1][0] / 480 * 1e5) / 1e5 : early[n - 1][0]);
        levels[n - 1].y =
            static_cast<float>(points ? std::round(early[n - 1][1] / 800 * 1e5) / 1e5 : early[n - 1][1]);
    }
    // From level 8: up the left side, across, up the right side, back, ...
    std::vector<std::pair<double, double>> way;
    double y = 0.495 * 800;
    way.push_back({0.1375 * 480, y});
    y += climb;
    way.push_back({0.1375 * 480, y});
    bool left = true;
    const double top = 8.54625 * 800;
    while (y < top + 400) {
        y += rise;
        way.push_back({left ? 0.86 * 480 : 0.14 * 480, y});
        y += climb;
        way.push_back({left ? 0.86 * 480 : 0.14 * 480, y});
        left = !left;
    }
    std::vector<double> s(way.size(), 0.0);
    for (size_t i = 1; i < way.size(); ++i)
        s[i] = s[i - 1] + std::hypot(way[i].first - way[i - 1].first, way[i].second - way[i - 1].second);
    auto pointAt = [&](double t) {
        size_t i = 1;
        while (i + 1 < s.size() && s[i] < t) ++i;
        const double f = (t - s[i - 1]) / (s[i] - s[i - 1]);
        return std::make_pair(way[i - 1].first + f * (way[i].first - way[i - 1].first),
                              way[i - 1].second + f * (way[i].second - way[i - 1].second));
    };
    double sEnd = -1;
    for (double t = 0; t < s.back(); t += 0.25)
        if (pointAt(t).second >= top) {
            sEnd = t;
            break;
        }
    if (sEnd < 0) return false;
    for (int n = 9; n <= 129; ++n) {
        auto p = pointAt(sEnd * (n - 8) / 122.0);
        levels[n - 1].x = static_cast<float>(std::round(p.first / 480 * 1e5) / 1e5);
        levels[n - 1].y = static_cast<float>(std::round(p.second / 800 * 1e5) / 1e5);
    }
    levels[129].x = 0.63125f;
    levels[129].y = 8.54625f;
    for (int n = 1; n <= kLevels; ++n)
        if (levels[n - 1].x < 0.09f || levels[n - 1].x > 0.90f) return false;
    return !overlaps(levels);
}

void placeOnMap(std::vector<Level>& levels)
{
    for (double climb = 60; climb <= 200; climb += 5)
        for (double rise = 40; rise <= 200; rise += 5)
            if (placeOnMap(levels, rise, climb)) {
                std::cerr << "map path: rise " << rise << ", climb " << climb << '\n';
                return;
            }
    gVerbose = true;
    placeOnMap(levels, 70, 110);
    std::cerr << "no map path keeps the buttons apart\n";
    std::exit(1);
}

void writeLevel(const Level& L, const std::string& dir)
{
    char file[64];
    std::snprintf(file, sizeof file, "%s/level%03d.txt", dir.c_str(), L.n);
    std::ofstream out(file);
    out << "# Fizzpaw Land level " << L.n << ": " << L.name << "\n";
    out << "# Codes: . empty, 1-7 colours, 8-14 water (colour + 7), 15 hex, 16 coin, 17 broken,\n"
           "# 18 lightning, 19 clear water, 20 bomb, 21-23 obstacles. Odd rows sit half a ball right.\n";
    if (isBoss(L.n))
        out << "# Boss level: the boss hangs from row 0, column 5 (its anchor replaces that ball).\n";
    if (!L.notes.empty()) {
        out << "# Special balls:";
        for (size_t i = 0; i < L.notes.size(); ++i) out << (i ? ", " : " ") << L.notes[i];
        out << "\n";
    }
    out << "level " << L.n << "\n";
    out << "name " << L.name << "\n";
    out << "shots " << levels::kShotAllowances[L.n - 1] << "\n";
    char pos[64];
    std::snprintf(pos, sizeof pos, "position %.5f %.5f", L.x, L.y);
    out << pos << "\n";
    out << "cats";
    for (auto& [r, c] : L.cats) out << ' ' << r << ',' << c;
    out << "\ngrid\n";
    for (int r = 0; r < kRows; ++r) {
        std::string line = (r % 2) ? "  " : "";
        for (int c = 0; c < kCols; ++c) {
            char cell[8];
            if (L.g[r][c] == 0) std::snprintf(cell, sizeof cell, "%3s", ".");
            else std::snprintf(cell, sizeof cell, "%3d", L.g[r][c]);
            line += cell;
            if (c < kCols - 1) line += ' ';
        }
        char tag[24]; // room for any row number
        std::snprintf(tag, sizeof tag, "%s# %d", (r % 2) ? "   " : "     ", r);
        out << line << tag << "\n";
    }
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Drafts the 130 level files: level001.txt ... level130.txt"};
    std::string dir;
    int onRung = -1;
    bool aims = false;
    app.add_option("directory", dir, "where the level files go");
    app.add_option("--rung", onRung, "put every level from 13 on on this rung of the ladder")
        ->check(CLI::Range(0, kRungCount - 1));
    app.add_flag("--aims", aims, "print each fitted level's aim (level, share won, shots left) and stop");
    CLI11_PARSE(app, argc, argv);
    if (aims) {
        for (int n = kFirstFitted; n <= kLastLevel; ++n)
            std::printf("%d %.3f %.3f %d\n", n, aimOf(n).win, aimOf(n).spare, kLevelRungs[n - kFirstFitted]);
        return 0;
    }
    if (dir.empty()) {
        std::cerr << "fizz_level_drafter: name the output directory\n";
        return 2;
    }
    std::vector<Level> levels;
    for (int n = 1; n <= kLevels; ++n) levels.push_back(makeLevel(n, onRung));
    placeOnMap(levels);
    for (const auto& L : levels) writeLevel(L, dir);
    return 0;
}
