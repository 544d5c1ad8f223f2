// Line breaking for labels, measured with one unit per character so widths are easy to read.
#include <gtest/gtest.h>

#include "platform/core/line_breaker.h"

namespace platform {
namespace {

// Decodes first, so that a kana of three bytes counts as one unit and a case's width is simply the
// number of characters a line may hold.
float CharWidth(const std::string& s) {
    return static_cast<float>(LineBreaker::Decode(s).size());
}

TEST(LineBreakerTest, BreaksByTheRulesOfEachScript) {
    struct Case {
        const char* name;
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // In "ねこだ。いえ" at width 3, "ねこだ" would fit but leave "。" to start the next line, so "だ" moves
    // down with it. In "ああ「ねこ」" the opening mark may not end a line either. At width 1 "ケー" is
    // wider than the line: keeping "ー" off a line's start matters more than the width.
    const Case cases[] = {
        {"fits", "a cat", 10, {"a cat"}},
        {"english at spaces", "the cat is locked in", 10, {"the cat is", "locked in"}},
        {"long word split", "abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
        {"japanese anywhere", "ねこがへやにいる", 3, {"ねこが", "へやに", "いる"}},
        {"no closing mark first", "ねこだ。いえ", 3, {"ねこ", "だ。い", "え"}},
        {"no opening mark last, no closing mark first", "ああ「ねこ」", 3, {"ああ", "「ね", "こ」"}},
        {"newline always", "ab\ncd", 10, {"ab", "cd"}},
        {"empty paragraph kept", "ab\n\ncd", 10, {"ab", "", "cd"}},
        {"mixed", "Marloは猫です", 6, {"Marloは", "猫です"}},
        {"closing marks hang when nothing else fits", "ケーキー", 1, {"ケー", "キー"}},
    };
    for (const auto& c : cases) EXPECT_EQ(LineBreaker::Break(c.text, c.width, CharWidth), c.lines) << c.name;
}

// Cases the strict Japanese rules of the Unicode line-breaking algorithm get right that a short list of
// marks did not.
TEST(LineBreakerTest, KeepsSmallKanaLengthMarksAndUnitsWithWhatTheyFollow) {
    struct Case {
        const char* name;
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // "ねこ100％" at width 5 could hold "ねこ100", but the percent sign may not leave its number, so
    // the whole number moves down. "Marloｰ" has no allowed break at all and runs one character
    // over its width.
    const Case cases[] = {
        {"small wa never starts a line", "ああくゎ", 3, {"ああ", "くゎ"}},
        {"small ke never starts a line", "いっかヶ月", 3, {"いっ", "かヶ月"}},
        {"small katakana extension", "ああクㇰ", 3, {"ああ", "クㇰ"}},
        {"half-width small tsu", "ｱｱｲｯ", 3, {"ｱｱ", "ｲｯ"}},
        {"half-width length mark after Latin text hangs", "Marloｰ", 5, {"Marloｰ"}},
        {"length mark after Latin text in Japanese", "ねこはCatー", 5, {"ねこは", "Catー"}},
        {"a number keeps its percent sign", "ねこ100％", 5, {"ねこ", "100％"}},
        {"a number keeps its currency sign", "ねこ￥500", 5, {"ねこ", "￥500"}},
        {"iteration mark never starts a line", "あいう々", 3, {"あい", "う々"}},
        {"ideographic space at a line's end is dropped", "ねこ\u3000いぬ", 3, {"ねこ", "いぬ"}},
    };
    for (const auto& c : cases) EXPECT_EQ(LineBreaker::Break(c.text, c.width, CharWidth), c.lines) << c.name;
}

// The text with each "|" made a break mark, so the cases read as the phrases they hold.
std::string Marked(std::string text) {
    // The search goes on from the same position, which is now the start of the inserted mark. The
    // mark holds no "|", so each round removes one and the loop ends.
    for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at))
        text.replace(at, 1, "\u200B");
    return text;
}

// The text is written with "|" for readability and must pass through Marked() before Break(). The
// expected lines are written without marks, because Break() leaves them out of its result.
struct BreakCase {
    const char* name;
    const char* text;
    float width;
    std::vector<std::string> lines;
};

TEST(LineBreakerTest, MarkedTextsBreakOnlyAtTheirMarksSpacesAndNewlines) {
    // In the first case the phrases are 3, 3 and 2 wide. Two of them make 6, all three make 8, so
    // "いる" moves down whole although one more character would fit in 7. CharWidth would count a
    // mark as one unit, so "ねこ|いぬ" fits in 4 because marks are left out of what is measured.
    const BreakCase cases[] = {
        {"between phrases, not inside one", "ねこが|へやに|いる", 7, {"ねこがへやに", "いる"}},
        {"the synopsis's first line",
         "悪い魔女に|つかまり、|塔に|とじこめられました。",
         12,
         {"悪い魔女につかまり、塔に", "とじこめられました。"}},
        {"a mark takes no width", "ねこ|いぬ", 4, {"ねこいぬ"}},
        {"a phrase that fits is kept whole", "りんごも|好きだけど", 7, {"りんごも", "好きだけど"}},
        {"spaces still break", "Marloは|猫 です", 6, {"Marloは", "猫 です"}},
        {"newline still breaks", "ねこ|が\nいぬ", 10, {"ねこが", "いぬ"}},
        {"a mark before a closing mark is not a break", "ねこだ|。いぬ", 4, {"ねこだ。", "いぬ"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineBreaker::Break(Marked(c.text), c.width, CharWidth), c.lines) << c.name;
    // Unmarked, the same text breaks wherever the rules allow.
    EXPECT_EQ(LineBreaker::Break("ねこがへやにいる", 7, CharWidth),
              (std::vector<std::string>{"ねこがへやにい", "る"}));
}

TEST(LineBreakerTest, APhraseWiderThanTheLineFallsBackToTheRules) {
    // The fallback is limited to the phrase that is too wide. In "いぬ|ねこがへやにいる" at width 4, "いぬ"
    // keeps its own line although two more characters would fit, and the eight-character phrase is
    // then cut into two lines of four.
    const BreakCase cases[] = {
        {"breaks inside only the long phrase",
         "ねこがへやにいる|いぬ",
         3,
         {"ねこが", "へやに", "いる", "いぬ"}},
        {"the long phrase keeps its marks' neighbours apart",
         "いぬ|ねこがへやにいる",
         4,
         {"いぬ", "ねこがへ", "やにいる"}},
        {"strict rules inside the long phrase", "ねこ|ケーキー|ね", 1, {"ね", "こ", "ケー", "キー", "ね"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineBreaker::Break(Marked(c.text), c.width, CharWidth), c.lines) << c.name;
}

TEST(LineBreakerTest, AShortLastWordTakesCompanyFromTheLineAbove) {
    // "Tap it again for a closer" is 25 wide and fits in 26, but would leave "look." alone, so
    // "closer" comes down to join it. The word above stays where it is when it is the whole line,
    // or when the pair is too wide: "bbbbbb ccc" needs 10 and the line has 9. A last word of six
    // letters, "cccccc", may stand alone.
    const BreakCase cases[] = {
        {"the word above comes down",
         "Tap it again for a closer look.",
         26,
         {"Tap it again for a", "closer look."}},
        {"in each paragraph",
         "Tap it again for a closer look.\nok",
         26,
         {"Tap it again for a", "closer look.", "ok"}},
        {"the line above is one word", "abcdefghij klm", 10, {"abcdefghij", "klm"}},
        {"the two would not fit", "aa bbbbbb ccc", 9, {"aa bbbbbb", "ccc"}},
        {"a long last word may stand alone", "aaa bbb cccccc", 10, {"aaa bbb", "cccccc"}},
        {"two words on the last line are company", "the cat is locked in", 10, {"the cat is", "locked in"}},
        {"Japanese phrases are not words", "ねこが|へやに|いる", 7, {"ねこがへやに", "いる"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineBreaker::Break(Marked(c.text), c.width, CharWidth), c.lines) << c.name;
}

TEST(LineBreakerTest, LineStartsAndTheTextAsRead) {
    // "ねこ|が|いぬ|だ": the lines start at "ねこ" (0) and "いぬ" (5, after the second mark).
    EXPECT_EQ(LineBreaker::LineStarts(Marked("ねこ|が|いぬ|だ"), 3, CharWidth), (std::vector<size_t>{0, 5}));
    // Starts are character positions in the source text, with spaces and newlines counted. The
    // empty paragraph has a start of its own, 6, where the second newline stands, and "ef" follows
    // at 7.
    EXPECT_EQ(LineBreaker::LineStarts("ab cd\n\nef", 3, CharWidth), (std::vector<size_t>{0, 3, 6, 7}));
    EXPECT_EQ(LineBreaker::Unmarked(Marked("ねこ|が|いぬ")), "ねこがいぬ");
    EXPECT_EQ(LineBreaker::Unmarked("a cat"), "a cat");
}

TEST(LineBreakerTest, DecodesUtf8AndReplacesBrokenBytes) {
    // One character of each UTF-8 length, from one byte to four, and each gives a single code
    // point.
    EXPECT_EQ(LineBreaker::Decode("aé猫🐱"), (std::vector<char32_t>{U'a', U'é', U'猫', U'🐱'}));
    // The literal is split because "b" is a hex digit and would be read as part of the \xff
    // escape. The bad byte becomes one U+FFFD, and decoding goes on with the next byte.
    EXPECT_EQ(LineBreaker::Decode("a\xff"
                                  "b"),
              (std::vector<char32_t>{U'a', 0xFFFD, U'b'}));
    // The first two bytes of a three-byte character, cut off at the end. Each byte gets its own
    // U+FFFD, so broken input is not dropped silently.
    EXPECT_EQ(LineBreaker::Decode("\xe7\x8c"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
    auto cps = LineBreaker::Decode("aé猫🐱");
    // Encoding the whole range gives back the same bytes, so valid text passes through the breaker
    // unchanged.
    EXPECT_EQ(LineBreaker::Encode(cps, 0, cps.size()), "aé猫🐱");
}

}  // namespace
}  // namespace platform
