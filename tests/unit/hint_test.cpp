// The hint screen's rules: the step read off the flags, the two tables, the unlocks per step that
// outlive a new game and a restart, and the analytics event of each opened level.
#include <filesystem>

#include "platform/core/line_breaker.h"
#include "platform/services/analytics.h"
#include "platform/services/service_slot.h"
#include "screens/hint_manager.h"
#include "screens/hint_setting.h"
#include "services/ad_controller.h"
#include "test_support.h"

namespace sixrooms::test {
namespace {
using screens::HintManager;
using screens::HintSetting;
using state::FlagModel;
using state::UserData;
using Key = FlagModel::Key;

// The order carries the meaning: the hint number is the index of the first unset flag plus one, or
// 11 when all ten are set. Every expected number below counts on this order matching the one
// HintManager::showHintNumber() walks through.
constexpr Key kSteps[] = {Key::UseItemWitchDoll,  Key::WitchQuestClear,     Key::WallDoorQuestClear,
                          Key::WoodBoxQuestClear, Key::PaletteQuestClear,   Key::FirstVisitRoom6,
                          Key::RabbitBoxQuestClear, Key::ClockQuestClear,   Key::GetItemHeartBall,
                          Key::GetItemAppleBall};

class HintNumberTest : public GameTest {};

// Counts the flags set without a gap from the start of the list. Flags after a gap add nothing,
// whatever their number.
TEST_F(HintNumberTest, FirstUnsetStepOfTheListGivesTheNumber) {
    struct Case {
        std::vector<Key> set;
        int number;
    };
    std::vector<Key> all(std::begin(kSteps), std::end(kSteps));
    std::vector<Key> allButThird = all;
    // Index 2 is WallDoorQuestClear. Without it the number is 3, although the seven steps after it
    // are set.
    allButThird.erase(allButThird.begin() + 2);
    std::vector<Key> allButLast(all.begin(), all.end() - 1);
    const Case cases[] = {
        {{}, 1},
        {{Key::UseItemWitchDoll}, 2},
        {{Key::WitchQuestClear, Key::WallDoorQuestClear}, 1},  // later steps alone do not count
        {allButThird, 3},
        {{Key::UseItemWitchDoll, Key::WitchQuestClear, Key::WallDoorQuestClear}, 4},
        {allButLast, 10},
        {all, 11},
        // Flags outside the list change nothing.
        {{Key::GameClear, Key::MirrorClear, Key::isExtension, Key::GetItemKey}, 1},
    };
    for (const auto& c : cases) {
        // Flags stay set from one case to the next, so each case has to start from none.
        FlagModel::AllDelete();
        for (Key k : c.set) FlagModel::SetFlag(k, true);
        EXPECT_EQ(HintManager::showHintNumber(), c.number) << "with " << c.set.size() << " flags set";
    }
}

TEST_F(HintNumberTest, NumberFollowsFlagsAsTheyChange) {
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(HintManager::showHintNumber(), i + 1);
        // Set after the check: before step i is done the number is i + 1, and the next round sees
        // it move by one.
        FlagModel::SetFlag(kSteps[i], true);
    }
    EXPECT_EQ(HintManager::showHintNumber(), 11);
    // WoodBoxQuestClear is the fourth step, so the number falls from 11 to 4 although the six
    // later flags stay set. The number is worked out from the flags at each call, not remembered
    // as the furthest step reached.
    FlagModel::SetFlag(Key::WoodBoxQuestClear, false);
    EXPECT_EQ(HintManager::showHintNumber(), 4);
}

TEST_F(HintNumberTest, BothTablesHoldEveryStepWithThreeTexts) {
    for (const auto* table : {&HintSetting::hintSetting(), &HintSetting::hintSetting_Overseas()}) {
        // Ten steps and one more row for the number 11, which is given when every step is done.
        ASSERT_EQ(table->size(), 11u);
        for (int n = 1; n <= 11; ++n) {
            // Asserted first because at() throws on a missing key, which would end the test
            // without naming the row.
            ASSERT_EQ(table->count(n), 1u) << n;
            const auto& row = table->at(n);
            EXPECT_FALSE(row.hintFirst.empty() || row.hintSecond.empty() || row.answer.empty()) << n;
        }
    }
    // The Japanese texts carry break marks for the labels, so they are compared with the marks
    // taken out.
    EXPECT_EQ(
        platform::LineBreaker::Unmarked(HintSetting::hintSetting().at(2).answer),
        "人形の黒目の位置がヒントになっています。左から、それぞれ上下中上にレバーの位置を合わせましょう");
}

TEST_F(HintNumberTest, RowsComeInThePlayersLanguage) {
    frame::Initializer::language = "Japanese";
    EXPECT_EQ(platform::LineBreaker::Unmarked(HintSetting::GetHintData(11).hintFirst),
              "鏡の謎を解きましょう");
    frame::Initializer::language = "English";
    EXPECT_EQ(HintSetting::GetHintData(11).hintFirst, "Solve the puzzle of the mirror.");
    // A language without a table of its own gets the overseas rows.
    frame::Initializer::language = "French";
    EXPECT_EQ(HintSetting::GetHintData(1).answer, HintSetting::hintSetting_Overseas().at(1).answer);
    // No such step: three empty texts rather than a failure.
    auto none = HintSetting::GetHintData(12);
    EXPECT_TRUE(none.hintFirst.empty() && none.hintSecond.empty() && none.answer.empty());
}

// Records the analytics events sent while alive.
class RecordingAnalytics : public platform::AnalyticsService {
public:
    // Flattens an event into one string, so that a whole sequence can be compared at once: the
    // name alone, or with a parameter "HintSecond:HintSecond=6".
    void LogEvent(const std::string& name, const Parameter& parameter) override {
        events.push_back(name + (parameter ? ":" + parameter->first + "=" + std::to_string(parameter->second) : ""));
    }
    std::vector<std::string> events;
};

// Opens the real HintScene with a recorder in the analytics slot. The slot and watchMovie are
// shared by the whole program, so both are reset on the way out: a watchMovie left true would
// count as a finished video in the next hint screen's first frame.
class HintScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        analytics = std::make_shared<RecordingAnalytics>();
        platform::ServiceSlot<platform::AnalyticsService>::Use(analytics);
        services::AdController::watchMovie = false;
    }
    void TearDown() override {
        platform::ServiceSlot<platform::AnalyticsService>::Use(nullptr);
        services::AdController::watchMovie = false;
        ScreenTest::TearDown();
    }
    // Null when no active HintManager node came up or the node lacks the behaviour, so assert on
    // the result before using it.
    HintManager* Open() {
        platform::Engine::Get().LoadScene("HintScene");
        Frames(4);
        auto* node = platform::Engine::Get().FindActive("HintManager");
        return node ? node->GetBehaviour<HintManager>() : nullptr;
    }
    // Finishes a video for the level `button` of the current step, as the reward does.
    static void Reward(HintManager* hints, const std::string& button) {
        // The name says which level the reward opens and must be in place before the frame runs,
        // since that frame reads it and takes the reward.
        hints->buttonName = button;
        services::AdController::watchMovie = true;
        Frames(1);
    }
    // Clears everything first, so exactly the first `done` steps are set and the current one is
    // done + 1: SetSteps(3) puts the screen at step 4.
    static void SetSteps(int done) {
        FlagModel::AllDelete();
        for (int i = 0; i < done; ++i) FlagModel::SetFlag(kSteps[i], true);
    }
    std::shared_ptr<RecordingAnalytics> analytics;
};

TEST_F(HintScreenTest, AnUnlockBelongsToItsStepAndIsTakenOnce) {
    SetSteps(3);
    auto* hints = Open();
    ASSERT_NE(hints, nullptr);
    Reward(hints, "Hint");
    // The screen lowers the flag as it takes the reward. If it stayed up, each later frame would
    // unlock again.
    EXPECT_FALSE(services::AdController::watchMovie);
    EXPECT_EQ(UserData::GetInt("HintSecondOpen_4"), 1);
    // One video opens one level: the answer of the same step keeps its lock and its closed key
    // picture.
    EXPECT_EQ(UserData::GetInt("AnswerOpen_4"), 0);
    EXPECT_EQ(hints->GO->Get("TextSecond")->text->text, HintSetting::hintSetting().at(4).hintSecond);
    EXPECT_EQ(hints->GO->Get("KeyHint")->picture->sprite, "HintMenuKeyAfter");
    EXPECT_EQ(hints->GO->Get("KeyAnswer")->picture->sprite, "HintMenuKeyBefore");
    // The next step starts locked again.
    SetSteps(4);
    // The menu works out the step again when it is shown. It is now 5, whose own HintSecondOpen_5
    // is unset, so the unlock of step 4 does not carry over.
    hints->ShowHintMenu();
    EXPECT_EQ(UserData::GetInt("HintSecondOpen_5"), 0);
    EXPECT_EQ(hints->GO->Get("ButtonHintSecond")->picture->sprite, "HintMenuBaseBefore");
    // A second frame with no new reward unlocks nothing more.
    Frames(2);
    EXPECT_EQ(UserData::GetInt("HintSecondOpen_5"), 0);
}

TEST_F(HintScreenTest, UnlocksOutliveANewGameAndARestart) {
    auto file = std::filesystem::temp_directory_path() / "sixrooms_hint_unlocks.db";
    // A file left by a run that stopped early could already hold the unlock and let the test pass
    // for the wrong reason.
    std::filesystem::remove(file);
    auto disk = platform::Store::Open(file);
    // UserData gets a plain pointer while `disk` keeps ownership, so the store must stay alive
    // until another one, or null, is put in its place.
    UserData::UseStore(disk.get());
    SetSteps(3);
    auto* hints = Open();
    ASSERT_NE(hints, nullptr);
    Reward(hints, "Answer");
    FlagModel::AllDelete();
    UserData::Initialization();  // a new game
    EXPECT_EQ(UserData::GetInt("AnswerOpen_4"), 1);
    // A new process opens the same file.
    UserData::UseStore(nullptr);
    // The old store is let go before the file is opened again, so the unlock has to come from the
    // file and not from an object still in memory.
    disk.reset();
    disk = platform::Store::Open(file);
    UserData::UseStore(disk.get());
    FlagModel::Unload();
    SetSteps(3);
    hints = Open();
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->GO->Get("ButtonAnswer")->picture->sprite, "HintMenuBaseAfter");
    // AnswerOpen_4 is already set, so the answer opens directly and asks for no video.
    hints->ShowAnswer();
    EXPECT_TRUE(hints->GO->Get("Answer")->ActiveSelf());
    EXPECT_EQ(hints->GO->Get("TextAnswer")->text->text, HintSetting::hintSetting().at(4).answer);
    Frames(1);  // the popup would be placed here; none is
    EXPECT_EQ(platform::Engine::Get().FindActive("Popup_ShowMovie(Clone)"), nullptr);
    // The fixture's store goes back in before `disk` is destroyed, so UserData does not keep a
    // pointer to a dead store, and the file is removed once nothing holds it.
    UserData::UseStore(store_.get());
    disk.reset();
    std::filesystem::remove(file);
}

TEST_F(HintScreenTest, EveryOpeningOfALevelSendsItsEventWithTheNumber) {
    SetSteps(5);
    // With five steps done the current one is 6. Its second hint is unlocked beforehand, so
    // ShowHintSecond() opens the text without a video.
    UserData::SetInt("HintSecondOpen_6", 1);
    auto* hints = Open();
    ASSERT_NE(hints, nullptr);
    // Drops whatever opening the scene may have sent, leaving the four calls below as the one
    // source of events.
    analytics->events.clear();
    hints->ShowHintFirst();
    hints->ShowHintMenu();
    // Opened a second time on purpose: the event counts openings, not first views, and the return
    // to the menu in between sends nothing.
    hints->ShowHintFirst();
    hints->ShowHintSecond();
    EXPECT_EQ(analytics->events,
              (std::vector<std::string>{"HintFirst:HintFirst=6", "HintFirst:HintFirst=6", "HintSecond:HintSecond=6"}));
}

TEST_F(HintScreenTest, ActivationMarksTheReturnAndCountsTheVisit) {
    UserData::SetInt("showHintCount", 2);
    ASSERT_NE(Open(), nullptr);
    // One activation both sets the return mark and adds one to the stored count, here from 2 to 3.
    EXPECT_EQ(UserData::GetInt("IsHint"), 1);
    EXPECT_EQ(UserData::GetInt("showHintCount"), 3);
}

}  // namespace
}  // namespace sixrooms::test
