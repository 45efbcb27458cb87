// The redraw planner: which rectangles a frame redraws on a screen that keeps its pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/render/RedrawPlanner.h"

using engine::PixelRect;
using engine::RedrawPlanner;

namespace {

constexpr int kW = 480, kH = 800;

RedrawPlanner::Quad quad(std::uint64_t key, PixelRect r, bool whole = false)
{
    RedrawPlanner::Quad q;
    q.key = key;
    q.rect = r;
    q.whole = whole;
    return q;
}

// A background, a few sprites and a whole (scaled) panel: the frame every case starts from.
std::vector<RedrawPlanner::Quad> scene()
{
    return {quad(1, {0, 0, kW, kH}), quad(2, {10, 10, 30, 30}), quad(3, {100, 100, 120, 130}),
            quad(4, {200, 400, 300, 500}, true), quad(5, {400, 700, 410, 710})};
}

long total(const RedrawPlanner::Plan& p)
{
    long s = 0;
    for (const PixelRect& r : p.regions) s += r.area();
    return s;
}

// The planner's regions and the wanted ones hold the same rectangles, in whatever order.
void expectSameRegions(std::vector<PixelRect> got, std::vector<PixelRect> want)
{
    auto byCorner = [](const PixelRect& a, const PixelRect& b) {
        return std::tie(a.y0, a.x0, a.y1, a.x1) < std::tie(b.y0, b.x0, b.y1, b.x1);
    };
    std::sort(got.begin(), got.end(), byCorner);
    std::sort(want.begin(), want.end(), byCorner);
    EXPECT_EQ(got, want);
}

} // namespace

TEST(RedrawPlanner, RedrawsExactlyWhereAQuadAppearedWentChangedOrMovedInTheOrder)
{
    using Edit = void (*)(std::vector<RedrawPlanner::Quad>&);
    struct Case {
        const char* what;
        Edit change;
        std::vector<PixelRect> regions; // in any order
        Edit before = nullptr;          // a change to the first frame
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](auto&) {}, {}},
        {"a sprite moved two pixels: its old and new place, as one rectangle",
         [](auto& q) {
             q[2] = quad(30, {102, 101, 122, 131});
         },
         {{100, 100, 122, 131}}},
        {"a sprite went away", [](auto& q) { q.erase(q.begin() + 1); }, {{10, 10, 30, 30}}},
        {"a sprite appeared",
         [](auto& q) {
             q.push_back(quad(9, {50, 60, 58, 66}));
         },
         {{50, 60, 58, 66}}},
        {"two sprites far apart changed: two rectangles",
         [](auto& q) {
             q[1].key = 20;
             q[4].key = 50;
         },
         {{10, 10, 30, 30}, {400, 700, 410, 710}}},
        {"two overlapping sprites swapped in the drawing order: the overlap lies in the rectangle of the one "
         "now drawn after it",
         [](auto& q) { std::swap(q[1], q[2]); },
         {{10, 10, 30, 30}},
         [](auto& q) {
             q[2].rect = {20, 20, 40, 40};
         }},
        {"a change over a whole quad redraws all of it",
         [](auto& q) {
             q.push_back(quad(9, {290, 490, 310, 510}));
         },
         {{200, 400, 310, 510}}},
        {"an empty quad (off the screen) changes nothing",
         [](auto& q) {
             q.push_back(quad(9, {0, 0, 0, 0}));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RedrawPlanner planner;
        std::vector<RedrawPlanner::Quad> first = scene();
        if (c.before) c.before(first);
        EXPECT_TRUE(planner.plan(first, kW, kH).full); // nothing to match the first frame against
        std::vector<RedrawPlanner::Quad> next = first;
        c.change(next);
        const RedrawPlanner::Plan p = planner.plan(next, kW, kH);
        ASSERT_FALSE(p.full);
        expectSameRegions(p.regions, c.regions);
        EXPECT_EQ(p.pixels, total(p));
        // Each region lists every quad reaching it, in drawing order (the background first).
        for (std::size_t k = 0; k < p.regions.size(); ++k) {
            ASSERT_FALSE(p.quads[k].empty());
            EXPECT_EQ(p.quads[k].front(), 0);
            EXPECT_TRUE(std::is_sorted(p.quads[k].begin(), p.quads[k].end()));
            for (int i = 0; i < int(next.size()); ++i)
                EXPECT_EQ(std::count(p.quads[k].begin(), p.quads[k].end(), i),
                          next[std::size_t(i)].rect.intersects(p.regions[k]) ? 1 : 0);
        }
    }
}

TEST(RedrawPlanner, DrawsTheWholeFrameWhenItsPixelsCannotBeTrustedOrRegionsCostMore)
{
    RedrawPlanner planner;
    const auto frame = scene();
    planner.plan(frame, kW, kH);
    EXPECT_FALSE(planner.plan(frame, kW, kH).full);
    EXPECT_TRUE(planner.plan(frame, kW, kH, true).full); // asked for
    planner.reset();
    EXPECT_TRUE(planner.plan(frame, kW, kH).full); // the screen was lost
    EXPECT_FALSE(planner.plan(frame, kW, kH).full);
    EXPECT_TRUE(planner.plan(frame, kW, kH + 8).full); // another size
    // Most of the screen changing: one full frame is cheaper than the regions.
    std::vector<RedrawPlanner::Quad> busy = scene();
    for (int i = 0; i < 40; ++i) busy.push_back(quad(100 + i, {0, i * 20, kW, i * 20 + 15}));
    planner.plan(scene(), kW, kH + 8);
    const RedrawPlanner::Plan p = planner.plan(busy, kW, kH + 8);
    EXPECT_TRUE(p.full);
    EXPECT_EQ(p.pixels, long(kW) * (kH + 8));
    EXPECT_TRUE(p.regions.empty());
}

TEST(RedrawPlanner, JoinsNearbyChangesOnlyWhenOneRegionCostsLessThanTwo)
{
    RedrawPlanner planner(64);
    std::vector<RedrawPlanner::Quad> frame = {quad(1, {0, 0, kW, kH}), quad(2, {10, 10, 20, 20}),
                                              quad(3, {22, 10, 32, 20}), quad(4, {300, 300, 310, 310})};
    planner.plan(frame, kW, kH);
    for (auto& q : frame) q.key += 100;
    frame[0].key = 1; // the background stays
    const RedrawPlanner::Plan p = planner.plan(frame, kW, kH);
    ASSERT_FALSE(p.full);
    // The two close flakes share one region (24 pixels more than apart, under two calls);
    // the far one keeps its own.
    std::vector<PixelRect> got = p.regions;
    std::sort(got.begin(), got.end(), [](auto& a, auto& b) { return a.x0 < b.x0; });
    EXPECT_EQ(got, (std::vector<PixelRect>{{10, 10, 32, 20}, {300, 300, 310, 310}}));

    // A planner of one region (for targets whose quads cost as much clipped as whole) puts
    // every change in one rectangle.
    RedrawPlanner single(64, true);
    for (auto& q : frame) q.key -= 100;
    frame[0].key = 1;
    single.plan(frame, kW, kH);
    for (auto& q : frame) q.key += 100;
    frame[0].key = 1;
    const RedrawPlanner::Plan one = single.plan(frame, kW, kH);
    ASSERT_FALSE(one.full);
    EXPECT_EQ(one.regions, (std::vector<PixelRect>{{10, 10, 310, 310}}));
}

TEST(RedrawPlanner, AChangeUnderTheOpaquePartOfAnUnchangedQuadAboveItInBothFramesIsNotRedrawn)
{
    // A background, a snowflake, a panel opaque inside a soft rim (and in a tab of it at
    // the bottom), a button on the panel.
    auto frame = [](PixelRect flake, bool flakeOverPanel) {
        RedrawPlanner::Quad panel = quad(7, {50, 50, 350, 350});
        panel.opaque = {60, 60, 340, 340};
        panel.opaque2 = {140, 340, 260, 350};
        std::vector<RedrawPlanner::Quad> q = {quad(1, {0, 0, kW, kH}), panel, quad(8, {200, 200, 220, 220})};
        // (Its key, as every key, tells where it lies.)
        q.insert(flakeOverPanel ? q.end() : q.begin() + 1, quad(1000 + flake.x0 * 1000 + flake.y0, flake));
        return q;
    };
    const PixelRect under{100, 100, 110, 110};
    struct Case {
        const char* what;
        std::vector<RedrawPlanner::Quad> first, next;
        std::vector<PixelRect> regions;
    };
    auto without = [](std::vector<RedrawPlanner::Quad> q, std::uint64_t key) {
        q.erase(std::remove_if(q.begin(), q.end(), [&](const auto& x) { return x.key == key; }), q.end());
        return q;
    };
    auto rekeyed = [](std::vector<RedrawPlanner::Quad> q, std::uint64_t key, std::uint64_t to) {
        for (auto& x : q)
            if (x.key == key) x.key = to;
        return q;
    };
    std::vector<Case> cases = {
        {"a flake falling under the opaque part",
         frame(under, false),
         frame({100, 103, 110, 113}, false),
         {}},
        {"a flake under it going away", frame(under, false), without(frame(under, false), 101100), {}},
        {"a flake appearing under it", without(frame(under, false), 101100), frame(under, false), {}},
        {"a flake falling under the panel's opaque tab",
         frame({150, 340, 158, 348}, false),
         frame({150, 342, 158, 350}, false),
         {}},
        {"a flake falling onto the rim, where the panel lets it show",
         frame({60, 100, 70, 110}, false),
         frame({55, 100, 65, 110}, false),
         {{55, 100, 70, 110}}},
        {"a flake over the panel",
         frame(under, true),
         frame({100, 103, 110, 113}, true),
         {{100, 100, 110, 113}}},
        {"a flake that went from over the panel to under it: the panel, drawn after it now, is redrawn",
         frame(under, true),
         frame(under, false),
         {{50, 50, 350, 350}}},
        {"the panel itself changed",
         frame(under, false),
         rekeyed(frame({100, 103, 110, 113}, false), 7, 70),
         {{50, 50, 350, 350}}},
        {"the button on the panel changed",
         frame(under, false),
         rekeyed(frame(under, false), 8, 80),
         {{200, 200, 220, 220}}},
    };
    // A wide light turning behind the panel: only what shows beside it, above and to the
    // sides (the strips under the rim, where the panel lets it through, among them).
    auto withLight = [&](std::uint64_t key) {
        auto q = frame(under, false);
        q.insert(q.begin() + 1, quad(key, {0, 20, kW, 200}));
        return q;
    };
    cases.push_back({"a wide light turning behind the panel",
                     withLight(5),
                     withLight(6),
                     {{0, 20, kW, 60}, {0, 60, 60, 200}, {340, 60, kW, 200}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RedrawPlanner planner;
        planner.plan(c.first, kW, kH);
        const RedrawPlanner::Plan p = planner.plan(c.next, kW, kH);
        ASSERT_FALSE(p.full);
        expectSameRegions(p.regions, c.regions);
    }
}
