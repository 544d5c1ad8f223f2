#include "state/item_ledger.h"

#include <string>

#include "platform/core/log.h"
#include "state/item_bag.h"
#include "state/user_data.h"

namespace sixrooms::state {
namespace {
using Key = FlagModel::Key;

int SlotOf(int item) {
    for (int slot = 1; slot <= ItemBag::kSlots; ++slot)
        if (UserData::GetItemNumber(slot) == item) return slot;
    return 0;
}
}  // namespace

const std::array<ItemPlaces, 16>& ItemLedger::Items() {
    static const std::array<ItemPlaces, 16> items = {{
        {1, Key::GetItemThumbtack, Key::UseItemThumbtack},
        {2, Key::GetItemWitchDoll, Key::UseItemWitchDoll},
        {3, Key::GetItemLeaf, Key::UseItemLeaf},
        {4, Key::GetItemLeaf2, Key::UseItemLeaf2},
        {5, Key::GetItemApplePlate, Key::UseItemApplePlate},
        {6, Key::GetItemCheese, Key::UseItemCheese},
        {7, Key::GetItemNeedle, Key::SynthesisItemFishingRod},
        {8, Key::GetItemFishingRod, Key::SynthesisItemFishingRod},
        {9, Key::SynthesisItemFishingRod, Key::UseItemFishingRod},
        {10, Key::GetItemKey, Key::UseItemKey},
        {11, Key::GetItemHammer, Key::UseItemHammer},
        {12, Key::GetItemHeartBall, Key::UseItemHeartBall},
        {13, Key::GetItemDriver, Key::UseItemDriver},
        {14, Key::GetItemPerfume, Key::UseItemPerfume},
        {15, Key::GetItemCarpet, Key::UseItemCarpet},
        {16, Key::GetItemAppleBall, Key::UseItemAppleBall},
    }};
    return items;
}

void ItemLedger::Repair() {
    if (UserData::isMiniGame) return;
    // One item is in one slot at most; a copy in a later slot goes.
    for (int slot = 2; slot <= ItemBag::kSlots; ++slot) {
        int item = UserData::GetItemNumber(slot);
        if (item == 0 || SlotOf(item) == slot) continue;
        UserData::SetItemNumber(slot, 0);
        platform::Log::Warning("item " + std::to_string(item) + " was in two bag slots: slot " +
                               std::to_string(slot) + " is emptied");
    }
    // First every held item counts as found: a pickup writes the slot before its flag.
    for (const auto& row : Items()) {
        if (SlotOf(row.item) == 0 || FlagModel::GetFlag(row.found)) continue;
        FlagModel::SetFlag(row.found, true);
        platform::Log::Warning("item " + std::to_string(row.item) + " was in the bag but not marked found: " +
                               FlagModel::KeyName(static_cast<int>(row.found)) + " is set");
    }
    for (const auto& row : Items()) {
        int slot = SlotOf(row.item);
        bool found = FlagModel::GetFlag(row.found), gone = FlagModel::GetFlag(row.gone);
        if (gone && slot != 0) {
            // The use finished (its flag is written last): the item leaves the bag.
            UserData::SetItemNumber(slot, 0);
            platform::Log::Warning("item " + std::to_string(row.item) + " was used but still in bag slot " +
                                   std::to_string(slot) + ": the slot is emptied");
        } else if (found && !gone && slot == 0) {
            // A use cut off after the bag lost the item but before its flag: the item comes back.
            int empty = SlotOf(0);
            if (empty == 0) {
                platform::Log::Warning("item " + std::to_string(row.item) + " is lost but the bag is full");
                continue;
            }
            UserData::SetItemNumber(empty, row.item);
            platform::Log::Warning("item " + std::to_string(row.item) + " was found, not used and not in the bag: "
                                   "it is back in slot " + std::to_string(empty));
        }
    }
    ItemBag::Repair();
}

}  // namespace sixrooms::state
