#include "engine/render/RedrawPlanner.h"

#include <algorithm>

namespace engine {

PixelRect PixelRect::united(const PixelRect& o) const
{
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::cut(const PixelRect& o) const
{
    const PixelRect c{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return c.empty() ? PixelRect{} : c;
}

namespace {

// Quads by horizontal band of the screen, so a region looks only at those near it.
class BandIndex {
public:
    static constexpr int kBand = 64;
    BandIndex(std::span<const RedrawPlanner::Quad> quads, int h, bool wholeOnly)
        : quads_(quads)
        , bands_(std::size_t(std::max(1, (h + kBand - 1) / kBand)))
    {
        for (int i = 0; i < int(quads.size()); ++i) {
            const RedrawPlanner::Quad& q = quads[std::size_t(i)];
            if (q.rect.empty() || (wholeOnly && !q.whole)) continue;
            for (int b = q.rect.y0 / kBand; b <= (q.rect.y1 - 1) / kBand && b < int(bands_.size()); ++b)
                bands_[std::size_t(b)].push_back(i);
        }
    }
    // The quads reaching r, in drawing order.
    void under(const PixelRect& r, std::vector<int>& out) const
    {
        out.clear();
        if (r.empty()) return;
        for (int b = std::max(0, r.y0 / kBand); b <= (r.y1 - 1) / kBand && b < int(bands_.size()); ++b)
            for (int i : bands_[std::size_t(b)])
                if (quads_[std::size_t(i)].rect.intersects(r)) out.push_back(i);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    std::span<const RedrawPlanner::Quad> quads_;
    std::vector<std::vector<int>> bands_;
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
        int lastPrev = -1;
        for (const Quad& q : quads) {
            if (q.rect.empty()) continue;
            auto it = std::lower_bound(sortedPrev_.begin(), sortedPrev_.end(), std::make_pair(q.key, -1));
            while (it != sortedPrev_.end() && it->first == q.key &&
                   used[std::size_t(it - sortedPrev_.begin())])
                ++it;
            if (it == sortedPrev_.end() || it->first != q.key) {
                rects.push_back(q.rect); // new or changed
                continue;
            }
            used[std::size_t(it - sortedPrev_.begin())] = 1;
            // The matched quads kept in increasing order keep their order among themselves;
            // a quad drawn before one it followed last frame may now show differently where
            // the two overlap, which lies within its own rectangle.
            if (it->second > lastPrev) lastPrev = it->second;
            else rects.push_back(q.rect);
        }
        for (std::size_t k = 0; k < sortedPrev_.size(); ++k)
            if (!used[k]) rects.push_back(prevRects_[std::size_t(sortedPrev_[k].second)]); // gone
        rects.insert(rects.end(), alsoDirty.begin(), alsoDirty.end());

        const BandIndex all(quads, h, false), whole(quads, h, true);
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
        const double slack = 2 * callCost_;
        auto merge = [&] {
            bool any = false;
            for (bool merged = true; merged;) {
                merged = false;
                for (std::size_t i = 0; i < rects.size(); ++i)
                    for (std::size_t j = i + 1; j < rects.size();) {
                        const PixelRect u = rects[i].united(rects[j]);
                        if (double(u.area()) <= double(rects[i].area() + rects[j].area()) + slack) {
                            rects[i] = u;
                            rects[j] = rects.back();
                            rects.pop_back();
                            merged = any = true;
                        } else {
                            ++j;
                        }
                    }
            }
            return any;
        };
        rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.empty(); }),
                    rects.end());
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
    for (const Quad& q : quads)
        if (!q.rect.empty()) {
            prevKeys_.push_back(q.key);
            prevRects_.push_back(q.rect);
        }
    havePrev_ = true;
    prevW_ = w;
    prevH_ = h;
    return p;
}

} // namespace engine
