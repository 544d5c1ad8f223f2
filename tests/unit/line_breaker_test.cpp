// Line breaking for labels, measured with one unit per character so widths are easy to read.
#include <gtest/gtest.h>

#include "platform/core/line_breaker.h"

namespace platform {
namespace {

float CharWidth(const std::string& s) { return static_cast<float>(LineBreaker::Decode(s).size()); }

TEST(LineBreakerTest, BreaksByTheRulesOfEachScript) {
    struct Case {
        const char* name;
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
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

TEST(LineBreakerTest, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(LineBreaker::Decode("aé猫🐱"), (std::vector<char32_t>{U'a', U'é', U'猫', U'🐱'}));
    EXPECT_EQ(LineBreaker::Decode("a\xff" "b"), (std::vector<char32_t>{U'a', 0xFFFD, U'b'}));
    EXPECT_EQ(LineBreaker::Decode("\xe7\x8c"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
    auto cps = LineBreaker::Decode("aé猫🐱");
    EXPECT_EQ(LineBreaker::Encode(cps, 0, cps.size()), "aé猫🐱");
}

}  // namespace
}  // namespace platform
