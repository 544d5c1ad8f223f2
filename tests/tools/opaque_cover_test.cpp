// The largest opaque rectangle the baker writes as a picture's cover.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/sprite_baker/raster.h"

namespace sprite_baker {
namespace {

// A picture from rows of '#' (opaque), '+' (half transparent) and '.' (clear).
Image FromRows(const std::vector<std::string>& rows) {
    Image image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int y = 0; y < image.h; ++y)
        for (int x = 0; x < image.w; ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            image.at(x, y).a = c == '#' ? 255 : c == '+' ? 254 : 0;
        }
    return image;
}

TEST(OpaqueCover, IsTheLargestFullyOpaqueRectangle) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        Rect cover;
    };
    const Case cases[] = {
        {"all opaque", {"###", "###"}, {0, 0, 3, 2}},
        {"nothing opaque", {"...", ".+."}, {0, 0, 0, 0}},
        {"almost opaque is not opaque", {"+++", "+++"}, {0, 0, 0, 0}},
        {"rounded corners", {".##.", "####", "####", "####", ".##."}, {0, 1, 4, 3}},
        {"a tall column beats a wide row", {"#....", "#....", "#....", "#....", "###.."}, {0, 0, 1, 5}},
        {"a hole splits it; the larger side wins", {"##.###", "##.###", "##.###"}, {3, 0, 3, 3}},
        {"a half-clear pixel inside", {"#####", "##+##", "#####", "#####"}, {0, 2, 5, 2}},
        {"a block in the middle", {"......", ".###..", ".###..", "......"}, {1, 1, 3, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(OpaqueCover(FromRows(c.rows)), c.cover) << c.what;
}

TEST(OpaqueCover, EveryPixelOfTheCoverIsOpaqueOnALargeIrregularPicture) {
    // A disc: no pixel outside it is opaque, and the cover must stay inside it.
    Image disc(101, 101);
    for (int y = 0; y < disc.h; ++y)
        for (int x = 0; x < disc.w; ++x)
            if ((x - 50) * (x - 50) + (y - 50) * (y - 50) <= 50 * 50) disc.at(x, y).a = 255;
    const Rect r = OpaqueCover(disc);
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) ASSERT_EQ(disc.at(x, y).a, 255) << x << "," << y;
    // The largest rectangle in a disc of radius 50 is a square of side about 70.
    EXPECT_GE(r.w * r.h, 69 * 69);
}

}  // namespace
}  // namespace sprite_baker
