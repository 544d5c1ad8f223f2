#include "state/flag_model.h"

#include <array>

#include "state/user_data.h"

namespace sixrooms::state {

bool FlagModel::isInitialized = false;
FlagList FlagModel::flagList;
bool FlagModelMiniGame::isInitialized = false;
FlagList FlagModelMiniGame::flagList2;

namespace {
constexpr std::array<const char*, FlagModel::kLastKey> kKeyNames = {
    "Test", "ItemMax", "isExtension", "GetItemThumbtack", "UseItemApplePlate", "AppleBoxDoorOpen",
    "GetItemCheese", "UseItemDriver", "GetItemPerfume", "UseItemLeaf2", "UseItemWitchDoll", "WitchDollShow",
    "UseItemFishingRod", "GetItemKey", "WitchQuestClear", "Last60Seconds", "Last300Seconds",
    "UseItemThumbtack", "SmollDoorOpen", "GetItemWitchDoll", "MouseMove", "UseItemCheese", "MouseMoveNeedle",
    "GetItemNeedle", "OnClickApple", "UseItemLeaf", "BookMoveEnd", "UseItemHammer", "GetItemHeartBall",
    "WallDoorQuestClear", "GetItemLeaf", "FirstVisitRoom6", "GetItemFishingRod", "UseItemKey",
    "PaletteQuestClear", "GetItemApplePlate", "WoodBoxQuestClear", "ShowPicture", "UseItemCarpet",
    "UseItemPerfume", "GetItemAppleBall", "GetItemDriver", "ClockQuestClear", "RabbitBoxQuestClear",
    "OnClickCushion", "RabbitBoxOpen", "GetItemHammer", "UseItemHeartBall", "UseItemAppleBall", "MirrorClear",
    "ChangeCarpet", "GetItemCarpet", "BossMove", "GetItemLeaf2", "MouseMoveStart", "SynthesisItemFishingRod",
    "ChangeMirror", "TutorialFinish", "GameClear"};
}  // namespace

void FlagModel::Initialize() {
    if (isInitialized) return;
    flagList.Assign(FlagList::Parse(UserData::GetFlagModelData()));
    isInitialized = true;
}

void FlagModel::Save() { UserData::SetFlagModelData(FlagList::Format(flagList.Values())); }

bool FlagModel::GetFlag(Key key) {
    Initialize();
    return flagList.Contains(static_cast<int>(key));
}

void FlagModel::SetFlag(Key key, bool flag) {
    Initialize();
    flagList.Set(static_cast<int>(key), flag);
    Save();
}

void FlagModel::AllDelete() {
    flagList.Clear();
    UserData::SetFlagModelData("");
}

std::string FlagModel::KeyName(int value) {
    if (value >= 1 && value <= kLastKey) return kKeyNames[static_cast<size_t>(value - 1)];
    return std::to_string(value);
}

std::optional<FlagModel::Key> FlagModel::KeyFromName(const std::string& name) {
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i + 1);
    return std::nullopt;
}

std::vector<int> FlagModel::RawList() {
    Initialize();
    return flagList.Values();
}

void FlagModel::Unload() {
    flagList.Clear();
    isInitialized = false;
}

void FlagModelMiniGame::Initialize() {
    if (isInitialized) return;
    flagList2.Assign(FlagList::Parse(UserData::GetFlagModelMiniGameData()));
    isInitialized = true;
}

void FlagModelMiniGame::Save() { UserData::SetFlagModelMiniGameData(FlagList::Format(flagList2.Values())); }

bool FlagModelMiniGame::GetFlag(Key2 key) {
    Initialize();
    return flagList2.Contains(static_cast<int>(key));
}

void FlagModelMiniGame::SetFlag(Key2 key, bool flag) {
    Initialize();
    flagList2.Set(static_cast<int>(key), flag);
    Save();
}

void FlagModelMiniGame::AllDelete() {
    flagList2.Clear();
    UserData::SetFlagModelMiniGameData("");
}

std::vector<int> FlagModelMiniGame::RawList() {
    Initialize();
    return flagList2.Values();
}

void FlagModelMiniGame::Unload() {
    flagList2.Clear();
    isInitialized = false;
}

}  // namespace sixrooms::state
