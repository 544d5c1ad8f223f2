#pragma once
// The two flag sets: progress flags of the escape game and the apples of the mini game. Each loads its
// saved string once per run and saves the whole list on every change.
#include <optional>
#include <string>
#include <vector>

#include "state/flag_list.h"

namespace sixrooms::state {

class FlagModel {
public:
    // Progress flags; the numbers are saved and must never change.
    enum class Key {
        Test = 1, ItemMax, isExtension, GetItemThumbtack, UseItemApplePlate, AppleBoxDoorOpen, GetItemCheese,
        UseItemDriver, GetItemPerfume, UseItemLeaf2, UseItemWitchDoll, WitchDollShow, UseItemFishingRod,
        GetItemKey, WitchQuestClear, Last60Seconds, Last300Seconds, UseItemThumbtack, SmollDoorOpen,
        GetItemWitchDoll, MouseMove, UseItemCheese, MouseMoveNeedle, GetItemNeedle, OnClickApple, UseItemLeaf,
        BookMoveEnd, UseItemHammer, GetItemHeartBall, WallDoorQuestClear, GetItemLeaf, FirstVisitRoom6,
        GetItemFishingRod, UseItemKey, PaletteQuestClear, GetItemApplePlate, WoodBoxQuestClear, ShowPicture,
        UseItemCarpet, UseItemPerfume, GetItemAppleBall, GetItemDriver, ClockQuestClear, RabbitBoxQuestClear,
        OnClickCushion, RabbitBoxOpen, GetItemHammer, UseItemHeartBall, UseItemAppleBall, MirrorClear,
        ChangeCarpet, GetItemCarpet, BossMove, GetItemLeaf2, MouseMoveStart, SynthesisItemFishingRod,
        ChangeMirror, TutorialFinish, GameClear
    };
    static constexpr int kLastKey = 59;

    static bool GetFlag(Key key) { return flagList.Get(static_cast<int>(key)); }
    static void SetFlag(Key key, bool flag) { flagList.Set(static_cast<int>(key), flag); }
    static void AllDelete() { flagList.AllDelete(); }

    // Member names, for scripts and dumps.
    static std::string KeyName(int value);
    static std::optional<Key> KeyFromName(const std::string& name);
    // The raw list in the order the flags were set (unknown numbers included).
    static std::vector<int> RawList() { return flagList.Raw(); }
    static bool IsLoaded() { return flagList.isInitialized; }
    // Forget the loaded list, as a new process would (tests and start-up).
    static void Unload() { flagList.Unload(); }

private:
    static SavedFlagSet flagList;
};

class FlagModelMiniGame {
public:
    // Apple flags of the mini game: GetApple1..GetApple10 are 2..11.
    enum class Key2 {
        Test = 1, GetApple1, GetApple2, GetApple3, GetApple4, GetApple5, GetApple6, GetApple7, GetApple8,
        GetApple9, GetApple10
    };

    static bool GetFlag(Key2 key) { return flagList2.Get(static_cast<int>(key)); }
    static void SetFlag(Key2 key, bool flag) { flagList2.Set(static_cast<int>(key), flag); }
    static void AllDelete() { flagList2.AllDelete(); }
    // Apple n (1..10) as its flag.
    static Key2 Apple(int n) { return static_cast<Key2>(n + 1); }
    static std::vector<int> RawList() { return flagList2.Raw(); }
    static bool IsLoaded() { return flagList2.isInitialized; }
    static void Unload() { flagList2.Unload(); }

private:
    static SavedFlagSet flagList2;
};

}  // namespace sixrooms::state
