#pragma once
// Placing rectangles on as few square texture pages as it takes.
#include <vector>

#include "tools/sprite_baker/image.h"

namespace sprite_baker {

// Where one rectangle went: its page and top-left corner there.
struct Slot {
    int page = 0;
    int x = 0, y = 0;
};

// The result of packing: one slot per input rectangle, in input order, and each page's size (cut down
// to the rectangles on it).
struct Packing {
    std::vector<Slot> slots;
    std::vector<Rect> pages;  // x and y are always 0
};

// Packs rectangles (only w and h are read) onto pages of at most maxPage x maxPage without overlap.
// A rectangle wider or taller than maxPage gets a page of its own, exactly its size. The result only
// depends on the input, so the same pictures always bake to the same pages.
Packing PackRects(const std::vector<Rect>& rects, int maxPage);

}  // namespace sprite_baker
