#pragma once
// Maps the 750 x 1334 design canvas (origin at its centre, y up) onto the screen in pixels, letterboxed.
#include "platform/core/types.h"

namespace platform {

class Viewport {
public:
    static constexpr float kDesignWidth = 750;
    static constexpr float kDesignHeight = 1334;

    // Sets the screen size in pixels and fits the canvas: match width when width/height <= 0.55,
    // else match height.
    void SetScreenSize(int width, int height);
    // The fitting rule: tall screens (width/height <= 0.55) match the width, all others the height.
    static bool MatchesWidth(int width, int height);
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    float Scale() const { return scale_; }
    Vec2 DesignToScreen(float x, float y) const;
    Vec2 ScreenToDesign(float x, float y) const;

private:
    int width_ = static_cast<int>(kDesignWidth);
    int height_ = static_cast<int>(kDesignHeight);
    float scale_ = 1;
    float offsetX_ = 0, offsetY_ = 0;
};

}  // namespace platform
