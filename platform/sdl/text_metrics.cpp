/*
 * Measures label text with the font file the scene renderer uses and the shared line breaker. One
 * open face serves all calls: AtSize sets its pixel size and returns a width function, which both
 * public queries pass to LineBreaker. Without a face they return empty results.
 */
#include "platform/sdl/text_metrics.h"

#include <algorithm>

#include "platform/core/line_breaker.h"
#include "platform/sdl/scene_renderer.h"

namespace platform {

TextMetrics::TextMetrics() {
    if (!TTF_WasInit() && TTF_Init() != 0) return;
    auto file = SceneRenderer::FontFile();
    if (!file.empty()) font_ = TTF_OpenFontIndex(file.c_str(), 32, 0);
    size_ = 32;
}

TextMetrics::~TextMetrics() {
    if (font_) TTF_CloseFont(font_);
}

LineBreaker::Measure TextMetrics::AtSize(int pixelSize) {
    if (size_ != pixelSize && TTF_SetFontSize(font_, pixelSize) == 0) size_ = pixelSize;
    // The function reads the shared face when it is called, so it measures at the size set last;
    // use it up before the next AtSize.
    return [this](const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font_, s.c_str(), &w, &h);
        return static_cast<float>(w);
    };
}

std::vector<size_t> TextMetrics::LineStarts(const TextLabel& label, int pixelSize, float widthPixels) {
    if (!font_) return {};
    return LineBreaker::LineStarts(label.text, label.wrap ? widthPixels : 1e9f, AtSize(pixelSize));
}

TextMetrics::Block TextMetrics::Measure(const TextLabel& label, int pixelSize, float widthPixels) {
    Block block;
    if (!font_) return block;
    auto measure = AtSize(pixelSize);
    auto lines = LineBreaker::Break(label.text, label.wrap ? widthPixels : 1e9f, measure);
    // Three lines at size 32 with a line skip of 40 are 2 * 40 + 32 = 112 pixels high; no lines
    // leave the height 0.
    block.lines = static_cast<int>(lines.size());
    // The line skip holds the face's whole ascent and descent; the glyphs of the last line take one em.
    if (!lines.empty())
        block.height = static_cast<float>(TTF_FontLineSkip(font_)) * static_cast<float>(lines.size() - 1) +
                       static_cast<float>(pixelSize);
    for (auto& line : lines) block.widest = std::max(block.widest, measure(line));
    return block;
}

}  // namespace platform
