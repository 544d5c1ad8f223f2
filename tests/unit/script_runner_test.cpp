// The script runner: exceptions become failed or malformed lines, and the one number reader.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <stdexcept>

#include "platform/headless/script_number.h"
#include "platform/headless/script_runner.h"

namespace sixrooms::test {
namespace {
using platform::CommandResult;
using platform::ScriptNumber;
using platform::ScriptRunner;

struct Outcome {
    int rc;
    std::string errors;
};

// The registered commands differ in when they fail: "throw", "throw nothing" and "count" fail
// while they run, "checked" fails in its checker, and "step" counts the lines that really ran.
// GoogleTest builds a new fixture for each test, so commands and counter start afresh.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner_.Register("step", 0, 0, [this](const ScriptRunner::Args&) {
            ++steps_;
            return CommandResult::Ok();
        });
        runner_.Register("throw", 0, 0, [](const ScriptRunner::Args&) -> CommandResult {
            throw std::runtime_error("the disk is full");
        });
        // 42 is not a std::exception, so the runner has no what() to quote, and the message
        // expected for this command is a general one.
        runner_.Register("throw nothing", 0, 0, [](const ScriptRunner::Args&) -> CommandResult { throw 42; });
        // No checker: a bad number only shows when the command runs.
        runner_.Register("count", 1, 1, [](const ScriptRunner::Args& a) {
            constexpr ScriptNumber<int> kCount{0, 10, "a count"};
            kCount.Get(a[0]);
            return CommandResult::Ok();
        });
        runner_.Register("checked", 1, 1, [](const ScriptRunner::Args&) { return CommandResult::Ok(); },
                         [](const ScriptRunner::Args& a) -> std::string {
                             if (a[0] == "bad") throw std::out_of_range("stoi");
                             return "";
                         });
    }
    // Runs the text under the name t.txt, which the expected messages begin with, followed by a
    // line number counted from 1. The streams are new on each call, but steps_ carries over, so a
    // test that runs several scripts has to reset it.
    Outcome Run(const std::string& text) {
        std::istringstream script(text);
        std::ostringstream errors;
        int rc = runner_.Run(script, "t.txt", errors);
        return {rc, errors.str()};
    }
    ScriptRunner runner_;
    int steps_ = 0;
};

TEST_F(ScriptRunnerTest, ExceptionWhileRunningFailsItsLineAndStopsTheScript) {
    struct Case {
        const char* line;
        const char* message;
    };
    for (auto c : {Case{"throw", "t.txt:2: throw: the disk is full\n"},
                   Case{"throw nothing", "t.txt:2: throw nothing: an unknown error\n"},
                   Case{"count 11", "t.txt:2: count: needs a count in 0..10, got 11\n"}}) {
        steps_ = 0;
        Outcome out = Run(std::string("step\n") + c.line + "\nstep\n");
        EXPECT_EQ(out.rc, 1) << c.line;
        EXPECT_EQ(out.errors, c.message);
        EXPECT_EQ(steps_, 1) << c.line;  // the line after the failure never ran
    }
}

TEST_F(ScriptRunnerTest, ExceptionInACheckerMakesTheScriptMalformed) {
    Outcome out = Run("step\nchecked bad\nchecked good\n");
    EXPECT_EQ(out.rc, 2);
    EXPECT_EQ(out.errors, "t.txt:2: checked: stoi\n");
    EXPECT_EQ(steps_, 0);  // nothing runs in a malformed script
}

TEST(ScriptNumberTest, ReadsWholeDecimalWordsInsideTheRange) {
    // The bounds are picked so that the words below can sit right beside them: -5 is read and -6
    // is not, 2147483647 is read and 2147483648 no longer fits an int.
    constexpr ScriptNumber<int> kWhole{-5, std::numeric_limits<int>::max(), "a whole number"};
    constexpr ScriptNumber<double> kDecimal{-1e6, 1e6, "a decimal"};
    EXPECT_EQ(kWhole.Read("-5"), -5);
    EXPECT_EQ(kWhole.Read("2147483647"), 2147483647);
    EXPECT_EQ(kWhole.Read("007"), 7);
    EXPECT_EQ(kDecimal.Read("-1e6"), -1e6);
    EXPECT_EQ(kDecimal.Read("0.25"), 0.25);
    EXPECT_EQ(kDecimal.Read("3"), 3.0);
    for (const char* word : {"", "-", "-6", "2147483648", "99999999999999999999", "1.5", "+1", " 1", "1 ", "0x10",
                             "1e3", "five"}) {
        EXPECT_FALSE(kWhole.Read(word)) << word;
        EXPECT_THROW(kWhole.Get(word), std::invalid_argument) << word;
    }
    // "1e39" fits a double and fails only by the range, while "1e999" is too large for a double at
    // all. "nan" needs care of its own, since it compares false with both bounds and so is neither
    // below nor above the range.
    for (const char* word : {"", "1e39", "-1e39", "1e999", "1000000.5", "nan", "-nan", "inf", "-inf", "infinity",
                             "+1", "1,5", "0x10", "1e", "."}) {
        EXPECT_FALSE(kDecimal.Read(word)) << word;
        EXPECT_NE(kDecimal.Check(word), "") << word;
    }
}

TEST_F(ScriptRunnerTest, CheckReadsTheWholeScriptButRunsNothing) {
    struct Case {
        const char* script;
        int rc;
        const char* errors;
    };
    // The first script would fail if it ran, at "throw" and at "count 99", but neither command has
    // a checker, so Check returns 0. The second shows that Check goes on after a bad line and
    // reports the later ones too, in script order.
    for (auto c : {Case{"step\nthrow\ncount 99\n", 0, ""},
                   Case{"step\nchecked bad\nnope\n", 2,
                        "t.txt:2: checked: stoi\nt.txt:3: unknown command \"nope\"\n"}}) {
        std::istringstream script(c.script);
        std::ostringstream errors;
        EXPECT_EQ(runner_.Check(script, "t.txt", errors), c.rc) << c.script;
        EXPECT_EQ(errors.str(), c.errors) << c.script;
    }
    EXPECT_EQ(steps_, 0);
}

TEST(ScriptNumberTest, LooksWholeIsAboutTheSpellingNotTheRange) {
    // Twenty nines overflow an int, yet the word still looks whole: only an optional minus and
    // digits count here.
    for (const char* word : {"0", "-12", "99999999999999999999"}) EXPECT_TRUE(platform::LooksWhole(word)) << word;
    for (const char* word : {"", "-", "1.5", "+3", "12a", "--1"}) EXPECT_FALSE(platform::LooksWhole(word)) << word;
}

}  // namespace
}  // namespace sixrooms::test
