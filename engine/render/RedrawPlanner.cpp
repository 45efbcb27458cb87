#include "engine/render/RedrawPlanner.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Smallest opaque part of a quad worth testing changes against, in pixels.
constexpr long kMinCover = 1024;

// Quads by horizontal band of the screen, so a region looks only at those near it. Its
// lists live in storage the planner keeps from frame to frame.
class BandIndex {
public:
    static constexpr int kBand = 16;
    BandIndex(std::span<const RedrawPlanner::Quad> quads, int h, bool wholeOnly, RedrawPlanner::Bands& store)
        : s_(store)
    {
        const int bands = std::max(1, (h + kBand - 1) / kBand);
        auto reach = [&](const RedrawPlanner::Quad& q, int& b0, int& b1) {
            if (q.rect.empty() || (wholeOnly && !q.whole)) return false;
            b0 = std::max(0, q.rect.y0 / kBand);
            b1 = std::min(bands - 1, (q.rect.y1 - 1) / kBand);
            return b0 <= b1;
        };
        s_.start.assign(std::size_t(bands) + 1, 0);
        int b0 = 0, b1 = 0;
        for (const RedrawPlanner::Quad& q : quads)
            if (reach(q, b0, b1))
                for (int b = b0; b <= b1; ++b) ++s_.start[std::size_t(b) + 1];
        for (int b = 0; b < bands; ++b) s_.start[std::size_t(b) + 1] += s_.start[std::size_t(b)];
        s_.items.resize(std::size_t(s_.start.back()));
        s_.rects.resize(s_.items.size());
        s_.cursor.assign(s_.start.begin(), s_.start.end() - 1);
        for (int i = 0; i < int(quads.size()); ++i)
            if (reach(quads[std::size_t(i)], b0, b1))
                for (int b = b0; b <= b1; ++b) {
                    const std::size_t at = std::size_t(s_.cursor[std::size_t(b)]++);
                    s_.items[at] = i;
                    s_.rects[at] = quads[std::size_t(i)].rect;
                }
        bands_ = bands;
    }
    // The quads reaching r, in drawing order.
    void under(const PixelRect& r, std::vector<int>& out) const
    {
        out.clear();
        if (r.empty()) return;
        const int b0 = std::max(0, r.y0 / kBand), b1 = std::min(bands_ - 1, (r.y1 - 1) / kBand);
        for (int b = b0; b <= b1; ++b)
            for (int k = s_.start[std::size_t(b)]; k < s_.start[std::size_t(b) + 1]; ++k) {
                const PixelRect& q = s_.rects[std::size_t(k)]; // (beside its index: one read)
                // A quad reaching several bands is taken in the first of them it shares with r.
                if (q.intersects(r) && (b == b0 || q.y0 >= b * kBand))
                    out.push_back(s_.items[std::size_t(k)]);
            }
        if (b1 > b0) std::sort(out.begin(), out.end());
    }

private:
    RedrawPlanner::Bands& s_;
    int bands_ = 1;
};

} // namespace

const RedrawPlanner::Plan& RedrawPlanner::plan(std::span<const Quad> quads, int w, int h, bool forceFull,
                                               std::span<const PixelRect> alsoDirty)
{
    Plan& p = plan_;
    // The lists of quads per region, their storage kept from frame to frame.
    auto listsFor = [&](std::size_t n) {
        while (p.quads.size() > n) {
            spareLists_.push_back(std::move(p.quads.back()));
            p.quads.pop_back();
        }
        while (p.quads.size() < n) {
            p.quads.emplace_back();
            if (!spareLists_.empty()) {
                p.quads.back() = std::move(spareLists_.back());
                spareLists_.pop_back();
            }
        }
    };
    p.full = forceFull || !havePrev_ || w != prevW_ || h != prevH_;
    p.regions.clear();
    p.pixels = 0;
    std::vector<PixelRect>& rects = s_.rects;
    rects.clear();
    if (!p.full) {
        // Match each quad with the first unused one of the last frame that has its key,
        // found in a table of the last frame's keys (open addressing, probed in the order
        // the quads were put in, which is their drawing order).
        const std::size_t prevCount = prevKeys_.size();
        std::size_t slots = 16;
        while (slots < 2 * prevCount) slots *= 2;
        const std::size_t mask = slots - 1;
        auto slotOf = [&](std::uint64_t key) {
            key ^= key >> 29;
            return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;
        };
        std::vector<int>& table = s_.table;
        table.assign(slots, -1);
        for (std::size_t j = 0; j < prevCount; ++j) {
            std::size_t at = slotOf(prevKeys_[j]);
            while (table[at] >= 0) at = (at + 1) & mask;
            table[at] = int(j);
        }
        std::vector<char>& used = s_.used; // by the last frame's index
        used.assign(prevCount, 0);
        std::vector<int>& changed = s_.changed; // this frame's quads that found no match
        changed.clear();
        std::vector<int>& matched = s_.matched;
        matched.assign(quads.size(), -1);
        int lastPrev = -1;
        for (int i = 0; i < int(quads.size()); ++i) {
            const Quad& q = quads[std::size_t(i)];
            if (q.rect.empty()) continue;
            int match = -1;
            for (std::size_t at = slotOf(q.key); table[at] >= 0; at = (at + 1) & mask) {
                const int j = table[at];
                if (prevKeys_[std::size_t(j)] == q.key && !used[std::size_t(j)]) {
                    match = j;
                    break;
                }
            }
            if (match < 0) {
                changed.push_back(i); // new or changed
                continue;
            }
            used[std::size_t(match)] = 1;
            matched[std::size_t(i)] = match;
        }
        // The quads that stayed as they were and hide what lies under part of them.
        std::vector<int>& covers = s_.covers;
        std::vector<PixelRect>& coverRects = s_.coverRects;
        covers.clear();
        coverRects.clear();
        for (int i = 0; i < int(quads.size()); ++i) {
            if (matched[std::size_t(i)] < 0) continue;
            for (const PixelRect& o : {quads[std::size_t(i)].opaque, quads[std::size_t(i)].opaque2})
                if (o.area() >= kMinCover) {
                    covers.push_back(i);
                    coverRects.push_back(o);
                }
        }
        // A change at r by a quad drawn at `at` in this frame and at `prevAt` in the last one
        // (-1 where it was not drawn) shows nowhere under a cover above it in both frames:
        // the pixels there are the cover's and those of the quads over it, whose own
        // changes are redrawn for themselves. What a cover hides of r is cut away (up to
        // four rectangles round it stay: a light turning behind a panel redraws beside it).
        std::vector<std::pair<PixelRect, std::size_t>>& pieces = s_.pieces;
        auto addVisible = [&](const PixelRect& r, int at, int prevAt) {
            pieces.assign(1, {r, 0});
            while (!pieces.empty()) {
                auto [piece, k] = pieces.back();
                pieces.pop_back();
                bool shows = true;
                for (; k < covers.size(); ++k) {
                    const int c = covers[k];
                    if (c <= at || matched[std::size_t(c)] <= prevAt) continue;
                    const PixelRect& o = coverRects[k];
                    const PixelRect under = piece.cut(o);
                    if (under == piece) { // (and not empty)
                        shows = false;
                        break;
                    }
                    if (under.area() < kMinCover) continue; // not worth the pieces
                    const int y0 = under.y0, y1 = under.y1;
                    for (const PixelRect& rest :
                         {PixelRect{piece.x0, piece.y0, piece.x1, y0},
                          PixelRect{piece.x0, y1, piece.x1, piece.y1}, PixelRect{piece.x0, y0, under.x0, y1},
                          PixelRect{under.x1, y0, piece.x1, y1}})
                        if (!rest.empty()) pieces.push_back({rest, k + 1});
                    shows = false;
                    break;
                }
                if (shows) rects.push_back(piece);
            }
        };
        for (int i = 0; i < int(quads.size()); ++i) {
            const int prevAt = matched[std::size_t(i)];
            if (prevAt < 0) continue;
            // The matched quads kept in increasing order keep their order among themselves;
            // a quad drawn before one it followed last frame may now show differently where
            // the two overlap, which lies within its own rectangle.
            if (prevAt > lastPrev) lastPrev = prevAt;
            else addVisible(quads[std::size_t(i)].rect, i, prevAt);
        }
        // A changed quad and the one of its group it most likely was (the next one gone, in
        // drawing order: a particle that moved) make one rectangle where that is cheaper.
        std::vector<int>& gone = s_.gone;
        gone.clear();
        for (std::size_t j = 0; j < prevCount; ++j)
            if (!used[j]) gone.push_back(int(j));
        std::vector<char>& paired = s_.paired;
        paired.assign(gone.size(), 0);
        std::size_t from = 0;
        for (int i : changed) {
            const Quad& q = quads[std::size_t(i)];
            PixelRect r = q.rect;
            int was = -1; // the gone quad it was
            while (from < gone.size() && paired[from]) ++from;
            for (std::size_t g = from; g < gone.size() && g < from + 8; ++g) {
                const int j = gone[g];
                if (paired[g] || prevGroups_[std::size_t(j)] != q.group) continue;
                const PixelRect u = r.united(prevRects_[std::size_t(j)]);
                if (double(u.area()) <=
                    double(r.area() + prevRects_[std::size_t(j)].area()) + 2 * callCost_) {
                    r = u;
                    paired[g] = 1;
                    was = j;
                }
                break;
            }
            addVisible(r, i, was);
        }
        for (std::size_t g = 0; g < gone.size(); ++g)
            if (!paired[g]) addVisible(prevRects_[std::size_t(gone[g])], -1, gone[g]); // gone
        rects.insert(rects.end(), alsoDirty.begin(), alsoDirty.end());

        const BandIndex all(quads, h, false, bands_[0]), whole(quads, h, true, bands_[1]);
        std::vector<int>& near = s_.near;
        // Grows r over the quads it must hold whole until none is cut (it only grows).
        auto grow = [&](PixelRect& r) {
            bool grew = false;
            for (bool again = true; again;) {
                again = false;
                whole.under(r, near);
                for (int i : near)
                    if (!r.contains(quads[std::size_t(i)].rect)) {
                        r = r.united(quads[std::size_t(i)].rect);
                        again = grew = true;
                    }
            }
            return grew;
        };
        // Joins two rectangles when the one costs less than the two: the pixels they would
        // not share against a region's call and the calls of the quads both would redraw.
        // Rectangles are taken top down, each tried against the kept ones it could join: two
        // a gap of g rows apart cost at least g times the wider one's width more as one, so
        // a kept rectangle whose bottom lies further above than the slack over its width is
        // passed for good (the later ones start lower still). Kept ones stay in the order of
        // their tops (a join keeps the upper top), so a pass after the first sorts nothing;
        // a join that makes new neighbours is found by the next pass.
        const double slack = 2 * callCost_;
        // (In whole pixels: an integer exceeds the slack exactly when it exceeds its floor.)
        const long slackPx = slack >= 1e15 ? long(1e15) : long(std::floor(slack));
        std::vector<PixelRect>& kept = s_.kept;
        std::vector<int>& open = s_.open;
        auto merge = [&](bool sorted) {
            bool any = false;
            for (int pass = 0; pass < 4; ++pass) {
                if (!sorted)
                    std::sort(rects.begin(), rects.end(),
                              [](const PixelRect& a, const PixelRect& b) { return a.y0 < b.y0; });
                sorted = true;
                kept.clear();
                open.clear(); // the kept ones a later rectangle may still join, in the order kept
                bool merged = false;
                for (const PixelRect& r : rects) {
                    bool joined = false;
                    std::size_t live = 0;
                    for (std::size_t n = 0; n < open.size(); ++n) {
                        const PixelRect& k = kept[std::size_t(open[n])];
                        const int width = std::max(1, k.x1 - k.x0);
                        if (long(r.y0 - k.y1) * width > slackPx) continue; // passed for good
                        open[live++] = open[n];
                    }
                    open.resize(live);
                    // The nearest above first.
                    for (std::size_t n = open.size(); n-- > 0;) {
                        PixelRect& k = kept[std::size_t(open[n])];
                        const int gapX = std::max(k.x0, r.x0) - std::min(k.x1, r.x1);
                        if (gapX > 0 && long(gapX) * std::max(k.y1 - k.y0, r.y1 - r.y0) > slackPx) continue;
                        const int gapY = r.y0 - k.y1;
                        if (gapY > 0 && long(gapY) * std::max(k.x1 - k.x0, r.x1 - r.x0) > slackPx) continue;
                        const PixelRect u = k.united(r);
                        if (u.area() - k.area() - r.area() <= slackPx) {
                            k = u;
                            joined = true;
                            break;
                        }
                    }
                    if (!joined) {
                        open.push_back(int(kept.size()));
                        kept.push_back(r);
                    }
                    merged = merged || joined;
                }
                std::swap(rects, kept);
                any = any || merged;
                if (!merged) break;
            }
            return any;
        };
        rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.empty(); }),
                    rects.end());
        if (oneRegion_ && rects.size() > 1) {
            PixelRect one;
            for (const PixelRect& r : rects) one = one.united(r);
            rects.assign(1, one);
        }
        merge(false);
        for (int round = 0;; ++round) {
            bool grew = false;
            for (PixelRect& r : rects) grew = grow(r) || grew;
            if (!grew || !merge(false)) break;
            if (round == 16) {
                p.full = true; // (a chain of whole quads across the screen: not worth following)
                break;
            }
        }

        // Each region redraws every quad under it: when that overdraw (and the calls) cost
        // more than drawing the frame once, draw it once.
        double fullCost = double(w) * h, partialCost = 0;
        for (const Quad& q : quads)
            if (!q.rect.empty()) fullCost += double(q.rect.area()) + callCost_;
        listsFor(rects.size());
        for (std::size_t k = 0; k < rects.size() && !p.full; ++k) {
            const PixelRect& r = rects[k];
            all.under(r, p.quads[k]);
            partialCost += double(r.area()) + callCost_;
            for (int i : p.quads[k]) {
                const Quad& q = quads[std::size_t(i)];
                partialCost += double(q.clipOnly ? q.rect.cut(r).area() : q.rect.area()) + callCost_;
            }
            if (partialCost > 0.7 * fullCost) p.full = true;
        }
        if (!p.full) {
            p.regions.assign(rects.begin(), rects.end());
            for (const PixelRect& r : p.regions) p.pixels += r.area();
        }
    }
    if (p.full) {
        p.regions.clear();
        listsFor(0);
        p.pixels = long(w) * h;
    }

    prevKeys_.clear();
    prevRects_.clear();
    prevGroups_.clear();
    for (const Quad& q : quads)
        if (!q.rect.empty()) {
            prevKeys_.push_back(q.key);
            prevRects_.push_back(q.rect);
            prevGroups_.push_back(q.group);
        }
    havePrev_ = true;
    prevW_ = w;
    prevH_ = h;
    return p;
}

} // namespace engine
