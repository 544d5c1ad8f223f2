#include "tools/sprite_baker/packer.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <tuple>

namespace sprite_baker {

namespace {
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// One page, tracked as the list of maximal free rectangles; each rectangle goes where it leaves the
// shortest leftover side.
class Page {
public:
    explicit Page(int size) : free_{{0, 0, size, size}} {}

    // The best free spot for a w x h rectangle, if there is one.
    std::optional<Rect> Find(int w, int h) const {
        std::optional<Rect> best;
        std::tuple<int, int, int, int> bestScore{};
        for (const Rect& f : free_) {
            if (w > f.w || h > f.h) continue;
            const int dw = f.w - w, dh = f.h - h;
            const std::tuple<int, int, int, int> score{std::min(dw, dh), std::max(dw, dh), f.y, f.x};
            if (!best || score < bestScore) best = Rect{f.x, f.y, w, h}, bestScore = score;
        }
        return best;
    }

    // Takes r out of the free space.
    void Place(const Rect& r) {
        std::vector<Rect> pieces;
        for (const Rect& f : free_) {
            if (!Overlaps(f, r)) {
                pieces.push_back(f);
                continue;
            }
            if (r.x > f.x) pieces.push_back({f.x, f.y, r.x - f.x, f.h});
            if (r.x + r.w < f.x + f.w) pieces.push_back({r.x + r.w, f.y, f.x + f.w - r.x - r.w, f.h});
            if (r.y > f.y) pieces.push_back({f.x, f.y, f.w, r.y - f.y});
            if (r.y + r.h < f.y + f.h) pieces.push_back({f.x, r.y + r.h, f.w, f.y + f.h - r.y - r.h});
        }
        // Keep only the maximal pieces (of two equal ones, the first).
        free_.clear();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            bool inside = false;
            for (std::size_t j = 0; j < pieces.size() && !inside; ++j)
                inside = j != i && Contains(pieces[j], pieces[i]) && (!(pieces[i] == pieces[j]) || j < i);
            if (!inside) free_.push_back(pieces[i]);
        }
    }

private:
    std::vector<Rect> free_;
};
}  // namespace

Packing PackRects(const std::vector<Rect>& rects, int maxPage) {
    // Big ones first: they are the hard ones to place.
    std::vector<std::size_t> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const long areaA = static_cast<long>(rects[a].w) * rects[a].h;
        const long areaB = static_cast<long>(rects[b].w) * rects[b].h;
        if (areaA != areaB) return areaA > areaB;
        return std::max(rects[a].w, rects[a].h) > std::max(rects[b].w, rects[b].h);
    });

    Packing packing;
    packing.slots.resize(rects.size());
    std::vector<std::optional<Page>> pages;  // empty for a page holding one oversized rectangle
    for (std::size_t i : order) {
        const Rect& r = rects[i];
        if (r.w > maxPage || r.h > maxPage) {
            packing.slots[i] = {static_cast<int>(pages.size()), 0, 0};
            pages.emplace_back();
            packing.pages.push_back({0, 0, r.w, r.h});
            continue;
        }
        // The first page with room, else a new one.
        std::optional<Rect> spot;
        std::size_t p = 0;
        for (; p < pages.size(); ++p)
            if (pages[p] && (spot = pages[p]->Find(r.w, r.h))) break;
        if (!spot) {
            pages.emplace_back(Page(maxPage));
            packing.pages.push_back({});
            spot = pages[p]->Find(r.w, r.h);
        }
        pages[p]->Place(*spot);
        packing.slots[i] = {static_cast<int>(p), spot->x, spot->y};
        Rect& extent = packing.pages[p];
        extent.w = std::max(extent.w, spot->x + spot->w);
        extent.h = std::max(extent.h, spot->y + spot->h);
    }
    return packing;
}

}  // namespace sprite_baker
