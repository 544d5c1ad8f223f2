#include "game/game_manager.h"
#include "platform/core/tween.h"
#include "rooms/room3/room3_views.h"
#include "state/user_data.h"

namespace sixrooms::rooms {

using state::FlagModel;
using state::UserData;

std::vector<Hotspot> Room3Controller::Hotspots() {
    return {
        // Shown only once the key opened it (or in the mini game); every passage marks room 6 as visited.
        {"DoorOpen", [this] {
             UserData::nowRoomNumber = 6;
             FlagModel::SetFlag(Key::FirstVisitRoom6, true);
             if (gameManager) gameManager->ChangeRoom(6);
         }},
        {"Barrel", [this] {
             if (UserData::isMiniGame) {
                 BarrelMove();
             } else {
                 OpenView("Barrel");
             }
         }},
        {"Card", [this] { OpenView("CardHat"); }},
        {"WallDoorQuest1", [this] { OpenView("WallDoorQuest"); }},
        {"WallDoorQuest2", [this] { OpenView("WallFlower"); }},
        {"FishingRod", [this] { GetItemFishingRod(); }},
        {"DoorClose", [this] { UseItemKey(); }},
        {"Apple", [this] { GetApple(); }, Mode::MiniGame},
    };
}

std::vector<Refresh> Room3Controller::Refreshes() const {
    return {
        If(Key::WallDoorQuestClear, {Off("WallDoorQuest1"), On("WallDoorQuest2")}),
        If(Key::GetItemLeaf, {Off("Flower1"), On("Flower2")}),
        If(Key::GetItemFishingRod, {Off("FishingRod")}),
        If(Key::UseItemKey, {Off("DoorClose"), On("DoorOpen")}),
        InMiniGame({Off("DoNotUse"), On("WallDoorQuest2"), Off("Flower1"), On("Flower2"), On("DoorOpen")}),
        IfApple(5, {Off("Apple")}),
    };
}

void Room3Controller::GetItemFishingRod() { TakeItem(8, Key::GetItemFishingRod, "GetItemFishingRod"); }

void Room3Controller::UseItemKey() {
    if (!UseSelected(10, Key::UseItemKey)) {
        ShowText("UseItemKeyBefore");
        return;
    }
    ShowText("UseItemKey");
    ChangeImagesByFlag();
}

// The barrel's spot moves with it, so the apple it uncovers can be tapped.
void Room3Controller::BarrelMove() { platform::Tween::Move(Child("BarrelPos"), {100, 0, 0}, 0.5f).Play(); }

}  // namespace sixrooms::rooms
