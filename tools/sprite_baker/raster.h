#pragma once
// Turning one SVG picture into pixels, and trimming the transparent border off them.
#include <filesystem>
#include <memory>
#include <optional>

#include "tools/sprite_baker/image.h"
#include "tools/sprite_baker/sheet.h"

namespace sprite_baker {

// A parsed SVG file, ready to be drawn at any scale.
class SvgPicture {
public:
    // Parses the file. Its canvas is the SVG's absolute width and height, else its viewBox size, else
    // `fallback`. Throws BakeError naming the file (with librsvg's reason) when it cannot be used.
    SvgPicture(const std::filesystem::path& file, std::optional<CanvasSize> fallback);
    ~SvgPicture();
    SvgPicture(const SvgPicture&) = delete;
    SvgPicture& operator=(const SvgPicture&) = delete;

    // The canvas in design units.
    CanvasSize Canvas() const { return canvas_; }
    // The whole canvas drawn at `scale` pixels per design unit (size rounded up), straight alpha.
    Image Render(int scale) const;

private:
    struct Handle;
    std::filesystem::path file_;
    std::unique_ptr<Handle> handle_;
    CanvasSize canvas_;
};

// The smallest rectangle holding every pixel that is not fully transparent, and those pixels.
// A fully transparent picture gives a 1 x 1 transparent rectangle at (0, 0).
struct Trimmed {
    Rect rect;
    Image image;
};

// Cuts the transparent border off a picture.
Trimmed Trim(const Image& picture);

// The largest rectangle of fully opaque pixels in a picture (w or h 0 when there is none). The game
// draws nothing that such a rectangle hides, and copies the rectangle without blending.
Rect OpaqueCover(const Image& picture);

// Gives fully transparent pixels next to visible ones the colour of those neighbours (alpha stays 0),
// so that filtering across a picture's edge does not pull in black.
void BleedIntoTransparent(Image& picture);

}  // namespace sprite_baker
