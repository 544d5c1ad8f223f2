// The remembered window size: a sound file is used, anything else gives the default and one log line.
#include <fstream>

#include "platform/sdl/window_size.h"
#include "test_support.h"

namespace sixrooms::test {
namespace {
using platform::ReadWindowSize;
using platform::WindowSize;

// The test name in the path keeps the tests of this fixture apart even when they run in parallel
// processes.
class WindowSizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetQuiet(true);
        file_ = std::filesystem::temp_directory_path() /
                ("window_size_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
    }
    // Removing a path that doesn't exist isn't an error, so the test that never calls Write needs
    // no special case.
    void TearDown() override { std::filesystem::remove(file_); }
    // The temporary stream closes at the end of the statement, so the text is flushed before
    // ReadWindowSize opens the file. Opening truncates, so each loop case replaces the one before.
    void Write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
    std::filesystem::path file_;
};

TEST_F(WindowSizeTest, SoundFileGivesItsSizeWithoutALogLine) {
    struct Case {
        const char* text;
        int w, h;
    };
    // 200 and 16384 are the inclusive limits; 199 and 16385 in the damaged list sit just outside
    // them. Key order doesn't matter, and an unknown key is ignored.
    for (auto c : {Case{R"({"w":700,"h":1200})", 700, 1200}, Case{R"({"h":200,"w":16384})", 16384, 200},
                   Case{R"({"w":540,"h":960,"other":"kept for later"})", 540, 960}}) {
        Write(c.text);
        LogRecorder log;
        WindowSize size = ReadWindowSize(file_);
        EXPECT_EQ(size.w, c.w) << c.text;
        EXPECT_EQ(size.h, c.h) << c.text;
        EXPECT_TRUE(log.lines.empty()) << c.text;
    }
}

// No Write here: an absent file is a normal state and logs nothing, while an existing but empty
// one counts as damaged.
TEST_F(WindowSizeTest, MissingFileGivesTheDefaultQuietly) {
    LogRecorder log;
    WindowSize size = ReadWindowSize(file_);
    EXPECT_EQ(size.w, 540);
    EXPECT_EQ(size.h, 960);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(WindowSizeTest, DamagedFileGivesTheDefaultAndOneLogLine) {
    // The large numbers probe conversion: 18446744073709551615 is 2^64-1, which becomes -1 as a
    // signed 64-bit value, and 1e400 overflows a double.
    const char* damaged[] = {
        R"({"w":"wide"})",
        R"({"w":"wide","h":960})",
        R"({"w":540,"h":"tall"})",
        "not json at all",
        "",
        R"({"w":540,"h":960)",
        R"([540,960])",
        R"("540x960")",
        R"(null)",
        R"({"w":540})",
        R"({"h":960})",
        R"({"w":null,"h":960})",
        R"({"w":true,"h":960})",
        R"({"w":[540],"h":960})",
        R"({"w":540.5,"h":960})",
        R"({"w":-540,"h":960})",
        R"({"w":0,"h":0})",
        R"({"w":199,"h":960})",
        R"({"w":540,"h":16385})",
        R"({"w":540,"h":99999999999})",
        R"({"w":18446744073709551615,"h":960})",
        R"({"w":1e400,"h":960})",
        R"({"w":-9223372036854775808,"h":960})",
    };
    for (const char* text : damaged) {
        Write(text);
        LogRecorder log;
        WindowSize size;
        ASSERT_NO_THROW(size = ReadWindowSize(file_)) << text;
        EXPECT_EQ(size.w, 540) << text;
        EXPECT_EQ(size.h, 960) << text;
        // ASSERT rather than EXPECT, because the next line indexes lines[0].
        ASSERT_EQ(log.lines.size(), 1u) << text;
        EXPECT_NE(log.lines[0].find(file_.filename().string()), std::string::npos) << log.lines[0];
    }
}

}  // namespace
}  // namespace sixrooms::test
