#pragma once
// Breaks UTF-8 text into lines that fit a width where the Unicode line-breaking rules allow (strict for
// Japanese): at spaces in English, between characters in Japanese, never before a closing mark, a small
// kana or a length mark nor after an opening one, and always at "\n". A text that holds break marks
// (zero-width spaces, set between the phrases of a fixed Japanese text) breaks only after them, at spaces
// and at "\n", unless a marked stretch is wider than the line. A short word is not left alone on the last
// line when the line above can give it company.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class LineBreaker {
public:
    // Where a line may break in a text that marks its phrases; never drawn and never measured.
    static constexpr char32_t kBreakMark = U'\u200B';
    // Width of a run of UTF-8 text in pixels (the font's measure).
    using Measure = std::function<float(const std::string& text)>;
    static std::vector<std::string> Break(const std::string& text, float maxWidth, const Measure& measure);
    // The code point at which each of Break's lines starts, in the text as given.
    static std::vector<size_t> LineStarts(const std::string& text, float maxWidth, const Measure& measure);
    // The text as a reader sees it, without break marks.
    static std::string Unmarked(const std::string& text);
    // Code points of a UTF-8 string (invalid bytes become U+FFFD).
    static std::vector<char32_t> Decode(const std::string& text);
    static std::string Encode(const std::vector<char32_t>& codePoints, size_t begin, size_t end);
};

}  // namespace platform
