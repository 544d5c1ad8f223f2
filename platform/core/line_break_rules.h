#pragma once
// What the line breaker asks of the writing system: which characters are spaces, which may not start a
// line, where a paragraph may break, and UTF-8 in and out. The desktop answers with ICU
// (line_break_rules.cpp); the browser, which has no ICU, with tables of its own (platform/web/).
#include <cstddef>
#include <string>
#include <vector>

namespace platform::line_rules {

bool IsSpace(char32_t c);
// Characters a line may not start with (closing marks, small kana, "ー", …).
bool IsNonStarter(char32_t c);
// breakBefore[i]: a line may start at code point begin + i of the paragraph [begin, end). Break marks
// (U+200B) are left out when the rules look, so a mark never allows what they forbid.
std::vector<bool> BreakOpportunities(const std::vector<char32_t>& cps, size_t begin, size_t end);
// Code points of a UTF-8 string (each byte of a broken sequence becomes U+FFFD), and back.
std::vector<char32_t> Decode(const std::string& text);
std::string Encode(const std::vector<char32_t>& cps, size_t begin, size_t end);

}  // namespace platform::line_rules
