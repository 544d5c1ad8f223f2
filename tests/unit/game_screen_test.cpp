// The game screen's rules that a script reaches only with difficulty: digits, the apple counter, tap
// texts while hidden, an empty second close-up layer, the arrows.
#include <algorithm>

#include "frame/black_out_controller.h"
#include "game/game_manager.h"
#include "media/sound.h"
#include "platform/core/sprite_atlas.h"
#include "test_support.h"

namespace sixrooms::test {
namespace {
using game::GameManager;
using state::UserData;

// Opens the real GameScene for each test with the tutorial already recorded as finished, so the
// countdown runs from the first frames. What the scene reads while it starts, such as isMiniGame
// or isExtension, is set in UserData or FlagModel before Open(); the rest is set afterwards and
// takes effect at the next call or frame.
class GameScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        UserData::SetInt("TutorialFinish", 1);
    }
    // The frames between the load and the lookup let the new scene come up. The result is null
    // when no game screen is current by then, so check it before use.
    GameManager* Open() {
        platform::Engine::Get().LoadScene("GameScene");
        Frames(3);
        return GameManager::Current();
    }
    // A missing node or one without a picture gives "", so a wrong node name fails the comparison
    // instead of crashing the test.
    std::string Sprite(GameManager* gm, const std::string& node) {
        auto* n = gm->GO->Get(node);
        return n && n->picture ? n->picture->sprite : "";
    }
};

TEST_F(GameScreenTest, PointDigitsCountFromTheRight) {
    struct Case {
        int num, digit, result;
    };
    // Place 1 is the ones: 37 gives 7 there and 3 at place 2. A place the number does not reach
    // reads as 0, as with 0 at place 2, so leading digits can be drawn without a special case.
    for (auto c : {Case{37, 1, 7}, Case{37, 2, 3}, Case{10, 1, 0}, Case{10, 2, 1}, Case{0, 2, 0}, Case{605, 3, 6}})
        EXPECT_EQ(GameManager::GetPointDigit(c.num, c.digit), c.result) << c.num << " digit " << c.digit;
}

TEST_F(GameScreenTest, TenthAppleShowsTenUnderTheClearPopup) {
    // Has to be set before Open(): it decides whether the scene comes up with the MiniGame node or
    // the CountDown node active.
    UserData::isMiniGame = true;
    auto* gm = Open();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->GO->Get("MiniGame")->ActiveSelf());
    EXPECT_FALSE(gm->GO->Get("CountDown")->ActiveSelf());
    // Starting from eight, the first call makes nine, shown as 0 and 9, and the second makes ten,
    // shown as 1 and 0.
    UserData::appleCount = 8;
    gm->GetApple(false);
    EXPECT_EQ(Sprite(gm, "Count10"), "TimerNumber0");
    EXPECT_EQ(Sprite(gm, "Count1"), "TimerNumber9");
    // The tenth apple both moves the counter and wins the game, so the digits must be updated even
    // though the clear popup opens in the same call.
    gm->GetApple(true);
    EXPECT_EQ(Sprite(gm, "Count10"), "TimerNumber1");
    EXPECT_EQ(Sprite(gm, "Count1"), "TimerNumber0");
    EXPECT_TRUE(UserData::showPopup);
    EXPECT_EQ(UserData::GetInt("MinigameClear"), 1);
    EXPECT_NE(gm->popup->Find("Clear(Clone)"), nullptr);
}

TEST_F(GameScreenTest, CountdownThresholds) {
    auto* gm = Open();
    ASSERT_NE(gm, nullptr);
    // The added 1/60 is the time the next frame takes off, so the threshold is tested against
    // 180.01 and not a value one frame below it.
    UserData::totalTime = 180.01f + 1.f / 60;
    Frames(1);  // 180.01 s left: still the ten-minute music
    EXPECT_EQ(media::Sound::CurrentMusic(), "game");
    // After the frame 180 seconds are left, and the music changes at that value, not just below
    // it.
    UserData::totalTime = 180.0f + 1.f / 60;
    Frames(1);
    EXPECT_EQ(media::Sound::CurrentMusic(), "game1");
    // Less than one frame's time, so this frame takes the countdown from 0.01 to about -0.007 and
    // across zero.
    UserData::totalTime = 0.01f;
    Frames(1);
    EXPECT_TRUE(gm->GO->Get("GameOverObject")->ActiveSelf());
    // Hidden by hand so that a second game over would be noticed: it belongs to the crossing of
    // zero, not to each frame spent below it.
    gm->GO->Get("GameOverObject")->SetActive(false);
    Frames(3);  // at or below zero nothing more happens
    EXPECT_FALSE(gm->GO->Get("GameOverObject")->ActiveSelf());
    EXPECT_LE(UserData::totalTime, 0.f);
}

TEST_F(GameScreenTest, TheLastMinuteIsRedAndPulses) {
    auto* gm = Open();
    ASSERT_NE(gm, nullptr);
    auto* plate = gm->GO->Get("CountDown");
    // One frame leaves about 60.48 seconds. The fraction is dropped, which gives 01:00 and the
    // plain sprites.
    UserData::totalTime = 60.5f;
    Frames(1);  // 01:00 left: the plain look, at rest
    EXPECT_EQ(Sprite(gm, "Minute1"), "TimerNumber1");
    EXPECT_EQ(Sprite(gm, "Colon"), "TimerColon");
    EXPECT_FLOAT_EQ(plate->scale.x, 1);
    UserData::totalTime = 59.9f;
    Frames(1);  // 00:59: every digit and the colon turn red at once, without waiting for the next second
    for (auto [node, digit] : {std::pair{"Minute10", 0}, {"Minute1", 0}, {"Seconds10", 5}, {"Seconds1", 9}})
        EXPECT_EQ(Sprite(gm, node), "TimerNumberRed" + std::to_string(digit)) << node;
    EXPECT_EQ(Sprite(gm, "Colon"), "TimerColonRed");
    // Smallest starts above any scale the plate should reach and largest at the resting scale, so
    // the loop's own values decide both.
    float largest = 1, smallest = 2;
    // Sixty frames are one second, long enough for the plate to swell and also to come back to
    // exactly 1.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        largest = std::max(largest, plate->scale.x);
        smallest = std::min(smallest, plate->scale.x);
    }
    EXPECT_GT(largest, 1.02f);  // a beat that shows
    EXPECT_LE(largest, 1.05f);  // and stays gentle
    EXPECT_FLOAT_EQ(smallest, 1);
    // An extension brings the time back above a minute: the plain look returns.
    UserData::totalTime = 180.5f;
    // 180.5 less one frame still reads 03:00. Sprites and scale must both be back in this same
    // frame, with no beat left half done.
    Frames(1);
    EXPECT_EQ(Sprite(gm, "Minute1"), "TimerNumber3");
    EXPECT_EQ(Sprite(gm, "Colon"), "TimerColon");
    EXPECT_FLOAT_EQ(plate->scale.x, 1);
}

TEST_F(GameScreenTest, ExtensionStartsAtThreeMinutes) {
    // Set before Open(), because the start time is chosen while the scene starts.
    state::FlagModel::SetFlag(state::FlagModel::Key::isExtension, true);
    UserData::SetInt("TutorialFinish", 0);  // the tutorial holds the countdown: the start value shows
    auto* gm = Open();
    ASSERT_NE(gm, nullptr);
    EXPECT_FLOAT_EQ(UserData::totalTime, 180);
    for (auto [node, digit] : {std::pair{"Minute10", 0}, {"Minute1", 3}, {"Seconds10", 0}, {"Seconds1", 0}})
        EXPECT_EQ(Sprite(gm, node), "TimerNumber" + std::to_string(digit)) << node;
    UserData::SetInt("TutorialFinish", 1);
    // With the tutorial done, one frame takes 180 to about 179.98, which reads 02:59, so the
    // minute digit drops to 2 at once.
    Frames(1);
    EXPECT_EQ(Sprite(gm, "Minute1"), "TimerNumber2");
}

TEST_F(GameScreenTest, UsingTheSelectedItemTakesItAndClearsTheFullBag) {
    auto* gm = Open();
    // Six items fill the bag, which is what raises ItemMax.
    for (int item : {1, 2, 3, 4, 5, 6}) gm->GetItem(item, false);
    ASSERT_TRUE(state::FlagModel::GetFlag(state::FlagModel::Key::ItemMax));
    gm->UseItem(false);  // nothing selected: nothing happens
    EXPECT_EQ(UserData::GetInt("ItemCount"), 6);
    // Using item 4 sets its number to 0, lowers the count from 6 to 5, resets the selection to 0
    // (nothing selected) and drops ItemMax, since there is room again.
    UserData::selectedItem = 4;
    gm->UseItem(false);
    EXPECT_EQ(UserData::GetItemNumber(4), 0);
    EXPECT_EQ(UserData::GetInt("ItemCount"), 5);
    EXPECT_EQ(UserData::selectedItem, 0);
    EXPECT_FALSE(state::FlagModel::GetFlag(state::FlagModel::Key::ItemMax));
    gm->LostItem(16);  // not in the bag: only the flag and the selection
    EXPECT_EQ(UserData::GetInt("ItemCount"), 5);
}

TEST_F(GameScreenTest, HidingAHiddenTextDoesNothingNotEvenClosingPopups) {
    auto* gm = Open();
    gm->GetItem(10, true);
    ASSERT_TRUE(UserData::showPopup);
    // No tap text is shown yet, so the call must leave showPopup alone: it belongs to the item
    // popup that GetItem raised.
    gm->HideTapText();
    EXPECT_TRUE(UserData::showPopup);
    gm->ShowTapText("GetItemKey");
    EXPECT_EQ(gm->ShownTapText(), "鍵を手に入れた");
    gm->HideTapText();
    EXPECT_FALSE(UserData::showPopup);
    // A hidden text is no value at all, which differs from the empty string that an unknown key
    // shows.
    EXPECT_FALSE(gm->ShownTapText());
    EXPECT_EQ(gm->tapTextCount, 0);
}

TEST_F(GameScreenTest, OverseasTextsNeverGoMissing) {
    frame::Initializer::language = "English";
    auto* gm = Open();
    gm->ShowTapText("QuestClear");
    EXPECT_EQ(gm->ShownTapText(), "Correct!");
    gm->ShowTapText("QuestFailure");
    EXPECT_EQ(gm->ShownTapText(), "Miss!!");
    gm->ShowTapText("UseItemKeyBefore");
    EXPECT_EQ(gm->ShownTapText(), "It's locked.");
    EXPECT_EQ(gm->itemSetting->GetItemData(9).itemName, "Fishing Rod");
    EXPECT_EQ(gm->itemSetting->GetItemData(9).itemGetImage, "ItemGet_9");
    gm->ShowTapText("NoSuchText");  // shown empty rather than failing
    EXPECT_EQ(gm->ShownTapText(), "");
}

TEST_F(GameScreenTest, SecondLayerClosesEvenWithNoCloseUpUnderIt) {
    auto* gm = Open();
    // The flag is raised by hand with nothing placed under detail, so closing has no first layer
    // to return to.
    UserData::isDetail2 = true;
    gm->HideDetail2();
    // Forty frames let the closing fade run to its end. A fade left marked as running would make
    // ClickEvent refuse taps.
    Frames(40);
    EXPECT_FALSE(UserData::isDetail2);
    EXPECT_FALSE(frame::BlackOutController::isBlackOuting);
    EXPECT_EQ(gm->detail->ChildCount(), 0);
}

TEST_F(GameScreenTest, ArrowCodes) {
    auto* gm = Open();
    struct Case {
        const char* code;
        bool left, right, down;
    };
    auto* l = gm->GO->Get("LeftButton");
    auto* r = gm->GO->Get("RightButton");
    auto* d = gm->GO->Get("DownButton");
    // The codes run one after another on the same screen, so each must also switch off what the
    // one before it showed: B after A takes away left and right.
    for (auto c : {Case{"L", 1, 0, 0}, Case{"R", 0, 1, 0}, Case{"LR", 1, 1, 0}, Case{"BL", 1, 0, 1},
                   Case{"BR", 0, 1, 1}, Case{"A", 1, 1, 1}, Case{"B", 0, 0, 1}, Case{"N", 0, 0, 0}}) {
        gm->SetArrow(c.code);
        EXPECT_EQ(l->ActiveSelf(), c.left) << c.code;
        EXPECT_EQ(r->ActiveSelf(), c.right) << c.code;
        EXPECT_EQ(d->ActiveSelf(), c.down) << c.code;
    }
    // All three buttons on and their container off is a state in which an unknown code's two
    // effects can be told apart.
    gm->SetArrow("A");
    gm->GO->Get("ArrowButton")->SetActive(false);
    gm->SetArrow("XYZ");  // unknown: the buttons stay, the container shows
    EXPECT_TRUE(l->ActiveSelf() && r->ActiveSelf() && d->ActiveSelf());
    EXPECT_TRUE(gm->GO->Get("ArrowButton")->ActiveSelf());
    // With a close-up open, the empty code leaves the down arrow alone.
    UserData::isDetail = true;
    gm->SetArrow("");
    EXPECT_FALSE(l->ActiveSelf() || r->ActiveSelf());
    EXPECT_TRUE(d->ActiveSelf());
}

}  // namespace
}  // namespace sixrooms::test

namespace sixrooms::test {
namespace {

TEST_F(GameScreenTest, ARoomChangeOutlivedByItsScreenOnlyFinishesTheFade) {
    auto* gm = Open();
    ASSERT_NE(gm, nullptr);
    gm->ChangeRoom(2);
    platform::Engine::Get().LoadScene("HintScene");  // the screen goes before the screen is black
    // Long enough for the fade to reach black and finish. The step due at black finds its
    // GameManager gone and has to be skipped, while the fade still ends.
    Frames(40);
    EXPECT_EQ(GameManager::Current(), nullptr);
    EXPECT_EQ(platform::Engine::Get().SceneName(), "HintScene");
    EXPECT_FALSE(frame::BlackOutController::isBlackOuting);
    // Still the first room: the number changes at black and not when ChangeRoom is called, so the
    // request for room 2 left no trace.
    EXPECT_EQ(UserData::nowRoomNumber, 1);
}

}  // namespace
}  // namespace sixrooms::test
