// The browser build's answers for the line breaker: tables of its own, since ICU, which the desktop
// uses (platform/core/line_break_rules.cpp), is not built for the browser (its data alone would outweigh
// the game). The same rules for the game's texts, without the strict kana cases ICU adds.
#include "platform/core/line_break_rules.h"

namespace platform::line_rules {
namespace {

// Characters a line may not end with.
bool IsOpening(char32_t c) {
    static const std::u32string marks = U"「『（([{〈《【〔";
    return marks.find(c) != std::u32string::npos;
}

bool IsWide(char32_t c) {
    // Chiefly East Asian characters and full-width forms, which allow a break without a space.
    // Latin letters fall outside and stay together as words.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x3000 && c <= 0x303F);
}

// May a line break fall between a and b?
bool CanBreakBetween(char32_t a, char32_t b) {
    // The bans come first and beat a space: in "a !" the mark may not start a line, so there is no
    // break after the space.
    if (IsNonStarter(b) || IsOpening(a)) return false;
    // The break falls after the space, which leaves it at the end of the earlier line.
    if (IsSpace(a)) return true;
    // One wide side is enough: "a漢" may break, "ab" may not.
    return IsWide(a) || IsWide(b);
}

// Appends one to four bytes by size of c; U+3042 becomes E3 81 82.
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

}  // namespace

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// True for what a line may not start with: closing marks, small kana and the long-vowel mark.
bool IsNonStarter(char32_t c) {
    static const std::u32string marks = U"。、」』）！？ー～…,.!?:;)]}〉》】〕・ぁぃぅぇぉっゃゅょァィゥェォッャュョ";
    return marks.find(c) != std::u32string::npos;
}

std::vector<bool> BreakOpportunities(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    // Slot k tells of a break before cps[begin + k]. The first slot and the extra one for end stay
    // false. Needs begin <= end <= cps.size(), or the subtraction wraps.
    std::vector<bool> breakBefore(end - begin + 1, false);
    char32_t previous = 0;
    bool any = false;
    for (size_t i = begin; i < end; ++i) {
        // A zero-width space gets no break before it and is not remembered, so its neighbours are
        // judged as if they touched.
        if (cps[i] == U'\u200B') continue;
        if (any) breakBefore[i - begin] = CanBreakBetween(previous, cps[i]);
        previous = cps[i];
        any = true;
    }
    return breakBefore;
}

std::vector<char32_t> Decode(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // Number of continuation bytes the lead byte promises; -1 for a byte that cannot lead.
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 6 ? 1 : (byte >> 4) == 14 ? 2 : (byte >> 3) == 30 ? 3 : -1;
        // True for a bad lead or a sequence cut off by the end of the text. For ASCII the bound is
        // one higher, so its last byte passes.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            if (extra != 0) {
                out.push_back(0xFFFD);
                ++i;
                continue;
            }
        }
        // Keeps the lead's payload bits: masks 0x1F, 0x0F and 0x07 for 1, 2 and 3 extra bytes.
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
            // Only the lead is skipped, so the bytes after it are read afresh: E3 41 42 gives
            // U+FFFD, "A", "B".
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string Encode(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    std::string out;
    // An end past the vector is clipped, and an empty range gives "".
    for (size_t i = begin; i < end && i < cps.size(); ++i) AppendUtf8(out, cps[i]);
    return out;
}

}  // namespace platform::line_rules
