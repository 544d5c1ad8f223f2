/*
 * Checks and clears the six saved bag slots through UserData, treating the slots as the truth and
 * deriving both the count and the full-bag flag from them. Slots are repaired first, since the
 * other two values depend on how many real items remain.
 */
#include "state/item_bag.h"

#include <string>

#include "platform/core/log.h"
#include "state/flag_model.h"
#include "state/user_data.h"

namespace sixrooms::state {

int ItemBag::Repair() {
    int held = 0;
    for (int slot = 1; slot <= kSlots; ++slot) {
        int item = UserData::GetItemNumber(slot);
        if (item == 0) continue;
        if (IsItemNumber(item)) {
            ++held;
            continue;
        }
        // Not counted in held, so with five items and a 17 in the sixth slot the count becomes 5
        // and the full-bag flag is cleared.
        UserData::SetItemNumber(slot, 0);
        platform::Log::Warning("bag slot " + std::to_string(slot) + " held " + std::to_string(item) +
                               ", which is no item: the slot is emptied");
    }
    int count = UserData::GetInt("ItemCount");
    if (count != held) {
        UserData::SetInt("ItemCount", held);
        platform::Log::Warning("\"ItemCount\" was " + std::to_string(count) + " for " + std::to_string(held) +
                               " items in the bag: it is set to " + std::to_string(held));
    }
    bool full = held == kSlots;
    if (FlagModel::GetFlag(FlagModel::Key::ItemMax) != full) {
        // A damaged flag string may hold the flag more than once, and a clear takes one copy at a time.
        while (FlagModel::GetFlag(FlagModel::Key::ItemMax) != full)
            FlagModel::SetFlag(FlagModel::Key::ItemMax, full);
        platform::Log::Warning(std::string("the full-bag flag did not match the bag: it is ") +
                               (full ? "set" : "cleared"));
    }
    return held;
}

bool ItemBag::Holds(int itemNumber) {
    // Needed because 0 marks an empty slot: without this test, asking for item 0 would succeed
    // whenever the bag had room.
    if (!IsItemNumber(itemNumber)) return false;
    for (int slot = 1; slot <= kSlots; ++slot)
        if (UserData::GetItemNumber(slot) == itemNumber) return true;
    return false;
}

void ItemBag::Empty() {
    for (int slot = 1; slot <= kSlots; ++slot) UserData::SetItemNumber(slot, 0);
    UserData::SetInt("ItemCount", 0);
}

}  // namespace sixrooms::state
