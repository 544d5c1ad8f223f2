#pragma once
// One frame's drawing as a list of plain copies and fills, kept from frame to frame so that the next
// frame can tell which parts of the screen changed: what differs between two lists is their damage.
#include <SDL.h>

#include <string>
#include <vector>

namespace platform {

// A copy of part of a texture (or, with no texture, a filled rectangle) as the renderer is told to draw it.
struct DrawOp {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;  // clockwise degrees about `centre` (relative to dst's corner)
    SDL_FPoint centre{};
    SDL_Color color{};  // tint and alpha, or the fill colour
    SDL_Rect cover{};   // screen pixels it paints fully opaque (w 0 when none): nothing under them shows
    bool operator==(const DrawOp& o) const;
};

// What one node draws, in drawing order, and the screen pixels it can touch.
struct DrawItem {
    const void* node = nullptr;
    std::string name;  // the node's, for checks
    std::vector<DrawOp> ops;
    SDL_Rect bounds{};
    bool operator==(const DrawItem& o) const { return node == o.node && ops == o.ops; }
};

// The pixels an op can touch: its destination, turned when it turns, widened by the filtering's pixel.
SDL_Rect OpBounds(const DrawOp& op);

// The screen rectangles whose pixels differ between the two frames' lists: the old and new bounds of
// every item that appeared, went, changed or moved in the drawing order. Clipped to `screen`.
// `changed` (when given) receives the names of those items.
std::vector<SDL_Rect> Damage(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after,
                             const SDL_Rect& screen, std::vector<std::string>* changed = nullptr);

// One copy of an op, clipped to `clip`; `copy` when every pixel there is opaque and untinted, so it
// needs no blending. An op of null is the background fill under everything.
struct DrawStep {
    const DrawOp* op = nullptr;
    SDL_Rect clip{};
    bool copy = false;
};

// What to draw, in order, to repaint `area`: each op only where no opaque cover drawn after it hides
// it, the background only where nothing covers it.
std::vector<DrawStep> PlanArea(const std::vector<DrawItem>& items, const SDL_Rect& area);

// Folds overlapping rectangles together, and everything into one box when there are more than
// `maxRects` left or the box would cost little more than the parts.
std::vector<SDL_Rect> MergeRects(std::vector<SDL_Rect> rects, std::size_t maxRects = 8);

}  // namespace platform
