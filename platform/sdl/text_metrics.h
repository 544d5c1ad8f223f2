#pragma once
// The size a label's text takes when drawn: the same font file, pixel size and line breaking as the
// scene renderer, without a renderer. For checks of the screens' texts against their boxes.
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "platform/core/components.h"
#include "platform/core/line_breaker.h"

namespace platform {

class TextMetrics {
public:
    TextMetrics();
    ~TextMetrics();
    TextMetrics(const TextMetrics&) = delete;
    TextMetrics& operator=(const TextMetrics&) = delete;

    // False when no font file could be opened.
    bool Ready() const { return font_ != nullptr; }

    struct Block {
        float widest = 0;  // the widest line, in pixels
        float height = 0;  // from the first line's top to the last line's glyphs: skips between, one em last
        int lines = 0;
    };
    // The label's text at `pixelSize`, broken at `widthPixels` as a drawn label is.
    Block Measure(const TextLabel& label, int pixelSize, float widthPixels);
    // The code point of the label's text at which each drawn line starts.
    std::vector<size_t> LineStarts(const TextLabel& label, int pixelSize, float widthPixels);

private:
    LineBreaker::Measure AtSize(int pixelSize);
    TTF_Font* font_ = nullptr;
    int size_ = 0;
};

}  // namespace platform
