// The flag sets, their save string, and the stored keys of a new game.
#include "test_support.h"

namespace sixrooms::test {
namespace {
using state::FlagList;
using state::FlagModel;
using state::FlagModelMiniGame;
using state::UserData;
using Key = FlagModel::Key;

// Checks the path from a flag call to its stored string and back, for the story flags and the mini
// game's apples. A set reads its string on first use, then works from memory and writes the whole
// list on every SetFlag. Tests therefore write the string directly to imitate an old save, and
// call Unload when the next read must come from storage.
class FlagModelTest : public GameTest {};

// A field counts only if all of it is an int: 3.5 and 4e1 are dropped, not read as 3 and 4, and
// 2147483648 is one above the int range. Blanks around a number, a sign, duplicates and a last
// field without a comma are accepted.
TEST_F(FlagModelTest, SaveStringParsesOddStoredStrings) {
    struct Case {
        const char* stored;
        std::vector<int> list;
    };
    const Case cases[] = {
        {"", {}},
        {"4,2,7,", {4, 2, 7}},
        {",4,,x,7", {4, 7}},
        {"5,5,", {5, 5}},
        {" 12 ,+3,-1,99,", {12, 3, -1, 99}},
        {"2147483648,1,", {1}},
        {"3.5,4e1,8,", {8}},
    };
    for (const auto& c : cases) EXPECT_EQ(FlagList::Parse(c.stored), c.list) << '"' << c.stored << '"';
    EXPECT_EQ(FlagList::Format({4, 2, 7}), "4,2,7,");
    EXPECT_EQ(FlagList::Format({}), "");
}

// Numbers stand in the order in which they were set, not sorted, and clearing one keeps the order
// of the rest. The text "overwritten" reveals whether a call that changes nothing still writes.
TEST_F(FlagModelTest, SetAndClearRewriteTheStringEveryTime) {
    FlagModel::SetFlag(Key::GetItemThumbtack, true);
    FlagModel::SetFlag(Key::ItemMax, true);
    FlagModel::SetFlag(Key::GetItemCheese, true);
    EXPECT_EQ(UserData::GetFlagModelData(), "4,2,7,");
    UserData::SetFlagModelData("overwritten");
    FlagModel::SetFlag(Key::ItemMax, true);  // already set: list unchanged, string rewritten
    EXPECT_EQ(UserData::GetFlagModelData(), "4,2,7,");
    UserData::SetFlagModelData("overwritten");
    FlagModel::SetFlag(Key::GameClear, false);  // not set: only the rewrite
    EXPECT_EQ(UserData::GetFlagModelData(), "4,2,7,");
    FlagModel::SetFlag(Key::ItemMax, false);
    EXPECT_EQ(UserData::GetFlagModelData(), "4,7,");
}

TEST_F(FlagModelTest, LoadsOnceAndKeepsUnknownNumbersAndDuplicates) {
    UserData::SetFlagModelData(",4,,x,7,99");
    EXPECT_TRUE(FlagModel::GetFlag(Key::GetItemThumbtack));
    EXPECT_TRUE(FlagModel::GetFlag(Key::GetItemCheese));
    UserData::SetFlagModelData("");  // a loaded set does not reload
    EXPECT_TRUE(FlagModel::GetFlag(Key::GetItemCheese));
    // The rewrite comes from the loaded list, so the empty text stored above is lost. Unknown 99
    // is kept, the empty and unreadable fields are gone, and Test goes to the end as 1.
    FlagModel::SetFlag(Key::Test, true);
    EXPECT_EQ(UserData::GetFlagModelData(), "4,7,99,1,");

    // Without this the set would keep its list in memory and never see the duplicates stored next.
    FlagModel::Unload();
    UserData::SetFlagModelData("5,5,");
    // Clearing removes one copy per call: "5,5," becomes "5,", and the flag still reads as set
    // until the second call.
    FlagModel::SetFlag(Key::UseItemApplePlate, false);
    EXPECT_TRUE(FlagModel::GetFlag(Key::UseItemApplePlate));
    FlagModel::SetFlag(Key::UseItemApplePlate, false);
    EXPECT_FALSE(FlagModel::GetFlag(Key::UseItemApplePlate));
}

TEST_F(FlagModelTest, AllDeleteEmptiesWithoutLoading) {
    UserData::SetFlagModelData("4,");
    // Stores the empty string but leaves the set unloaded, so a string written afterwards is still
    // picked up by the next read.
    FlagModel::AllDelete();
    EXPECT_FALSE(FlagModel::IsLoaded());
    EXPECT_EQ(UserData::GetFlagModelData(), "");
    UserData::SetFlagModelData("7,");
    EXPECT_TRUE(FlagModel::GetFlag(Key::GetItemCheese));  // first use loads what is stored then
    FlagModel::AllDelete();
    EXPECT_FALSE(FlagModel::GetFlag(Key::GetItemCheese));
}

TEST_F(FlagModelTest, ApplesAreKeptApartFromStoryFlags) {
    FlagModel::SetFlag(Key::GetItemKey, true);
    // Both sets number their flags independently, so the same number can occur in each. Only the
    // separate strings keep apple 1 from also setting ItemMax.
    FlagModelMiniGame::SetFlag(FlagModelMiniGame::Apple(1), true);  // number 2, the value of ItemMax
    FlagModelMiniGame::SetFlag(FlagModelMiniGame::Apple(2), true);
    EXPECT_EQ(UserData::GetFlagModelData(), "14,");
    EXPECT_EQ(UserData::GetFlagModelMiniGameData(), "2,3,");
    // Unloading both makes the checks below read the strings again, so flags mixed up in storage
    // would show as well as those mixed up in memory.
    FlagModel::Unload();
    FlagModelMiniGame::Unload();
    EXPECT_FALSE(FlagModel::GetFlag(Key::ItemMax));
    EXPECT_FALSE(FlagModel::GetFlag(Key::isExtension));
    EXPECT_TRUE(FlagModel::GetFlag(Key::GetItemKey));
    EXPECT_TRUE(FlagModelMiniGame::GetFlag(FlagModelMiniGame::Apple(2)));
    FlagModelMiniGame::AllDelete();
    EXPECT_TRUE(FlagModel::GetFlag(Key::GetItemKey));
    EXPECT_FALSE(FlagModelMiniGame::GetFlag(FlagModelMiniGame::Apple(1)));
}

TEST_F(FlagModelTest, OnlyOneIsATrueStoredFlag) {
    for (int value : {1, 0, 2, -1}) {
        // A stored flag is compared with 1, so 2 and -1 are false although they are not zero.
        UserData::SetInt("IsHint", value);
        EXPECT_EQ(UserData::GetFlag("IsHint"), value == 1) << value;
    }
    EXPECT_FALSE(UserData::GetFlag("NeverWritten"));
    UserData::SetString("IsHint", "1");  // a text reads as absent
    EXPECT_FALSE(UserData::GetFlag("IsHint"));
    EXPECT_EQ(UserData::GetString("NeverWritten"), "");
}

TEST_F(FlagModelTest, NewGameResetsBagAndPuzzlesOnly) {
    const char* kept[] = {"TutorialFinish", "MiniGameOK", "MinigameClear", "PlayCount", "GetNoReviewPopup",
                          "HintSecondOpen_3", "AnswerOpen_3", "Sound_enable"};
    // 7 is neither 0 nor 1, the values a reset writes, so a key that was reset by mistake cannot
    // pass unnoticed.
    for (const char* key : kept) UserData::SetInt(key, 7);
    UserData::SetItemNumber(3, 12);
    UserData::SetInt("ItemCount", 4);
    UserData::SetFlagModelData("4,");
    UserData::nowRoomNumber = 5;
    UserData::Initialization();
    for (const char* key : kept) EXPECT_EQ(UserData::GetInt(key), 7) << key;
    for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(UserData::GetItemNumber(slot), 0);
    EXPECT_EQ(UserData::GetInt("ItemCount"), 0);
    struct Puzzle {
        const char* prefix;
        int count, value;
    };
    // The number of parts and the start value of each puzzle. The clock starts at 0, the others at
    // 1.
    for (auto p : {Puzzle{"WitchQuestNumber", 4, 1}, Puzzle{"WoodBoxQuestNumber", 4, 1},
                   Puzzle{"WallDoorQuestNumber", 3, 1}, Puzzle{"PaletteQuestNumber", 5, 1},
                   Puzzle{"RabbitBoxQuestNumber", 4, 1}, Puzzle{"ClockQuestNumber", 4, 0},
                   Puzzle{"MirrorNumber", 4, 1}}) {
        for (int n = 1; n <= p.count; ++n) {
            auto key = std::string(p.prefix) + std::to_string(n);
            EXPECT_EQ(store_->GetInt(key), p.value) << key;
        }
        // The key after the last part must not exist, for example WallDoorQuestNumber4, which
        // catches a loop that runs one too far.
        EXPECT_FALSE(store_->HasKey(std::string(p.prefix) + std::to_string(p.count + 1)));
    }
    // Initialization leaves the story flags and the room alone, so a caller that wants a new story
    // has to clear the flags itself.
    EXPECT_EQ(UserData::GetFlagModelData(), "4,");
    EXPECT_EQ(UserData::nowRoomNumber, 5);
}

// Every number up to kLastKey needs a name of its own, because a name shared by two numbers would
// not lead back to both. The two fixed pairs below catch a renumbering, which would change the
// meaning of saved strings that hold only numbers.
TEST_F(FlagModelTest, FlagNamesRoundTrip) {
    for (int v = 1; v <= FlagModel::kLastKey; ++v) {
        auto key = FlagModel::KeyFromName(FlagModel::KeyName(v));
        ASSERT_TRUE(key) << v;
        EXPECT_EQ(static_cast<int>(*key), v);
    }
    EXPECT_EQ(FlagModel::KeyName(34), "UseItemKey");
    EXPECT_EQ(FlagModel::KeyName(59), "GameClear");
    EXPECT_FALSE(FlagModel::KeyFromName("Nope"));
}

}  // namespace
}  // namespace sixrooms::test
