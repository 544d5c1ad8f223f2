#include "rooms/room3/room3_views.h"

namespace sixrooms::rooms {

std::vector<Hotspot> DetailWallFlowerController::Hotspots() {
    return {{"Leaf", [this] { GetItemLeaf(); }}};
}

std::vector<Refresh> DetailWallFlowerController::Refreshes() const {
    return {If(Key::GetItemLeaf, {Off("Leaf")}), InMiniGame({Off("Leaf")})};
}

void DetailWallFlowerController::GetItemLeaf() { TakeItem(3, Key::GetItemLeaf, "GetItemLeaf"); }

}  // namespace sixrooms::rooms
