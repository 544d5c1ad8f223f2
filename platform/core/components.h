#pragma once
// Plain data components a node may carry: a picture, a text label and a hit area.
#include <string>

#include "platform/core/types.h"

namespace platform {

// A picture drawn at the node's rectangle. The media layer resolves `sheet`/`sprite` to pixels.
struct Picture {
    std::string sheet;   // sprite sheet resource path, e.g. "Images/Room_Texture1"
    std::string sprite;  // picture name inside the sheet
    Color color;         // tint and alpha
    Vec2 nativeSize;     // the picture's own size in design units (0 when unknown)
    bool fill = false;   // with no sprite: draw the rectangle in the colour (else nothing is drawn)
};

enum class TextAlign { Left, Center, Right };

// A text label drawn inside the node's rectangle.
struct TextLabel {
    std::string text;  // UTF-8
    float fontSize = 32;
    Color color{0, 0, 0, 1};
    TextAlign align = TextAlign::Center;
    bool wrap = true;
};

// Marks the node as a target of pointer hit-testing over its rectangle, or over `box` when set: a part of
// the rectangle measured from its top-left corner, y down (so a full-canvas layer's box reads in the
// picture's own coordinates).
struct HitArea {
    bool enabled = true;
    bool hasBox = false;
    Rect box;
};

}  // namespace platform
