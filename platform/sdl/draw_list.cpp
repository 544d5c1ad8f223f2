#include "platform/sdl/draw_list.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

namespace platform {
namespace {
auto Fields(const DrawOp& op) {
    return std::tie(op.texture, op.src.x, op.src.y, op.src.w, op.src.h, op.dst.x, op.dst.y, op.dst.w, op.dst.h,
                    op.angle, op.centre.x, op.centre.y, op.color.r, op.color.g, op.color.b, op.color.a);
}

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

long long Area(const SDL_Rect& r) { return Empty(r) ? 0 : static_cast<long long>(r.w) * r.h; }

void Add(std::vector<SDL_Rect>& out, const SDL_Rect& r, const SDL_Rect& screen) {
    SDL_Rect clipped;
    if (!Empty(r) && SDL_IntersectRect(&r, &screen, &clipped)) out.push_back(clipped);
}
}  // namespace

bool DrawOp::operator==(const DrawOp& o) const { return Fields(*this) == Fields(o); }

SDL_Rect OpBounds(const DrawOp& op) {
    float left = op.dst.x, top = op.dst.y, right = op.dst.x + op.dst.w, bottom = op.dst.y + op.dst.h;
    if (op.angle != 0) {
        double rad = op.angle * M_PI / 180;
        double c = std::cos(rad), s = std::sin(rad);
        double cx = op.dst.x + op.centre.x, cy = op.dst.y + op.centre.y;
        double xs[4] = {op.dst.x, op.dst.x + op.dst.w, op.dst.x + op.dst.w, op.dst.x};
        double ys[4] = {op.dst.y, op.dst.y, op.dst.y + op.dst.h, op.dst.y + op.dst.h};
        double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
        for (int i = 0; i < 4; ++i) {
            double x = cx + (xs[i] - cx) * c - (ys[i] - cy) * s, y = cy + (xs[i] - cx) * s + (ys[i] - cy) * c;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        left = static_cast<float>(minX), right = static_cast<float>(maxX);
        top = static_cast<float>(minY), bottom = static_cast<float>(maxY);
    }
    // A pixel of slack on each side for filtering and the renderers' rounding.
    int x0 = static_cast<int>(std::floor(left)) - 2, y0 = static_cast<int>(std::floor(top)) - 2;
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
        if (it == oldIndex.end() || !(before[it->second] == item)) {
            note(item);
            Add(out, item.bounds, screen);
            continue;
        }
        kept[it->second] = true;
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

std::vector<SDL_Rect> MergeRects(std::vector<SDL_Rect> rects, std::size_t maxRects) {
    // Overlapping rectangles become their box until none overlap.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size() && !merged; ++j)
                if (SDL_HasIntersection(&rects[i], &rects[j])) {
                    rects[i] = Union(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    if (rects.size() <= 1) return rects;
    SDL_Rect box{};
    long long parts = 0;
    for (auto& r : rects) box = Union(box, r), parts += Area(r);
    if (rects.size() > maxRects || Area(box) <= parts + parts / 4) return {box};
    return rects;
}

}  // namespace platform
