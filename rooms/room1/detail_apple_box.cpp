#include "rooms/room1/room1_views.h"
#include "state/user_data.h"

namespace sixrooms::rooms {

using state::FlagModel;
using state::UserData;

std::vector<Hotspot> DetailAppleBoxController::Hotspots() {
    return {
        {"DollCollider", [this] { OpenView("Doll"); }, Mode::Story},
        {"DoorApple1", [this] { UseItemApplePlate(); }},
        {"DoorApple2", [this] { AppleBoxDoorOpen(); }},
        {"Cheese", [this] { GetItemCheese(); }},
        {"InDoor", [this] { UseItemDriver(); }},
        {"Perfume", [this] { GetItemPerfume(); }},
        {"Apple", [this] { TakeApple(2); }, Mode::MiniGame},
    };
}

std::vector<Refresh> DetailAppleBoxController::Refreshes() const {
    return {
        If(Key::WitchDollShow, {Off("Doll1"), On("Doll2")}),
        If(Key::UseItemApplePlate, {Off("DoorApple1"), On("DoorApple2")}),
        If(Key::GetItemCheese, {Off("Cheese")}),
        If(Key::UseItemDriver, {Off("InDoor"), On("Perfume")}),
        If(Key::GetItemPerfume, {Off("Perfume")}),
        InMiniGame({Off("Doll1"), On("Doll2"), Off("DoorApple1"), On("DoorApple2"), Off("Cheese"), Off("InDoor"),
                    Off("Perfume"), On("Apple")}),
        IfApple(2, {Off("Apple")}),
    };
}

void DetailAppleBoxController::UseItemApplePlate() {
    if (!UseSelected(5, Key::UseItemApplePlate)) return;
    PlaySE("mono_in");
    ChangeImagesByFlag();
}

void DetailAppleBoxController::AppleBoxDoorOpen() {
    if (!FlagModel::GetFlag(Key::UseItemApplePlate) && !UserData::isMiniGame) return;
    if (auto* closed = Child("DoorClose")) closed->SetActive(false);
    if (auto* open = Child("DoorOpen")) open->SetActive(true);
    PlaySE("small_door");
    ChangeImagesByFlag();
}

void DetailAppleBoxController::GetItemCheese() { TakeItem(6, Key::GetItemCheese, "GetItemCheese"); }

void DetailAppleBoxController::UseItemDriver() {
    if (!UseSelected(13, Key::UseItemDriver)) return;
    PlaySE("driver");
    ChangeImagesByFlag();
}

void DetailAppleBoxController::GetItemPerfume() { TakeItem(14, Key::GetItemPerfume, "GetItemPerfume"); }

}  // namespace sixrooms::rooms
