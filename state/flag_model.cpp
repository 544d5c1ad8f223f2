/*
 * Defines the two saved flag lists and translates story flag numbers to and from names. Each list
 * is built with a getter and setter pair of UserData, so its reads and saves pass through that
 * class, and building it only stores the two function pointers without touching the store.
 */
#include "state/flag_model.h"

#include <array>

#include "state/user_data.h"

namespace sixrooms::state {

SavedFlagSet FlagModel::flagList(&UserData::GetFlagModelData, &UserData::SetFlagModelData);
// The apples keep a key of their own, so a mini game's apple numbers never read back as story flags.
SavedFlagSet FlagModelMiniGame::flagList2(&UserData::GetFlagModelMiniGameData,
                                          &UserData::SetFlagModelMiniGameData);

namespace {
// Order must match FlagModel::Key, because a name's index is its flag number less one: "Test" at 0
// is 1 and "GameClear" at 58 is 59. A missing entry would leave a null pointer at the end, which
// the lookups below would then read as a string.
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

std::string FlagModel::KeyName(int value) {
    if (value >= 1 && value <= kLastKey) return kKeyNames[static_cast<size_t>(value - 1)];
    // Numbers without a name come back as digits, so 60 gives "60"; KeyFromName does not turn such
    // digits back into a key.
    return std::to_string(value);
}

std::optional<FlagModel::Key> FlagModel::KeyFromName(const std::string& name) {
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i + 1);
    return std::nullopt;
}

}  // namespace sixrooms::state
