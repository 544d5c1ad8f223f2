// Break opportunities from ICU's line break iterator with the strict Japanese rules (small kana,
// prolonged sound marks and iteration marks never start a line; numbers keep their units), and UTF-8
// read and written with ICU.
#include "platform/core/line_break_rules.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <memory>

namespace platform::line_rules {
namespace {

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

}  // namespace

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

std::vector<bool> BreakOpportunities(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    std::vector<bool> breakBefore(end - begin + 1, false);
    icu::UnicodeString text;
    std::vector<int32_t> unitToPoint;  // UTF-16 offset -> code point index in the paragraph
    for (size_t i = begin; i < end; ++i) {
        if (cps[i] == U'\u200B') continue;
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

std::vector<char32_t> Decode(const std::string& text) {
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

std::string Encode(const std::vector<char32_t>& cps, size_t begin, size_t end) {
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

}  // namespace platform::line_rules
