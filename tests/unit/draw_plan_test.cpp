// Planning a repaint: what an opaque picture hides is not drawn, and what it paints is copied unblended.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/draw_list.h"

namespace platform {
namespace {

SDL_Texture* const kPage = reinterpret_cast<SDL_Texture*>(0x1000);  // never drawn from in these tests

// A picture at (x, y, w, h); opaque ones paint their whole rectangle.
DrawOp Picture(int x, int y, int w, int h, bool opaque, SDL_Color color = {255, 255, 255, 255}) {
    DrawOp op{kPage, {0, 0, w, h}, {float(x), float(y), float(w), float(h)}, 0, {}, color};
    if (opaque) op.cover = {x, y, w, h};
    return op;
}

std::vector<DrawItem> Items(const std::vector<DrawOp>& ops) {
    std::vector<DrawItem> items;
    for (const DrawOp& op : ops) items.push_back({&op, "", {op}, OpBounds(op)});
    return items;
}

long long Area(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

// Pixels each op (by index; -1 the background) is drawn over, blended and copied.
struct Cost {
    std::vector<long long> blended, copied;
};
Cost CostOf(const std::vector<DrawItem>& items, const std::vector<DrawStep>& steps) {
    Cost c{std::vector<long long>(items.size() + 1), std::vector<long long>(items.size() + 1)};
    for (const DrawStep& s : steps) {
        std::size_t i = items.size();
        for (std::size_t k = 0; k < items.size(); ++k)
            if (s.op == &items[k].ops[0]) i = k;
        (s.copy ? c.copied : c.blended)[i] += Area(s.clip);
    }
    return c;
}

// Which op paints pixel (x, y) last in the plan, and whether any step there draws outside `area`.
int TopAt(const std::vector<DrawItem>& items, const std::vector<DrawStep>& steps, int x, int y) {
    int top = -2;
    for (const DrawStep& s : steps) {
        SDL_Point p{x, y};
        if (!SDL_PointInRect(&p, &s.clip)) continue;
        if (!s.op) {
            top = -1;
            continue;
        }
        SDL_Rect dst{int(s.op->dst.x), int(s.op->dst.y), int(s.op->dst.w), int(s.op->dst.h)};
        for (std::size_t k = 0; k < items.size(); ++k)
            if (s.op == &items[k].ops[0] && SDL_PointInRect(&p, &dst)) top = static_cast<int>(k);
    }
    return top;
}

TEST(DrawPlan, AnOpaquePictureHidesWhatLiesUnderItAndIsCopied) {
    const SDL_Rect screen{0, 0, 100, 100};
    // Under the opaque backdrop: the background and a small picture; over it, a see-through one.
    std::vector<DrawOp> ops{Picture(10, 10, 20, 20, false), Picture(0, 0, 100, 100, true),
                            Picture(40, 40, 20, 20, false)};
    auto items = Items(ops);
    auto steps = PlanArea(items, screen);
    Cost c = CostOf(items, steps);
    EXPECT_EQ(c.blended[0] + c.copied[0], 0) << "a picture under an opaque one is drawn";
    EXPECT_EQ(c.blended[3] + c.copied[3], 0) << "the background under an opaque picture is drawn";
    EXPECT_EQ(c.copied[1], 100 * 100);
    EXPECT_EQ(c.blended[1], 0);
    EXPECT_EQ(c.blended[2], Area(OpBounds(ops[2])));
    // Every pixel ends up painted by the op a whole redraw would leave on top.
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 100; x += 3)
            EXPECT_EQ(TopAt(items, steps, x, y), x >= 40 && x < 60 && y >= 40 && y < 60 ? 2 : 1);
}

TEST(DrawPlan, WhatShowsPastACoverIsStillDrawnInOrder) {
    const SDL_Rect screen{0, 0, 100, 100};
    // The backdrop shows below a band covering the top half; a picture straddles the band's edge.
    std::vector<DrawOp> ops{Picture(0, 0, 100, 100, true), Picture(20, 40, 20, 20, false),
                            Picture(0, 0, 100, 50, true)};
    auto items = Items(ops);
    auto steps = PlanArea(items, screen);
    Cost c = CostOf(items, steps);
    EXPECT_EQ(c.copied[0], 100 * 50) << "only the backdrop's uncovered half is drawn";
    EXPECT_EQ(c.blended[3], 0);
    EXPECT_GT(c.blended[1], 0);
    EXPECT_LT(c.blended[1], Area(OpBounds(ops[1])));
    for (int y = 0; y < 100; y += 2)
        for (int x = 0; x < 100; x += 2) {
            int want = y < 50 ? 2 : (x >= 20 && x < 40 && y < 60 ? 1 : 0);
            EXPECT_EQ(TopAt(items, steps, x, y), want) << x << "," << y;
        }
}

TEST(DrawPlan, TintedOrHalfClearPicturesAndTheAreaItselfLimitWhatIsSaved) {
    const SDL_Rect area{0, 0, 50, 50};
    // A tinted opaque picture still hides what is under it but is blended; one half clear hides nothing.
    std::vector<DrawOp> ops{Picture(0, 0, 100, 100, false), Picture(0, 0, 50, 50, true, {200, 255, 255, 255}),
                            Picture(0, 0, 100, 100, false, {255, 255, 255, 128})};
    auto items = Items(ops);
    auto steps = PlanArea(items, area);
    Cost c = CostOf(items, steps);
    EXPECT_EQ(c.blended[0] + c.copied[0], 0);
    EXPECT_EQ(c.copied[1], 0);
    EXPECT_EQ(c.blended[1], 50 * 50);
    EXPECT_EQ(c.blended[2], 50 * 50);
    for (const DrawStep& s : steps) {
        SDL_Rect inside;
        ASSERT_TRUE(SDL_IntersectRect(&s.clip, &area, &inside) && inside.w == s.clip.w &&
                    inside.h == s.clip.h)
            << "a step reaches outside the area being repainted";
    }
}

TEST(DrawPlan, ManySmallCoversStillPaintEveryPixelRight) {
    const SDL_Rect screen{0, 0, 200, 200};
    // A checkerboard of opaque tiles over a backdrop: past a few pieces the backdrop is drawn under
    // some tiles too, never less than what shows.
    std::vector<DrawOp> ops{Picture(0, 0, 200, 200, false)};
    for (int y = 0; y < 200; y += 40)
        for (int x = (y / 40) % 2 * 20; x < 200; x += 40) ops.push_back(Picture(x, y, 20, 20, true));
    auto items = Items(ops);
    auto steps = PlanArea(items, screen);
    Cost c = CostOf(items, steps);
    const long long tiles = static_cast<long long>(ops.size() - 1) * 20 * 20;
    EXPECT_GE(c.blended[0], 200 * 200 - tiles);
    EXPECT_LE(c.blended[0], 200 * 200);
    std::size_t backdropSteps = 0;
    for (const DrawStep& s : steps) backdropSteps += s.op == &items[0].ops[0];
    EXPECT_LE(backdropSteps, 12u) << "the backdrop is cut into too many pieces";
    for (int y = 0; y < 200; y += 5)
        for (int x = 0; x < 200; x += 5) {
            int top = TopAt(items, steps, x, y);
            ASSERT_GE(top, 0);
            bool tile = (x / 20) % 2 == (y / 40) % 2 && (y % 40) < 20;
            EXPECT_EQ(top > 0, tile) << x << "," << y;
        }
}

}  // namespace
}  // namespace platform
