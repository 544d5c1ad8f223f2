// Guarded taps: the start-up wait, the one-second block, the three-frame block and the fade.
#include "frame/black_out_controller.h"
#include "frame/click_event.h"
#include "test_support.h"

namespace sixrooms::test {
namespace {
using frame::ClickEvent;

class ClickEventTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto* layer = platform::Engine::Get().Instantiate("Prefabs/BlackOut", nullptr);
        ASSERT_NE(layer, nullptr);
        spot = Root("Spot");
        spot->size = {100, 100};
    }
    // Presses and releases on the spot's centre, then runs the frame that delivers it.
    void Tap() {
        auto& engine = platform::Engine::Get();
        auto r = engine.ScreenRect(*spot);
        engine.QueuePointer({platform::PointerAction::Down, r.x + r.w / 2, r.y + r.h / 2});
        engine.QueuePointer({platform::PointerAction::Up, r.x + r.w / 2, r.y + r.h / 2});
        Frames(1);
    }
    platform::Node* spot = nullptr;
    int taps = 0;
};

TEST_F(ClickEventTest, GuardsRefuseWithTheirLogLines) {
    struct Case {
        const char* name;
        bool chain;
        int framesBeforeFirst;  // after registration
        int framesBetween;      // between the two taps (0: single tap)
        int expectedTaps;
        const char* expectedLog;
    };
    const Case cases[] = {
        {"within the start-up wait", false, 10, 0, 0, ClickEvent::kFirstClickWaitLog},
        {"after the start-up wait", false, 20, 0, 1, nullptr},
        {"second tap 0.5 s later, no chain", false, 20, 30, 1, ClickEvent::kAntiChainClickLog},
        {"second tap 1.1 s later, no chain", false, 20, 66, 2, nullptr},
        {"second tap 0.5 s later, chain allowed", true, 20, 30, 2, nullptr},
        {"second tap two frames later, chain allowed", true, 20, 2, 1, ClickEvent::kAntiHighSpeedClickLog},
        {"second tap four frames later, chain allowed", true, 20, 4, 2, nullptr},
    };
    for (const auto& c : cases) {
        SetUp();
        taps = 0;
        LogRecorder log;
        ClickEvent::SetOnClickEvent(spot, [this] { ++taps; }, c.chain);
        Frames(c.framesBeforeFirst - 1);
        Tap();
        if (c.framesBetween > 0) {
            Frames(c.framesBetween - 1);
            Tap();
        }
        EXPECT_EQ(taps, c.expectedTaps) << c.name;
        if (c.expectedLog) {
            EXPECT_EQ(log.Count(c.expectedLog), 1) << c.name;
        } else {
            EXPECT_TRUE(log.lines.empty()) << c.name << ": " << (log.lines.empty() ? "" : log.lines[0]);
        }
        TearDown();
    }
}

TEST_F(ClickEventTest, TapDuringAFadeIsRefused) {
    ClickEvent::SetOnClickEvent(spot, [this] { ++taps; }, true);
    Frames(30);
    LogRecorder log;
    frame::BlackOutController::ToBlack([] {});
    Tap();
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(log.Count(ClickEvent::kBlackOutLog), 1);
}

TEST_F(ClickEventTest, ActionsByUniqueIdReplaceOrAddInOrder) {
    std::vector<std::string> calls;
    ClickEvent::SetOnClickEvent(spot, [&] { calls.push_back("first"); }, true, 0);
    ClickEvent::SetOnClickEvent(spot, [&] { calls.push_back("replaced"); }, true, 0);
    ClickEvent::SetOnClickEvent(spot, [&] { calls.push_back("one"); }, true, 1);
    Frames(30);
    Tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"replaced", "one"}));
}

TEST_F(ClickEventTest, HiddenAndShownAgainWaitsAgainWithNoBlockLeft) {
    ClickEvent::SetOnClickEvent(spot, [this] { ++taps; }, false);
    Frames(30);
    Tap();
    ASSERT_EQ(taps, 1);
    spot->SetActive(false);
    spot->SetActive(true);
    auto* handler = spot->GetBehaviour<frame::OnPointerClickEvent>();
    EXPECT_FALSE(handler->antiChainClick);
    EXPECT_FALSE(handler->AntiHighSpeedClick());
    EXPECT_TRUE(handler->FirstClickWait());
    Frames(18);
    EXPECT_FALSE(handler->FirstClickWait());
    Tap();
    EXPECT_EQ(taps, 2);
}

TEST_F(ClickEventTest, RefusedTapDoesNotExtendTheBlock) {
    ClickEvent::SetOnClickEvent(spot, [this] { ++taps; }, false);
    Frames(30);
    Tap();        // accepted: blocked for 1 s
    Frames(50);
    Tap();        // refused at 0.85 s
    Frames(10);   // 1.03 s after the first
    Tap();
    EXPECT_EQ(taps, 2);
}

TEST_F(ClickEventTest, PressAndReleaseHandlersTakeTheirOwnEvents) {
    int presses = 0, releases = 0;
    ClickEvent::SetOnPressEvent(spot, [&] { ++presses; }, true);
    ClickEvent::SetOnReleaseEvent(spot, [&] { ++releases; }, true);
    Frames(30);
    auto& engine = platform::Engine::Get();
    auto r = engine.ScreenRect(*spot);
    engine.QueuePointer({platform::PointerAction::Down, r.x + 5, r.y + 5});
    Frames(1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0);
    engine.QueuePointer({platform::PointerAction::Up, r.x + 5, r.y + 5});
    Frames(1);
    EXPECT_EQ(releases, 1);
}

}  // namespace
}  // namespace sixrooms::test
