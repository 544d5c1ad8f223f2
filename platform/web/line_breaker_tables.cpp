// The browser build breaks lines from tables of its own: ICU, which the desktop uses
// (platform/core/line_breaker.cpp), is not built for the browser (its data alone would outweigh the game).
// The same rules for the game's texts, without the strict kana cases ICU adds.
#include "platform/core/line_breaker.h"

#include <algorithm>

namespace platform {
namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Characters a line may not start with.
bool IsClosing(char32_t c) {
    static const std::u32string marks = U"。、」』）！？ー～…,.!?:;)]}〉》】〕・ぁぃぅぇぉっゃゅょァィゥェォッャュョ";
    return marks.find(c) != std::u32string::npos;
}

// Characters a line may not end with.
bool IsOpening(char32_t c) {
    static const std::u32string marks = U"「『（([{〈《【〔";
    return marks.find(c) != std::u32string::npos;
}

bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x3000 && c <= 0x303F);
}

// May a line break fall between a and b?
bool CanBreakBetween(char32_t a, char32_t b) {
    if (IsClosing(b) || IsOpening(a)) return false;
    if (IsSpace(a)) return true;
    return IsWide(a) || IsWide(b);
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Trimmed(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    while (end > begin && IsSpace(cps[end - 1])) --end;
    return LineBreaker::Encode(cps, begin, end);
}

}  // namespace

std::vector<char32_t> LineBreaker::Decode(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 6 ? 1 : (byte >> 4) == 14 ? 2 : (byte >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            if (extra != 0) {
                out.push_back(0xFFFD);
                ++i;
                continue;
            }
        }
        char32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cont = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cont >> 6) != 2) {
                ok = false;
                break;
            }
            c = (c << 6) | (cont & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string LineBreaker::Encode(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    std::string out;
    for (size_t i = begin; i < end && i < cps.size(); ++i) AppendUtf8(out, cps[i]);
    return out;
}

std::vector<std::string> LineBreaker::Break(const std::string& text, float maxWidth, const Measure& measure) {
    std::vector<std::string> lines;
    auto cps = Decode(text);
    size_t start = 0;
    while (start <= cps.size()) {
        size_t newline = std::find(cps.begin() + static_cast<long>(start), cps.end(), U'\n') - cps.begin();
        // Lay out the paragraph [start, newline).
        size_t lineStart = start;
        while (lineStart < newline) {
            size_t lastBreak = std::string::npos;
            size_t end = lineStart;
            while (end < newline) {
                if (end > lineStart && CanBreakBetween(cps[end - 1], cps[end])) lastBreak = end;
                // A trailing space never pushes a line over.
                if (!IsSpace(cps[end]) && end > lineStart && measure(Encode(cps, lineStart, end + 1)) > maxWidth) break;
                ++end;
            }
            if (end >= newline) {
                lines.push_back(Trimmed(cps, lineStart, newline));
                lineStart = newline;
                break;
            }
            // Too wide: break at the last allowed place, or mid-word when the line has none; closing marks
            // then hang at the end of the line rather than start the next one.
            size_t cut = lastBreak != std::string::npos ? lastBreak : end;
            if (lastBreak == std::string::npos)
                while (cut < newline && IsClosing(cps[cut])) ++cut;
            lines.push_back(Trimmed(cps, lineStart, cut));
            lineStart = cut;
            while (lineStart < newline && IsSpace(cps[lineStart])) ++lineStart;
        }
        if (start == newline) lines.emplace_back();  // an empty paragraph is an empty line
        if (newline >= cps.size()) break;
        start = newline + 1;
    }
    return lines;
}

}  // namespace platform
