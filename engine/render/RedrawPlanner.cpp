#include "engine/render/RedrawPlanner.h"

#include <algorithm>

namespace engine {

namespace {

// Quads by horizontal band of the screen, so a region looks only at those near it. Its
// lists live in storage the planner keeps from frame to frame.
class BandIndex {
public:
    static constexpr int kBand = 16;
    BandIndex(std::span<const RedrawPlanner::Quad> quads, int h, bool wholeOnly, RedrawPlanner::Bands& store)
        : quads_(quads)
        , s_(store)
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
        s_.cursor.assign(s_.start.begin(), s_.start.end() - 1);
        for (int i = 0; i < int(quads.size()); ++i)
            if (reach(quads[std::size_t(i)], b0, b1))
                for (int b = b0; b <= b1; ++b) s_.items[std::size_t(s_.cursor[std::size_t(b)]++)] = i;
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
                const int i = s_.items[std::size_t(k)];
                const PixelRect& q = quads_[std::size_t(i)].rect;
                // A quad reaching several bands is taken in the first of them it shares with r.
                if (q.intersects(r) && (b == b0 || q.y0 >= b * kBand)) out.push_back(i);
            }
        if (b1 > b0) std::sort(out.begin(), out.end());
    }

private:
    std::span<const RedrawPlanner::Quad> quads_;
    RedrawPlanner::Bands& s_;
    int bands_ = 1;
};

} // namespace

RedrawPlanner::Plan RedrawPlanner::plan(std::span<const Quad> quads, int w, int h, bool forceFull,
                                        std::span<const PixelRect> alsoDirty)
{
    Plan p;
    p.full = forceFull || !havePrev_ || w != prevW_ || h != prevH_;
    std::vector<PixelRect> rects;
    if (!p.full) {
        // Match each quad with an unused one of the last frame that has its key.
        sortedPrev_.clear();
        for (int j = 0; j < int(prevKeys_.size()); ++j)
            sortedPrev_.emplace_back(prevKeys_[std::size_t(j)], j);
        std::sort(sortedPrev_.begin(), sortedPrev_.end());
        std::vector<char> used(sortedPrev_.size(), 0);
        std::vector<int> changed; // this frame's quads that found no match
        int lastPrev = -1;
        for (int i = 0; i < int(quads.size()); ++i) {
            const Quad& q = quads[std::size_t(i)];
            if (q.rect.empty()) continue;
            auto it = std::lower_bound(sortedPrev_.begin(), sortedPrev_.end(), std::make_pair(q.key, -1));
            while (it != sortedPrev_.end() && it->first == q.key &&
                   used[std::size_t(it - sortedPrev_.begin())])
                ++it;
            if (it == sortedPrev_.end() || it->first != q.key) {
                changed.push_back(i); // new or changed
                continue;
            }
            used[std::size_t(it - sortedPrev_.begin())] = 1;
            // The matched quads kept in increasing order keep their order among themselves;
            // a quad drawn before one it followed last frame may now show differently where
            // the two overlap, which lies within its own rectangle.
            if (it->second > lastPrev) lastPrev = it->second;
            else rects.push_back(q.rect);
        }
        // A changed quad and the one of its group it most likely was (the next one gone, in
        // drawing order: a particle that moved) make one rectangle where that is cheaper.
        std::vector<int> gone;
        for (std::size_t k = 0; k < sortedPrev_.size(); ++k)
            if (!used[k]) gone.push_back(sortedPrev_[k].second);
        std::sort(gone.begin(), gone.end());
        std::vector<char> paired(gone.size(), 0);
        std::size_t from = 0;
        for (int i : changed) {
            const Quad& q = quads[std::size_t(i)];
            PixelRect r = q.rect;
            while (from < gone.size() && paired[from]) ++from;
            for (std::size_t g = from; g < gone.size() && g < from + 8; ++g) {
                const int j = gone[g];
                if (paired[g] || prevGroups_[std::size_t(j)] != q.group) continue;
                const PixelRect u = r.united(prevRects_[std::size_t(j)]);
                if (double(u.area()) <=
                    double(r.area() + prevRects_[std::size_t(j)].area()) + 2 * callCost_) {
                    r = u;
                    paired[g] = 1;
                }
                break;
            }
            rects.push_back(r);
        }
        for (std::size_t g = 0; g < gone.size(); ++g)
            if (!paired[g]) rects.push_back(prevRects_[std::size_t(gone[g])]); // gone
        rects.insert(rects.end(), alsoDirty.begin(), alsoDirty.end());

        const BandIndex all(quads, h, false, bands_[0]), whole(quads, h, true, bands_[1]);
        std::vector<int> near;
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
        // Rectangles are taken top down, each tried against those already kept that lie
        // near enough to be worth it (a gap wider than the slack never is); a join that
        // makes new neighbours is found by the next pass.
        const double slack = 2 * callCost_;
        const int reach = int(slack) + 1;
        constexpr std::size_t kLookBack = 24;
        auto merge = [&] {
            bool any = false;
            for (int pass = 0; pass < 4; ++pass) {
                std::sort(rects.begin(), rects.end(),
                          [](const PixelRect& a, const PixelRect& b) { return a.y0 < b.y0; });
                std::vector<PixelRect> kept;
                kept.reserve(rects.size());
                int tallest = 0;
                bool merged = false;
                for (const PixelRect& r : rects) {
                    bool joined = false;
                    // (Kept are in y0 order: the nearest few above are enough to look at.)
                    for (std::size_t j = kept.size(), tried = 0; j-- > 0 && tried < kLookBack; ++tried) {
                        PixelRect& k = kept[j];
                        if (k.y0 < r.y0 - tallest - reach) break;
                        if (k.y1 + reach < r.y0 || k.x1 + reach < r.x0 || r.x1 + reach < k.x0) continue;
                        const PixelRect u = k.united(r);
                        if (double(u.area()) <= double(k.area() + r.area()) + slack) {
                            k = u;
                            tallest = std::max(tallest, k.y1 - k.y0);
                            joined = true;
                            break;
                        }
                    }
                    if (!joined) {
                        kept.push_back(r);
                        tallest = std::max(tallest, r.y1 - r.y0);
                    }
                    merged = merged || joined;
                }
                rects = std::move(kept);
                any = any || merged;
                if (!merged) break;
            }
            return any;
        };
        rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.empty(); }),
                    rects.end());
        if (oneRegion_ && rects.size() > 1) {
            PixelRect all;
            for (const PixelRect& r : rects) all = all.united(r);
            rects.assign(1, all);
        }
        merge();
        for (int round = 0;; ++round) {
            bool grew = false;
            for (PixelRect& r : rects) grew = grow(r) || grew;
            if (!grew || !merge()) break;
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
        p.quads.resize(rects.size());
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
            p.regions = std::move(rects);
            for (const PixelRect& r : p.regions) p.pixels += r.area();
        }
    }
    if (p.full) {
        p.regions.clear();
        p.quads.clear();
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
