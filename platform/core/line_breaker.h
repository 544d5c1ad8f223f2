#pragma once
// Breaks UTF-8 text into lines that fit a width where the Unicode line-breaking rules allow (strict for
// Japanese): at spaces in English, between characters in Japanese, never before a closing mark, a small
// kana or a length mark nor after an opening one, and always at "\n".
#include <functional>
#include <string>
#include <vector>

namespace platform {

class LineBreaker {
public:
    // Width of a run of UTF-8 text in pixels (the font's measure).
    using Measure = std::function<float(const std::string& text)>;
    static std::vector<std::string> Break(const std::string& text, float maxWidth, const Measure& measure);
    // Code points of a UTF-8 string (invalid bytes become U+FFFD).
    static std::vector<char32_t> Decode(const std::string& text);
    static std::string Encode(const std::vector<char32_t>& codePoints, size_t begin, size_t end);
};

}  // namespace platform
