#pragma once
// Where each of the sixteen items can be: still lying where it is found, in the bag, or gone (used or
// combined). Each place is told by the flags: the flag set when it is found and the one set when it goes.
#include <array>

#include "state/flag_model.h"

namespace sixrooms::state {

struct ItemPlaces {
    int item = 0;
    FlagModel::Key found;  // set when the item comes into the bag
    FlagModel::Key gone;   // set when it leaves the bag for good
};

class ItemLedger {
public:
    static const std::array<ItemPlaces, 16>& Items();
    static const ItemPlaces& Of(int item) { return Items()[static_cast<size_t>(item - 1)]; }
    // Brings flags and bag into agreement after a pickup or a use was cut off between its writes: an
    // item in the bag counts as found, a gone item leaves the bag, a found item neither in the bag nor
    // gone comes back into it (its use never finished). Story only; one log line per repair.
    static void Repair();
};

}  // namespace sixrooms::state
