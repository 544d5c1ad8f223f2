#pragma once
// Plain 8-bit RGBA pictures with straight (not premultiplied) alpha, as they go into the PNG pages.
#include <cstdint>
#include <vector>

namespace sprite_baker {

// One pixel, straight alpha.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// A picture stored row by row, top row first.
struct Image {
    int w = 0, h = 0;
    std::vector<Rgba> px;

    Image() = default;
    // A fully transparent picture of the given size.
    Image(int width, int height)
        : w(width), h(height), px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}
    Rgba& at(int x, int y) { return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x]; }
    const Rgba& at(int x, int y) const {
        return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x];
    }
};

// A rectangle in pixels.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

}  // namespace sprite_baker
