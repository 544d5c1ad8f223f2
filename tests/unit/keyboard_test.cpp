// Keys and the mouse cursor: a key taps the control it stands for through the guards a finger's tap
// meets, never around them; the cursor is a hand exactly where a tap would reach something.
#include "platform/core/keyboard.h"
#include "frame/black_out_controller.h"
#include "frame/click_event.h"
#include "platform/core/button.h"
#include "platform/core/tap_reach.h"
#include "test_support.h"

namespace sixrooms::test {
namespace {
using frame::ClickEvent;
using platform::CursorShape;
using platform::Keyboard;
using platform::Node;

class KeyboardTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_NE(platform::Engine::Get().Instantiate("Prefabs/BlackOut", nullptr), nullptr);
        spot = Root("Spot");
        spot->size = {100, 100};
        ClickEvent::SetOnClickEvent(
            spot, [this] { ++taps; }, false);
        Keyboard::UnbindAll();
        Keyboard::Bind("Space", [this] { return spot; });
    }
    void TearDown() override {
        Keyboard::UnbindAll();
        GameTest::TearDown();
    }
    void Tap() {
        auto& engine = platform::Engine::Get();
        auto r = engine.ScreenRect(*spot);
        engine.QueuePointer({platform::PointerAction::Down, r.x + r.w / 2, r.y + r.h / 2});
        engine.QueuePointer({platform::PointerAction::Up, r.x + r.w / 2, r.y + r.h / 2});
        Frames(1);
    }
    void Key() {
        Keyboard::Press("Space");
        Frames(1);
    }
    Node* spot = nullptr;
    int taps = 0;
};

// Each situation is played twice, once with taps and once with the key: the same taps get through and
// the same guard says no.
TEST_F(KeyboardTest, AKeyMeetsTheGuardsItsTapMeets) {
    struct Case {
        const char* name;
        int framesBeforeFirst;
        int framesBetween;  // before a second press (0: one press)
        bool fade;
        int expectedTaps;
        const char* expectedLog;
    };
    const Case cases[] = {
        {"within the start-up wait", 10, 0, false, 0, ClickEvent::kFirstClickWaitLog},
        {"after the start-up wait", 20, 0, false, 1, nullptr},
        {"a second press within the one-second block", 20, 30, false, 1, ClickEvent::kAntiChainClickLog},
        {"a second press after it", 20, 66, false, 2, nullptr},
        {"during a fade", 30, 0, true, 0, ClickEvent::kBlackOutLog},
    };
    for (const auto& c : cases) {
        for (bool byKey : {false, true}) {
            SetUp();
            taps = 0;
            LogRecorder log;
            Frames(c.framesBeforeFirst - 1);
            if (c.fade) frame::BlackOutController::ToBlack([] {});
            byKey ? Key() : Tap();
            if (c.framesBetween > 0) {
                Frames(c.framesBetween - 1);
                byKey ? Key() : Tap();
            }
            const char* how = byKey ? " (key)" : " (tap)";
            EXPECT_EQ(taps, c.expectedTaps) << c.name << how;
            if (c.expectedLog) {
                EXPECT_EQ(log.Count(c.expectedLog), 1) << c.name << how;
            }
            TearDown();
        }
    }
}

TEST_F(KeyboardTest, AKeyDoesNothingWhenItsControlIsCoveredOrAbsent) {
    Frames(30);
    auto* cover = Root("Cover");
    cover->size = {750, 1334};
    cover->hitArea = platform::HitArea{};
    EXPECT_FALSE(Keyboard::Press("Space"));
    Frames(1);
    EXPECT_EQ(taps, 0);
    cover->SetActive(false);
    EXPECT_TRUE(Keyboard::Press("Space"));
    Frames(1);
    EXPECT_EQ(taps, 1);
    // Moved off the screen, or standing for nothing: no tap anywhere.
    spot->position = {5000, 0, 0};
    EXPECT_FALSE(Keyboard::Press("Space"));
    Keyboard::UnbindAll();
    Keyboard::Bind("Space", [] { return static_cast<Node*>(nullptr); });
    EXPECT_FALSE(Keyboard::Press("Space"));
    EXPECT_FALSE(Keyboard::Press("Return"));
    Frames(70);
    EXPECT_EQ(taps, 1);
}

TEST_F(KeyboardTest, TheCursorIsAHandWhereATapWouldReachSomething) {
    auto* room = Root("Room");
    auto place = [](Node* parent, const char* name, float x, float y, bool hit) {
        auto* n = parent->CreateChild(name);
        n->position = {x, y, 0};
        n->size = {100, 100};
        if (hit) n->hitArea = platform::HitArea{};
        return n;
    };
    place(room, "Door", -200, 300, true)->AddBehaviour<platform::Button>("Open");
    place(room, "Locked", 200, 300, true)->AddBehaviour<platform::Button>("Open")->interactable = false;
    // A hit area whose parent takes the tap, as a hotspot's box under its view.
    auto* shelf = place(room, "Shelf", -200, 0, false);
    shelf->AddBehaviour<platform::Button>("Open");
    place(shelf, "ShelfBox", 0, 0, true);
    place(room, "Wall", 200, 0, true);  // takes taps so none fall through, but does nothing
    auto* hidden = place(room, "Hidden", 0, -300, true);
    hidden->AddBehaviour<platform::Button>("Open");
    hidden->SetActive(false);
    place(room, "Under", -200, -300, true)->AddBehaviour<platform::Button>("Open");
    place(Root("Popup"), "Card", -200, -300, true);  // a later root's plain card covers "Under"
    Frames(1);

    struct Case {
        const char* name;
        float x, y;
        CursorShape expected;
    };
    const Case cases[] = {
        {"a button", -200, 300, CursorShape::Hand},
        {"a button that is not interactable", 200, 300, CursorShape::Arrow},
        {"a hit box whose parent takes the tap", -200, 0, CursorShape::Hand},
        {"a plain hit area", 200, 0, CursorShape::Arrow},
        {"an inactive button", 0, -300, CursorShape::Arrow},
        {"a button covered by a card", -200, -300, CursorShape::Arrow},
        {"nothing", 0, 600, CursorShape::Arrow},
        {"the edge of a button", -200 + 49, 300 - 49, CursorShape::Hand},
        {"just outside it", -200 + 51, 300, CursorShape::Arrow},
    };
    auto& viewport = platform::Engine::Get().GetViewport();
    for (const auto& c : cases) {
        auto p = viewport.DesignToScreen(c.x, c.y);
        EXPECT_EQ(platform::CursorAt(p.x, p.y), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace sixrooms::test
