// The fade layer's timing in frames.
#include "frame/black_out_controller.h"
#include "frame/layout_controller.h"
#include "test_support.h"

namespace sixrooms::test {
namespace {
using frame::BlackOutController;

// Checks how the fade layer's darkening, holding and lifting follow each other, counted in engine
// frames. Each test starts a change through the static controller, steps the engine with Frames,
// then reads Alpha, isBlackOuting and the state of the layer's node. The expected numbers come
// from one scale: 14 frames to black, then 17 from FromBlack to the end.
class FadeTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto* layer = platform::Engine::Get().Instantiate("Prefabs/BlackOut", nullptr);
        ASSERT_NE(layer, nullptr);
        // ChangeScene loads another scene while the layer is up. Without this mark the load would
        // take the layer along, and the last test needs it to lift the black afterwards.
        layer->survivesSceneLoad = true;
    }
};

// ToBlack itself sets the first step, 1/14, so 13 more frames reach 14/14 and the action waits for
// the 14th. The screen then stays black until something lifts it.
TEST_F(FadeTest, ToBlackRampsOverFourteenFramesThenRunsItsActionOnce) {
    int calls = 0;
    BlackOutController::ToBlack([&] { ++calls; });
    EXPECT_TRUE(BlackOutController::isBlackOuting);
    EXPECT_FLOAT_EQ(BlackOutController::Alpha(), 1.f / 14);
    for (int frame = 1; frame <= 13; ++frame) {
        Frames(1);
        EXPECT_FLOAT_EQ(BlackOutController::Alpha(), (frame + 1) / 14.f) << "frame " << frame;
        EXPECT_EQ(calls, 0) << "frame " << frame;
    }
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(20);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(BlackOutController::Alpha(), 1.f);
    EXPECT_TRUE(BlackOutController::isBlackOuting);
}

TEST_F(FadeTest, FromBlackInTheFinishActionEndsSeventeenFramesLater) {
    std::int64_t finishFrame = -1;
    BlackOutController::ToBlack([&] {
        finishFrame = platform::Engine::Get().FrameCount();
        BlackOutController::FromBlack();
    });
    // The action calls FromBlack in frame 14. Alpha holds at 1 through frame 16, is 13/14 in frame
    // 17 and 0 in frame 30. The flag and the node go off one frame later, in frame 31.
    Frames(14);
    ASSERT_EQ(finishFrame, platform::Engine::Get().FrameCount());
    // Three frames of full black: the calling frame and the two after it.
    for (int i = 0; i < 2; ++i) {
        Frames(1);
        EXPECT_FLOAT_EQ(BlackOutController::Alpha(), 1.f);
    }
    Frames(1);
    EXPECT_FLOAT_EQ(BlackOutController::Alpha(), 13.f / 14);
    Frames(13);
    EXPECT_TRUE(BlackOutController::isBlackOuting);
    EXPECT_FLOAT_EQ(BlackOutController::Alpha(), 0.f);
    Frames(1);  // 17 frames after the finish action, 31 after ToBlack
    EXPECT_FALSE(BlackOutController::isBlackOuting);
    EXPECT_FALSE(BlackOutController::GO->ActiveSelf());
}

TEST_F(FadeTest, ForceDisableDuringDarkeningCancelsTheAction) {
    bool ran = false;
    BlackOutController::ToBlack([&] { ran = true; });
    Frames(5);
    BlackOutController::ForceDisable();
    EXPECT_FALSE(BlackOutController::isBlackOuting);
    EXPECT_FALSE(BlackOutController::GO->ActiveSelf());
    // Well past the 14 frames at which the action was due, so a fade that was merely hidden would
    // still have run it.
    Frames(30);
    EXPECT_FALSE(ran);
}

TEST_F(FadeTest, DirectBlackIsBlackAtOnce) {
    BlackOutController::DirectBlack();
    EXPECT_TRUE(BlackOutController::isBlackOuting);
    EXPECT_FLOAT_EQ(BlackOutController::Alpha(), 1.f);
}

TEST_F(FadeTest, SecondToBlackDuringAFadeRunsBesideTheFirst) {
    int first = 0, second = 0;
    BlackOutController::ToBlack([&] { ++first; });
    Frames(4);
    BlackOutController::ToBlack([&] { ++second; });
    // Each call keeps its own count: the first action is due in frame 14, the second in frame 4 +
    // 14 = 18.
    Frames(10);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    Frames(4);
    EXPECT_EQ(second, 1);
}

TEST_F(FadeTest, ChangeSceneLoadsWhileBlackAndSurvivesTheLoad) {
    platform::Engine::Get().SetResourceDir(SIXROOMS_FIXTURE_DIR);
    frame::LayoutController::ChangeScene("TwoRoots");
    // The load is the finish action of the darkening, so the old scene must still be there in
    // frame 13 and the new one in frame 14.
    Frames(13);
    EXPECT_NE(platform::Engine::Get().SceneName(), "TwoRoots");
    Frames(1);
    EXPECT_EQ(platform::Engine::Get().SceneName(), "TwoRoots");
    EXPECT_TRUE(BlackOutController::isBlackOuting);
    Frames(17);
    EXPECT_FALSE(BlackOutController::isBlackOuting);
    EXPECT_NE(BlackOutController::blackOutController, nullptr);
}

}  // namespace
}  // namespace sixrooms::test
