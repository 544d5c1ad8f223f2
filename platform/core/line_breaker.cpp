// Fitting text to a width: the break opportunities and UTF-8 come from line_break_rules (ICU on the
// desktop); preferring the phrase marks, the last-word rule and the hanging of marks are ours.
#include "platform/core/line_breaker.h"

#include <algorithm>

#include "platform/core/line_break_rules.h"

namespace platform {
namespace {

using line_rules::BreakOpportunities;
using line_rules::IsNonStarter;
using line_rules::IsSpace;

bool IsMark(char32_t c) {
    return c == LineBreaker::kBreakMark;
}

// The text of [begin, end) as drawn: break marks take no room and are never drawn.
std::string Visible(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    std::vector<char32_t> shown;
    for (size_t i = begin; i < end; ++i)
        if (!IsMark(cps[i])) shown.push_back(cps[i]);
    return LineBreaker::Encode(shown, 0, shown.size());
}

std::string Trimmed(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    while (end > begin && (IsSpace(cps[end - 1]) || IsMark(cps[end - 1]))) --end;
    return Visible(cps, begin, end);
}

struct Range {
    size_t begin, end;
};

// A paragraph [start, newline) fitted to the width, line by line. In a text with break marks the lines
// break after a mark or a space; elsewhere only where a marked stretch is wider than the line.
class ParagraphLayout {
public:
    ParagraphLayout(const std::vector<char32_t>& cps, size_t start, size_t newline, bool marked,
                    float maxWidth, const LineBreaker::Measure& measure)
        : cps_(cps),
          start_(start),
          newline_(newline),
          maxWidth_(maxWidth),
          measure_(measure),
          anyBreak_(BreakOpportunities(cps, start, newline)),
          preferred_(anyBreak_) {
        if (!marked) return;
        for (size_t i = start + 1; i < newline; ++i)
            preferred_[i - start] = anyBreak_[i - start] && (IsMark(cps[i - 1]) || IsSpace(cps[i - 1]));
    }

    std::vector<Range> Lines() {
        std::vector<Range> lines;
        size_t lineStart = start_;
        while (lineStart < newline_) {
            size_t cut = NextCut(lineStart);
            lines.push_back({lineStart, cut});
            lineStart = cut;
            while (lineStart < newline_ && IsSpace(cps_[lineStart])) ++lineStart;
        }
        KeepLastWordCompany(lines);
        return lines;
    }

private:
    bool Preferred(size_t i) const { return preferred_[i - start_]; }
    bool Fits(size_t begin, size_t end) const { return measure_(Visible(cps_, begin, end)) <= maxWidth_; }

    // Where the line starting at `lineStart` ends: the paragraph's end when the rest fits, else the last
    // preferred break that fits, else any allowed break, else mid-word.
    size_t NextCut(size_t lineStart) const {
        size_t lastPreferred = std::string::npos, lastAny = std::string::npos;
        size_t end = lineStart;
        for (; end < newline_; ++end) {
            if (end > lineStart && Preferred(end)) lastPreferred = end;
            if (end > lineStart && anyBreak_[end - start_]) lastAny = end;
            // Neither a trailing space nor a mark pushes a line over.
            if (!IsSpace(cps_[end]) && !IsMark(cps_[end]) && end > lineStart && !Fits(lineStart, end + 1))
                break;
        }
        if (end >= newline_) return newline_;
        if (lastPreferred != std::string::npos) return lastPreferred;
        if (lastAny != std::string::npos) return lastAny;
        // Marks that may not start a line hang at the end of this one.
        while (end < newline_ && IsNonStarter(cps_[end])) ++end;
        return end;
    }

    // A short word alone on the last line, after a space, takes the last word of the line above with it
    // when that line has one to give and the two still fit.
    void KeepLastWordCompany(std::vector<Range>& lines) const {
        if (lines.size() < 2) return;
        Range& above = lines[lines.size() - 2];
        Range& last = lines.back();
        if (!IsSpace(cps_[last.begin - 1])) return;
        for (size_t i = last.begin + 1; i < last.end; ++i)
            if (Preferred(i)) return;  // more than one word
        if (measure_(Trimmed(cps_, last.begin, last.end)) * 2 > maxWidth_) return;
        for (size_t b = last.begin - 1; b > above.begin; --b) {
            if (!Preferred(b)) continue;
            if (measure_(Trimmed(cps_, b, last.end)) > maxWidth_) return;
            above.end = b;
            last.begin = b;
            return;
        }
    }

    const std::vector<char32_t>& cps_;
    size_t start_, newline_;
    float maxWidth_;
    const LineBreaker::Measure& measure_;
    std::vector<bool> anyBreak_;   // ICU's opportunities
    std::vector<bool> preferred_;  // where this text would rather break
};

// Each line of the text as a range of code points, before trimming.
std::vector<Range> Layout(const std::vector<char32_t>& cps, float maxWidth,
                          const LineBreaker::Measure& measure) {
    std::vector<Range> lines;
    const bool marked = std::find(cps.begin(), cps.end(), LineBreaker::kBreakMark) != cps.end();
    size_t start = 0;
    while (start <= cps.size()) {
        size_t newline = std::find(cps.begin() + static_cast<long>(start), cps.end(), U'\n') - cps.begin();
        if (start == newline) {
            lines.push_back({start, start});  // an empty paragraph is an empty line
        } else {
            for (Range r : ParagraphLayout(cps, start, newline, marked, maxWidth, measure).Lines())
                lines.push_back(r);
        }
        if (newline >= cps.size()) break;
        start = newline + 1;
    }
    return lines;
}

}  // namespace

std::vector<char32_t> LineBreaker::Decode(const std::string& text) { return line_rules::Decode(text); }

std::string LineBreaker::Encode(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    return line_rules::Encode(cps, begin, end);
}

std::vector<std::string> LineBreaker::Break(const std::string& text, float maxWidth, const Measure& measure) {
    auto cps = Decode(text);
    std::vector<std::string> lines;
    for (Range r : Layout(cps, maxWidth, measure)) lines.push_back(Trimmed(cps, r.begin, r.end));
    return lines;
}

std::vector<size_t> LineBreaker::LineStarts(const std::string& text, float maxWidth, const Measure& measure) {
    std::vector<size_t> starts;
    for (Range r : Layout(Decode(text), maxWidth, measure)) starts.push_back(r.begin);
    return starts;
}

std::string LineBreaker::Unmarked(const std::string& text) {
    static const std::string mark = "\u200B";
    std::string out = text;
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at))
        out.erase(at, mark.size());
    return out;
}

}  // namespace platform
