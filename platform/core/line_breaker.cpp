// Break opportunities come from ICU's line break iterator with the strict Japanese rules (small kana,
// prolonged sound marks and iteration marks never start a line; numbers keep their units); the fitting to
// the width and the hanging of marks that cannot move are ours. UTF-8 is read and written with ICU too.
#include "platform/core/line_breaker.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace platform {
namespace {

bool IsSpace(char32_t c) {
    return c != U'\n' && u_isUWhiteSpace(static_cast<UChar32>(c));
}

// Characters a line may not start with under the strict rules (closing marks, small kana, "ー", …).
bool IsNonStarter(char32_t c) {
    switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK)) {
        case U_LB_CLOSE_PUNCTUATION:
        case U_LB_CLOSE_PARENTHESIS:
        case U_LB_EXCLAMATION:
        case U_LB_INFIX_NUMERIC:
        case U_LB_NONSTARTER:
        case U_LB_CONDITIONAL_JAPANESE_STARTER:
        case U_LB_INSEPARABLE:
            return true;
        default:
            return false;
    }
}

// One iterator per thread, made once: building one reads ICU's rule data.
icu::BreakIterator* LineIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createLineInstance(icu::Locale("ja", "", "", "lb=strict"), status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    return iterator.get();
}

// breakBefore[i]: a line may start at code point begin + i of the paragraph [begin, end).
std::vector<bool> BreakOpportunities(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    std::vector<bool> breakBefore(end - begin + 1, false);
    icu::UnicodeString text;
    std::vector<int32_t> unitToPoint;  // UTF-16 offset -> code point index in the paragraph
    for (size_t i = begin; i < end; ++i) {
        unitToPoint.resize(static_cast<size_t>(text.length()) + 1, -1);
        unitToPoint[static_cast<size_t>(text.length())] = static_cast<int32_t>(i - begin);
        text.append(static_cast<UChar32>(cps[i]));
    }
    icu::BreakIterator* it = LineIterator();
    if (!it) {
        // Without ICU's data: between any two characters but before a mark that may not start a line.
        for (size_t i = 1; i < end - begin; ++i) breakBefore[i] = !IsNonStarter(cps[begin + i]);
        return breakBefore;
    }
    it->setText(text);
    for (int32_t unit = it->next(); unit != icu::BreakIterator::DONE; unit = it->next()) {
        if (unit < text.length() && unitToPoint[static_cast<size_t>(unit)] > 0)
            breakBefore[static_cast<size_t>(unitToPoint[static_cast<size_t>(unit)])] = true;
    }
    return breakBefore;
}

std::string Trimmed(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    while (end > begin && IsSpace(cps[end - 1])) --end;
    return LineBreaker::Encode(cps, begin, end);
}

}  // namespace

std::vector<char32_t> LineBreaker::Decode(const std::string& text) {
    std::vector<char32_t> out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            // Each byte of a broken sequence stands for one replacement character.
            out.push_back(0xFFFD);
            i = start + 1;
        } else {
            out.push_back(static_cast<char32_t>(c));
        }
    }
    return out;
}

std::string LineBreaker::Encode(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    std::string out;
    for (size_t i = begin; i < end && i < cps.size(); ++i) {
        uint8_t buffer[U8_MAX_LENGTH];
        int32_t used = 0;
        UBool error = false;
        U8_APPEND(buffer, used, U8_MAX_LENGTH, static_cast<UChar32>(cps[i]), error);
        if (error) {
            used = 0;
            U8_APPEND_UNSAFE(buffer, used, 0xFFFD);
        }
        out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(used));
    }
    return out;
}

std::vector<std::string> LineBreaker::Break(const std::string& text, float maxWidth, const Measure& measure) {
    std::vector<std::string> lines;
    auto cps = Decode(text);
    size_t start = 0;
    while (start <= cps.size()) {
        size_t newline = std::find(cps.begin() + static_cast<long>(start), cps.end(), U'\n') - cps.begin();
        // Lay out the paragraph [start, newline).
        const std::vector<bool> breakBefore = BreakOpportunities(cps, start, newline);
        size_t lineStart = start;
        while (lineStart < newline) {
            size_t lastBreak = std::string::npos;
            size_t end = lineStart;
            while (end < newline) {
                if (end > lineStart && breakBefore[end - start]) lastBreak = end;
                // A trailing space never pushes a line over.
                if (!IsSpace(cps[end]) && end > lineStart &&
                    measure(Encode(cps, lineStart, end + 1)) > maxWidth)
                    break;
                ++end;
            }
            if (end >= newline) {
                lines.push_back(Trimmed(cps, lineStart, newline));
                lineStart = newline;
                break;
            }
            // Too wide: break at the last allowed place, or mid-word when the line has none; marks that may
            // not start a line then hang at the end of this one.
            size_t cut = lastBreak != std::string::npos ? lastBreak : end;
            if (lastBreak == std::string::npos)
                while (cut < newline && IsNonStarter(cps[cut])) ++cut;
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
