/*
 * Works out the least drawing that brings the screen from one frame's list to the next. Damage
 * compares two lists and gives the changed rectangles, MergeRects folds such rectangles into
 * fewer, and PlanArea lists the clipped draws that repaint one area. Covers, the opaque parts of
 * ops, let PlanArea leave out what is hidden. When a shortcut is taken, the result errs towards
 * drawing too much, never too little.
 */
#include "platform/sdl/draw_list.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

namespace platform {
namespace {
// SDL's structs have no operator==, so the fields are tied by reference and compared in one go.
// The cover is not among them: it guides PlanArea but does not alter what the op paints.
auto Fields(const DrawOp& op) {
    return std::tie(op.texture, op.src.x, op.src.y, op.src.w, op.src.h, op.dst.x, op.dst.y, op.dst.w,
                    op.dst.h, op.angle, op.centre.x, op.centre.y, op.color.r, op.color.g, op.color.b,
                    op.color.a);
}

bool Empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

// An empty rectangle adds nothing, so a zero box can start a running union.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

// Widened before multiplying, so large sides do not overflow int.
long long Area(const SDL_Rect& r) {
    return Empty(r) ? 0 : static_cast<long long>(r.w) * r.h;
}

// Drops what is empty or wholly off the screen, so damage holds only visible pixels.
void Add(std::vector<SDL_Rect>& out, const SDL_Rect& r, const SDL_Rect& screen) {
    SDL_Rect clipped;
    if (!Empty(r) && SDL_IntersectRect(&r, &screen, &clipped)) out.push_back(clipped);
}

// The parts of `r` outside `hole`: up to four bands (above, below, left, right).
void SubtractInto(const SDL_Rect& r, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
    SDL_Rect cut;
    if (!SDL_IntersectRect(&r, &hole, &cut)) {
        out.push_back(r);
        return;
    }
    auto add = [&out](int x, int y, int w, int h) {
        if (w > 0 && h > 0) out.push_back({x, y, w, h});
    };
    // The upper and lower bands take the full width and the side bands only the cut's height, so
    // no two overlap. A 10x10 square at 0,0 less a 4x4 hole at 3,3 gives 10x3 above and below and
    // 3x4 on each side: 84 pixels, which is 100 - 16.
    add(r.x, r.y, r.w, cut.y - r.y);
    add(r.x, cut.y + cut.h, r.w, r.y + r.h - cut.y - cut.h);
    add(r.x, cut.y, cut.x - r.x, cut.h);
    add(cut.x + cut.w, cut.y, r.x + r.w - cut.x - cut.w, cut.h);
}

// `r` less the holes, the largest first. Past a handful of pieces the rest are not worth the draws:
// what is left then is more than shows, which is safe (it is painted over).
std::vector<SDL_Rect> Uncovered(const SDL_Rect& r, const std::vector<SDL_Rect>& all) {
    constexpr std::size_t kMostPieces = 12;
    std::vector<const SDL_Rect*> holes;
    for (const SDL_Rect& hole : all)
        if (SDL_HasIntersection(&r, &hole)) holes.push_back(&hole);
    // Large holes first remove the most before the piece limit is reached; the stable sort keeps
    // equal areas in their given order, so the same input gives the same pieces.
    std::stable_sort(holes.begin(), holes.end(),
                     [](const SDL_Rect* a, const SDL_Rect* b) { return Area(*a) > Area(*b); });
    std::vector<SDL_Rect> pieces{r}, next;
    for (const SDL_Rect* hole : holes) {
        next.clear();
        for (const SDL_Rect& piece : pieces) SubtractInto(piece, *hole, next);
        // Stops before the swap, so pieces still holds the result without this hole, and the
        // smaller holes are skipped as well.
        if (next.size() > kMostPieces) break;
        pieces.swap(next);
        if (pieces.empty()) break;
    }
    return pieces;
}

bool Untinted(const SDL_Color& c) {
    return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}
}  // namespace

bool DrawOp::operator==(const DrawOp& o) const {
    return Fields(*this) == Fields(o);
}

SDL_Rect OpBounds(const DrawOp& op) {
    float left = op.dst.x, top = op.dst.y, right = op.dst.x + op.dst.w, bottom = op.dst.y + op.dst.h;
    // Turns the four corners about the centre and takes their box. Since y grows downwards, a
    // positive angle is clockwise. A 10x20 op at 0,0 turned 90 degrees about 5,10 spans -5..15
    // across and 5..15 down.
    if (op.angle != 0) {
        double rad = op.angle * M_PI / 180;
        double c = std::cos(rad), s = std::sin(rad);
        double cx = op.dst.x + op.centre.x, cy = op.dst.y + op.centre.y;
        double xs[4] = {op.dst.x, op.dst.x + op.dst.w, op.dst.x + op.dst.w, op.dst.x};
        double ys[4] = {op.dst.y, op.dst.y, op.dst.y + op.dst.h, op.dst.y + op.dst.h};
        double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
        for (int i = 0; i < 4; ++i) {
            double x = cx + (xs[i] - cx) * c - (ys[i] - cy) * s, y = cy + (xs[i] - cx) * s + (ys[i] - cy) * c;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
            maxY = std::max(maxY, y);
        }
        left = static_cast<float>(minX), right = static_cast<float>(maxX);
        top = static_cast<float>(minY), bottom = static_cast<float>(maxY);
    }
    // A pixel of slack on each side for filtering and the renderers' rounding.
    int x0 = static_cast<int>(std::floor(left)) - 2, y0 = static_cast<int>(std::floor(top)) - 2;
    // Edges round outwards before the two extra pixels are added: an unturned 5x5 op at 10,10
    // gives {8, 8, 9, 9}.
    int x1 = static_cast<int>(std::ceil(right)) + 2, y1 = static_cast<int>(std::ceil(bottom)) + 2;
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<SDL_Rect> Damage(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after,
                             const SDL_Rect& screen, std::vector<std::string>* changed) {
    std::vector<SDL_Rect> out;
    auto note = [changed](const DrawItem& item) {
        if (changed) changed->push_back(item.name);
    };
    std::unordered_map<const void*, std::size_t> oldIndex;
    for (std::size_t i = 0; i < before.size(); ++i) oldIndex[before[i].node] = i;
    std::vector<bool> kept(before.size(), false);
    // Unchanged items keep their pixels as long as their order among the kept ones holds; an item that
    // comes after one it used to be under moved, and its place is redrawn.
    std::size_t highest = 0;
    bool any = false;
    for (const auto& item : after) {
        auto it = oldIndex.find(item.node);
        // A changed item adds its new bounds here. Its old entry stays unkept, so the last loop
        // adds the old bounds and notes the name a second time.
        if (it == oldIndex.end() || !(before[it->second] == item)) {
            note(item);
            Add(out, item.bounds, screen);
            continue;
        }
        kept[it->second] = true;
        // If A, B, C becomes C, A, B, then C sets highest to 2 and A and B are redrawn. C needs no
        // redraw of its own, as any overlap whose order changed lies inside their bounds.
        if (any && it->second < highest) {
            note(item);
            Add(out, item.bounds, screen);
        }
        highest = std::max(highest, it->second);
        any = true;
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!kept[i]) {
            note(before[i]);
            Add(out, before[i].bounds, screen);
        }
    return out;
}

std::vector<DrawStep> PlanArea(const std::vector<DrawItem>& items, const SDL_Rect& area) {
    // From the top down: what each op shows past the covers above it; then its own cover joins them.
    std::vector<DrawStep> steps;
    std::vector<SDL_Rect> covers;
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        // The item's bounds must enclose all its ops, or an op reaching into the area would be
        // skipped here.
        if (!SDL_HasIntersection(&item->bounds, &area)) continue;
        for (auto op = item->ops.rbegin(); op != item->ops.rend(); ++op) {
            SDL_Rect bounds = OpBounds(*op), shown;
            if (!SDL_IntersectRect(&bounds, &area, &shown)) continue;
            // A plain copy ignores blending and tint, so it needs a texture, a white opaque colour
            // and a known opaque part.
            const bool copyable = op->texture && Untinted(op->color) && !Empty(op->cover);
            for (const SDL_Rect& piece : Uncovered(shown, covers)) {
                SDL_Rect inner;
                if (copyable && SDL_IntersectRect(&piece, &op->cover, &inner)) {
                    // Only the part inside the cover is copied; the rest of the piece is blended.
                    // Steps point into items, which must therefore outlive them unchanged.
                    steps.push_back({&*op, inner, true});
                    for (const SDL_Rect& rest : Uncovered(piece, {op->cover}))
                        steps.push_back({&*op, rest, false});
                } else {
                    steps.push_back({&*op, piece, false});
                }
            }
            SDL_Rect hidden;
            // Added only after the op's own steps, so an op never hides itself, just those drawn
            // before it.
            if (!Empty(op->cover) && SDL_IntersectRect(&op->cover, &area, &hidden)) covers.push_back(hidden);
        }
    }
    // The background goes in last so that the reversal puts it first. Pieces of one op do not
    // overlap, so reversing them among themselves changes nothing.
    for (const SDL_Rect& piece : Uncovered(area, covers)) steps.push_back({nullptr, piece, false});
    std::reverse(steps.begin(), steps.end());
    return steps;
}

std::vector<SDL_Rect> MergeRects(std::vector<SDL_Rect> rects, std::size_t maxRects) {
    // Overlapping rectangles become their box until none overlap.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size() && !merged; ++j)
                if (SDL_HasIntersection(&rects[i], &rects[j])) {
                    // The grown box may now touch rectangles already passed, so the scan starts
                    // over. Each merge removes one rectangle, so the loop ends.
                    rects[i] = Union(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    if (rects.size() <= 1) return rects;
    SDL_Rect box{};
    long long parts = 0;
    for (auto& r : rects) box = Union(box, r), parts += Area(r);
    // One box may cost up to a quarter more than the parts, which no longer overlap. Two 10x10
    // squares 5 apart have a box of 250 against 200 + 50 and become one; 6 apart makes 260 and
    // they stay separate.
    if (rects.size() > maxRects || Area(box) <= parts + parts / 4) return {box};
    return rects;
}

}  // namespace platform
