#include "rooms/room1/room1_views.h"

namespace sixrooms::rooms {

std::vector<Hotspot> DetailFloorHoleController::Hotspots() {
    return {{"Key", [this] { UseItemFishingRod(); }}};
}

std::vector<Refresh> DetailFloorHoleController::Refreshes() const {
    return {If(Key::GetItemKey, {Off("Key")}), InMiniGame({Off("Key")})};
}

void DetailFloorHoleController::UseItemFishingRod() {
    // The rod caught the key but the app ended before it came into the bag: it is taken now.
    if (state::FlagModel::GetFlag(Key::UseItemFishingRod)) {
        if (!state::FlagModel::GetFlag(Key::GetItemKey)) GetItemKey();
        return;
    }
    if (!Selected(9)) {
        ShowText("UseItemFishingRodBefore");
        return;
    }
    UseSelected(9, Key::UseItemFishingRod);
    GetItemKey();
}

void DetailFloorHoleController::GetItemKey() { TakeItem(10, Key::GetItemKey, "GetItemKey"); }

}  // namespace sixrooms::rooms
