#pragma once
// The bag as saved: six slots "Item1".."Item6" and their count "ItemCount", kept in agreement.
namespace sixrooms::state {

class ItemBag {
public:
    static constexpr int kSlots = 6;
    static constexpr int kLastItem = 16;

    static bool IsItemNumber(int number) { return number >= 1 && number <= kLastItem; }
    // Empties every slot that holds no item number and makes "ItemCount" and the full-bag flag agree
    // with the slots; each repair writes one log line. Returns the number of items held.
    static int Repair();
    // Whether a slot holds the item.
    static bool Holds(int itemNumber);
    // The six slots emptied, slot 1 first, then the count set to 0.
    static void Empty();
};

}  // namespace sixrooms::state
