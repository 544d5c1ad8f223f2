// The game screen's guards under stress: popups that fail to build, stale play state from an earlier
// visit, the bag under the covering popups, the time-up lock and one scene change at a time.
#include <filesystem>
#include <fstream>
#include <functional>

#include "frame/black_out_controller.h"
#include "frame/click_event.h"
#include "frame/layout_controller.h"
#include "game/game_manager.h"
#include "platform/core/button.h"
#include "screens/title_manager.h"
#include "test_support.h"

namespace sixrooms::test {
namespace {
using game::GameManager;
using state::FlagModel;
using state::UserData;

// Drives the real game screen and checks which actions it accepts or refuses. A test first writes
// the saved and static state, then calls Open to let the screen take it over, and then taps, picks
// up or lets frames pass. Static state such as UserData::showPopup and GameManager::isPushReload
// outlives a screen, and many of these cases are about values left in it. An accepted arrow tap
// shows as isPushReload turning true.
class GameRulesTest : public ScreenTest {
protected:
    // Cases that loop call this again for a new start. The finished tutorial keeps its popup from
    // opening with the screen and getting in the way of other checks.
    void SetUp() override {
        ScreenTest::SetUp();
        GameManager::isPushReload = false;
        UserData::SetInt("TutorialFinish", 1);
    }
    GameManager* Open() {
        platform::Engine::Get().LoadScene("GameScene");
        Frames(3);
        return GameManager::Current();
    }
    // Clicks through the button component, as a tap would. A failed assertion here leaves only
    // this helper, and the calling test goes on.
    static void TapBag(GameManager* gm, int slot) {
        auto* node = gm->GO->Get("ItemButton" + std::to_string(slot));
        ASSERT_NE(node, nullptr);
        node->GetBehaviour<platform::Button>()->Click();
    }
    // The popup layer's child of that template, unless it is on its way out.
    static bool PopupOpen(GameManager* gm, const std::string& name) {
        // A popup that was just closed can remain a child until its destruction is carried out, so
        // finding the node is not enough.
        platform::Node* node = gm->popup->Find(name + "(Clone)");
        return node && !node->DestroyPending();
    }
    // Puts item n in slot n, so item 10 is not in the bag. The slots and ItemCount are stored
    // separately and must be written together.
    static void FillBag() {
        for (int slot = 1; slot <= 6; ++slot) UserData::SetItemNumber(slot, slot);
        UserData::SetInt("ItemCount", 6);
    }
};

TEST_F(GameRulesTest, APopupThatFailsToBuildLeavesNoPopupOpen) {
    // The screen is opened while the resources are intact. Only the popups requested later meet
    // the damaged templates.
    auto* gm = Open();
    ASSERT_NE(gm, nullptr);
    // Resources whose popup templates are damaged.
    auto dir = std::filesystem::temp_directory_path() / "sixrooms_broken_popups";
    std::filesystem::create_directories(dir / "Prefabs/Popup");
    for (const char* path : {"Prefabs/Popup/Popup_GetItem", "Prefabs/Popup/Popup_Tutorial1",
                             "Prefabs/Popup/Popup_MiniGame", "Prefabs/Clear"})
        std::ofstream(dir / (std::string(path) + ".json")) << "{\"name\": \"Broken\", \"children\": [";
    // Templates that were already parsed would otherwise come from the cache, and the broken files
    // would never be read.
    platform::TemplateLoader::ClearCache();
    platform::Engine::Get().SetResourceDir(dir);

    const std::pair<const char*, std::function<void()>> opens[] = {
        {"OpenPopup", [gm] { gm->OpenPopup(); }},
        {"OpenPopupTutorial", [gm] { gm->OpenPopupTutorial(); }},
        {"OpenPopupMiniGame", [gm] { gm->OpenPopupMiniGame(); }},
        {"MiniGameClear", [gm] { gm->MiniGameClear(); }},
    };
    for (const auto& [name, open] : opens) {
        // Cleared before each opening, so that a flag left on by one popup is not blamed on the
        // next.
        UserData::showPopup = false;
        open();
        EXPECT_FALSE(UserData::showPopup) << name;
        EXPECT_EQ(gm->popup->ChildCount(), 0) << name;
    }
    // A showPopup left on with nothing to close would shut out the arrows for good, so the test
    // ends with a real arrow tap.
    gm->OnClickRightButton();
    EXPECT_TRUE(GameManager::isPushReload) << "the arrows still work";
    // The engine is shared by the tests, so the real resources must be back before the folder is
    // deleted.
    platform::Engine::Get().SetResourceDir(SIXROOMS_RESOURCE_DIR);
    std::filesystem::remove_all(dir);
}

// A fresh process keeps room 0; a return flag left at 1 by an earlier run must not keep it.
TEST_F(GameRulesTest, ARoomOutsideOneToSixMeansRoomOne) {
    struct Case {
        const char* flag;
        int room, shown;
    };
    // 0, 7 and -2 lie outside the six rooms and become 1, while 5 is kept. Both return flags are
    // tried, since each asks the screen to keep the stored room.
    for (auto c : {Case{"IsHint", 0, 1}, Case{"GameOverContinue", 0, 1}, Case{"IsHint", 7, 1},
                   Case{"GameOverContinue", -2, 1}, Case{"IsHint", 5, 5}}) {
        SetUp();
        UserData::SetInt(c.flag, 1);
        UserData::nowRoomNumber = c.room;
        auto* gm = Open();
        ASSERT_NE(gm, nullptr);
        EXPECT_EQ(UserData::nowRoomNumber, c.shown) << c.flag << " " << c.room;
        std::string view = "Room" + std::to_string(c.shown) + "(Clone)";
        EXPECT_NE(gm->room->Find(view), nullptr) << c.flag << " " << c.room;
        // The flag is used up by the opening, so a later visit does not count as a return.
        EXPECT_EQ(UserData::GetInt(c.flag), 0);
    }
}

TEST_F(GameRulesTest, TheTitleForgetsTheSelection) {
    UserData::selectedItem = 10;
    platform::Engine::Get().LoadScene("TitleScene");
    Frames(4);
    EXPECT_EQ(UserData::selectedItem, 0);
}

TEST_F(GameRulesTest, UseItemActsOnlyOnAnItemTheBagHolds) {
    FillBag();
    auto* gm = Open();
    ASSERT_NE(gm, nullptr);
    // A refused pickup is what marks the bag as full, and the check after the failed UseItem needs
    // that mark.
    ASSERT_TRUE(gm->GetItem(1, false) == false);
    ASSERT_TRUE(FlagModel::GetFlag(FlagModel::Key::ItemMax));
    UserData::selectedItem = 10;  // left over: the bag has no key
    // The selection is looked up in the slots. With items 1 to 6 there is no 10, so nothing is
    // removed, the count stays 6 and the stale selection is dropped.
    EXPECT_FALSE(gm->UseItem(false));
    EXPECT_EQ(UserData::selectedItem, 0);
    EXPECT_TRUE(FlagModel::GetFlag(FlagModel::Key::ItemMax)) << "the bag is still full";
    EXPECT_EQ(UserData::GetInt("ItemCount"), 6);
    UserData::selectedItem = 3;
    EXPECT_TRUE(gm->UseItem(false));
    EXPECT_EQ(UserData::GetItemNumber(3), 0);
}

TEST_F(GameRulesTest, APickupIntoAFullBagStoresNothingWhateverTheFlagSays) {
    FillBag();
    auto* gm = Open();
    ASSERT_NE(gm, nullptr);
    // As after a mini game, or with a count that drifted from the slots.
    FlagModel::SetFlag(FlagModel::Key::ItemMax, false);
    // Flag and count now both claim there is room, while all six slots are taken. GetItem has to
    // go by the slots, and it repairs both values: the count returns to 6 and the flag to true.
    UserData::SetInt("ItemCount", 4);
    EXPECT_FALSE(gm->GetItem(10, true));
    EXPECT_FALSE(UserData::showPopup);
    EXPECT_FALSE(PopupOpen(gm, "Popup_GetItem"));
    EXPECT_EQ(UserData::GetInt("ItemCount"), 6);
    EXPECT_TRUE(FlagModel::GetFlag(FlagModel::Key::ItemMax)) << "the flag follows the slots again";
    // Slot 2 is now the only empty one, so item 10 must land there.
    UserData::SetItemNumber(2, 0);
    UserData::SetInt("ItemCount", 5);
    EXPECT_TRUE(gm->GetItem(10, true));
    EXPECT_EQ(UserData::GetItemNumber(2), 10);
    EXPECT_TRUE(PopupOpen(gm, "Popup_GetItem"));
}

TEST_F(GameRulesTest, TheGnawedLeafCountsOnlyWhenItEntersTheBag) {
    for (bool full : {true, false}) {
        SetUp();
        FillBag();
        // Item 3 makes room, so slot 3 ends as 4 when the leaf is stored and stays 3 when it is
        // refused.
        if (!full) {
            UserData::SetItemNumber(3, 0);
            UserData::SetInt("ItemCount", 5);
        }
        auto* gm = Open();
        ASSERT_NE(gm, nullptr);
        gm->ShowTapText("UseItemLeaf");
        // Each call moves on to the next text of the sequence, and the third one gives the leaf.
        // That text appears even when the bag is full, so the flag must depend on the pickup's
        // result.
        gm->HideTapText();
        gm->HideTapText();
        ASSERT_EQ(gm->ShownTapText(), "かじられた葉っぱを手に入れた");
        EXPECT_EQ(FlagModel::GetFlag(FlagModel::Key::GetItemLeaf2), !full) << (full ? "full" : "room left");
        EXPECT_EQ(UserData::GetItemNumber(3), full ? 3 : 4);
        EXPECT_EQ(PopupOpen(gm, "Popup_ItemMax"), full);
        EXPECT_EQ(PopupOpen(gm, "Popup_GetItem"), !full);
    }
}

TEST_F(GameRulesTest, StartingTheMiniGameEmptiesTheBagWithTheStory) {
    UserData::SetInt("MiniGameOK", 1);
    FlagModel::SetFlag(FlagModel::Key::GetItemKey, true);
    platform::Engine::Get().LoadScene("TitleScene");
    Frames(4);
    auto* title = platform::Engine::Get().FindActive("TitleManager")->GetBehaviour<screens::TitleManager>();
    // The bag and the selection are filled after the title has opened. The title clears the
    // selection itself, so an earlier value would be gone before the click and prove nothing.
    UserData::SetItemNumber(1, 10);
    UserData::SetItemNumber(4, 3);
    UserData::SetInt("ItemCount", 2);
    UserData::selectedItem = 10;
    title->OnClickMiniGame();
    EXPECT_TRUE(UserData::isMiniGame);
    EXPECT_FALSE(FlagModel::GetFlag(FlagModel::Key::GetItemKey));
    for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(UserData::GetItemNumber(slot), 0) << slot;
    EXPECT_EQ(UserData::GetInt("ItemCount"), 0);
    EXPECT_EQ(UserData::selectedItem, 0);
}

TEST_F(GameRulesTest, TheHintButtonIsRefusedInTheMiniGame) {
    UserData::isMiniGame = true;
    UserData::totalTime = 300;  // left over from the game before the clear screen
    auto* gm = Open();
    ASSERT_NE(gm, nullptr);
    // An open popup could refuse the button by itself. With the flag cleared, only the mini game
    // is left as the reason.
    UserData::showPopup = false;  // the introduction closed
    gm->OnClickHintButton();
    // Longer than the 14 frames of darkening before a scene loads, so an accepted tap would have
    // reached the hint screen by now.
    Frames(40);
    EXPECT_FALSE(GameManager::isPushReload);
    EXPECT_EQ(platform::Engine::Get().SceneName(), "GameScene");
}

TEST_F(GameRulesTest, TimeUpLocksInputUntilTheScreenIsLeft) {
    UserData::SetItemNumber(1, 10);
    UserData::SetInt("ItemCount", 1);
    auto* gm = Open();
    ASSERT_NE(gm, nullptr);
    // A close-up's guarded hotspot, past its start-up wait.
    platform::Node* spot = gm->room->AddChild(platform::Node::Create("Spot"));
    int hotspotTaps = 0;
    frame::ClickEvent::SetOnClickEvent(
        spot, [&hotspotTaps] { ++hotspotTaps; }, true);
    Frames(30);
    // Leaves a popup open, so that time-up has something to close.
    gm->GetItem(11, true);
    ASSERT_TRUE(UserData::showPopup);

    // So little time that the next frame uses it up and takes the ordinary time-up path.
    UserData::totalTime = 0.01f;
    Frames(1);
    EXPECT_TRUE(GameManager::InputLocked());
    EXPECT_FALSE(UserData::showPopup) << "time-up closes the popup";
    EXPECT_FALSE(PopupOpen(gm, "Popup_GetItem"));
    Frames(2);
    // Input has to stay locked by InputLocked alone, because a sequence that ends can clear this
    // flag at any moment.
    UserData::isAnimation = false;  // a sequence that ends under the game-over animation
    gm->OnClickRightButton();
    EXPECT_FALSE(GameManager::isPushReload) << "arrows refused";
    TapBag(gm, 1);
    EXPECT_EQ(UserData::selectedItem, 0) << "bag refused";
    LogRecorder log;
    spot->GetBehaviour<frame::OnPointerClickEvent>()->MainAction({});
    EXPECT_EQ(hotspotTaps, 0) << "hotspots refused";
    // The log line shows that the lock refused the tap, and not the start-up wait or another
    // guard.
    EXPECT_EQ(log.Count(frame::ClickEvent::kInputLockLog), 1);

    // The lock is static, so if leaving the screen did not release it, the next visit would begin
    // with dead input.
    platform::Engine::Get().LoadScene("HintScene");
    Frames(2);
    EXPECT_FALSE(GameManager::InputLocked()) << "leaving the screen frees input";
}

TEST_F(GameRulesTest, ASecondSceneChangeWhileOneIsUnderWayIsRefused) {
    ASSERT_NE(Open(), nullptr);
    LogRecorder log;
    frame::LayoutController::ChangeScene("MovieAdBeforeScene");  // the game-over change
    // Five frames in, the first change is still darkening and has not loaded its scene.
    Frames(5);
    frame::LayoutController::ChangeScene("HintScene");  // a door tapped under it
    // Enough for the first change to finish and for a second, had it been queued, to load its
    // scene too. The refused change is dropped, not postponed.
    Frames(60);
    EXPECT_EQ(platform::Engine::Get().SceneName(), "MovieAdBeforeScene");
    EXPECT_FALSE(frame::BlackOutController::isBlackOuting);
    int refusals = 0;
    // The refusal has to be logged once, with the name of the scene that was not loaded.
    for (auto& line : log.lines) refusals += line.find("HintScene refused") != std::string::npos ? 1 : 0;
    EXPECT_EQ(refusals, 1);
    frame::LayoutController::ChangeScene("TitleScene");  // once the first is over, changes work again
    Frames(40);
    EXPECT_EQ(platform::Engine::Get().SceneName(), "TitleScene");
}

TEST_F(GameRulesTest, TheScreenOpensWithNoPopupLeftFromTheLastVisit) {
    UserData::showPopup = true;  // a popup was open at time-up
    UserData::SetInt("GameOverContinue", 1);
    UserData::nowRoomNumber = 2;
    auto* gm = Open();
    ASSERT_NE(gm, nullptr);
    EXPECT_FALSE(UserData::showPopup);
    // The arrow goes through only if the stale popup flag was cleared. With it still on, the
    // player would be stuck with no popup to close.
    gm->OnClickRightButton();
    EXPECT_TRUE(GameManager::isPushReload);
}

TEST_F(GameRulesTest, BagTapsOpenNothingOverTheCoveringPopups) {
    // What has to be stored before the screen opens goes in before, and what needs the running
    // screen goes in after.
    struct Case {
        const char* popup;
        std::function<void()> before;
        std::function<void(GameManager*)> after;
    };
    const Case cases[] = {
        {"Popup_Tutorial1", [] { UserData::SetInt("TutorialFinish", 0); }, [](GameManager*) {}},
        {"Popup_MiniGame", [] { UserData::isMiniGame = true; }, [](GameManager*) {}},
        {"Clear",
         [] {
             UserData::isMiniGame = true;
             // One apple short of the end. The introduction is closed first and gets a frame to go
             // away, then the GetApple call brings up the clear popup.
             UserData::appleCount = 9;
         },
         [](GameManager* gm) {
             gm->HidePopup();
             Frames(1);
             gm->GetApple(false);
         }},
    };
    for (const auto& c : cases) {
        SetUp();
        UserData::SetItemNumber(1, 10);
        UserData::SetInt("ItemCount", 1);
        c.before();
        auto* gm = Open();
        ASSERT_NE(gm, nullptr);
        c.after(gm);
        ASSERT_TRUE(PopupOpen(gm, c.popup)) << c.popup;
        // A tap on the item that is already selected opens its popup, as the last part of this
        // test shows. Selecting it beforehand makes one tap enough to expose a missing guard.
        UserData::selectedItem = 10;
        TapBag(gm, 1);
        EXPECT_TRUE(PopupOpen(gm, c.popup)) << c.popup;
        EXPECT_FALSE(PopupOpen(gm, "Popup_GetItem")) << c.popup;
        EXPECT_TRUE(UserData::showPopup) << c.popup;
    }
    // Once the tutorial is closed the bag opens the item popup again.
    SetUp();
    UserData::SetItemNumber(1, 10);
    UserData::SetInt("TutorialFinish", 0);
    auto* gm = Open();
    ASSERT_NE(gm, nullptr);
    gm->HidePopup();
    Frames(1);
    UserData::selectedItem = 10;
    TapBag(gm, 1);
    EXPECT_TRUE(PopupOpen(gm, "Popup_GetItem"));
}

TEST_F(GameRulesTest, TheTimeFromTheHintScreenShowsInTheFirstFrame) {
    UserData::SetInt("IsHint", 1);
    UserData::nowRoomNumber = 5;
    // 120.5 seconds show as 02:00. The half second covers the frames that Open runs, so the clock
    // has not yet dropped to 01:59 when the digits are read.
    UserData::totalTime = 120.5f;
    auto* gm = Open();
    ASSERT_NE(gm, nullptr);
    auto sprite = [gm](const char* node) { return gm->GO->Get(node)->picture->sprite; };
    EXPECT_EQ(sprite("Minute10"), "TimerNumber0");
    EXPECT_EQ(sprite("Minute1"), "TimerNumber2");
    EXPECT_EQ(sprite("Seconds10"), "TimerNumber0");
    EXPECT_EQ(sprite("Seconds1"), "TimerNumber0");
}

}  // namespace
}  // namespace sixrooms::test
