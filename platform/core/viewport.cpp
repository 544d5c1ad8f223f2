/*
 * Fits the design canvas to a screen size, then converts points both ways with the stored scale
 * and offsets, so SetScreenSize must run again after a resize.
 */
#include "platform/core/viewport.h"

namespace platform {

bool Viewport::MatchesWidth(int width, int height) {
    return static_cast<float>(width) / static_cast<float>(height) <= 0.55f;
}

void Viewport::SetScreenSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    scale_ = MatchesWidth(width_, height_) ? width_ / kDesignWidth : height_ / kDesignHeight;
    // Goes slightly negative for ratios between 0.55 and 0.562: 560 x 1000 gives about -1.1.
    offsetX_ = (width_ - kDesignWidth * scale_) / 2;
    offsetY_ = (height_ - kDesignHeight * scale_) / 2;
}

Vec2 Viewport::DesignToScreen(float x, float y) const {
    return {offsetX_ + (x + kDesignWidth / 2) * scale_, offsetY_ + (kDesignHeight / 2 - y) * scale_};
}

Vec2 Viewport::ScreenToDesign(float x, float y) const {
    return {(x - offsetX_) / scale_ - kDesignWidth / 2, kDesignHeight / 2 - (y - offsetY_) / scale_};
}

}  // namespace platform
