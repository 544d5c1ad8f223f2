#include "game/game_manager.h"
#include "rooms/room1/room1_views.h"
#include "state/user_data.h"

namespace sixrooms::rooms {

using state::FlagModel;
using state::UserData;

void Room1Controller::BeforeBinding() {
    if (UserData::isMiniGame || UserData::totalTime >= 300) {
        FlagModel::SetFlag(Key::Last60Seconds, false);
        FlagModel::SetFlag(Key::Last300Seconds, false);
    } else if (UserData::totalTime < 60) {
        // Below a minute the five-minute mark stays as it was: the cat despairs only if it was seen then.
        FlagModel::SetFlag(Key::Last60Seconds, true);
    } else {
        FlagModel::SetFlag(Key::Last300Seconds, true);
        FlagModel::SetFlag(Key::Last60Seconds, false);
    }
}

std::vector<Hotspot> Room1Controller::Hotspots() {
    return {
        {"DoorOpen", [this] {
             if (!FlagModel::GetFlag(Key::WitchQuestClear) && !UserData::isMiniGame) return;
             UserData::nowRoomNumber = 4;
             if (gameManager) gameManager->ChangeRoom(4);
         }},
        {"AppleBoxCollider", [this] { OpenView("AppleBox"); }},
        {"FloorHole", [this] { OpenView("FloorHole"); }},
        {"PictureBird", [this] { OpenView("PictureBird"); }},
        {"PictureCard", [this] { OpenView("PictureCard"); }, Mode::Story},
        {"DoorClose", [this] { OpenView("WitchQuest"); }, Mode::Story},
        {"Marlo1", [this] { ShowText("OnClickMarloR1First"); }},
        {"Marlo2", [this] {
             ShowText(FlagModel::GetFlag(Key::Last60Seconds) ? "OnClickMarloR1Third" : "OnClickMarloR1Second");
         }},
    };
}

std::vector<Refresh> Room1Controller::Refreshes() const {
    return {
        If(Key::WitchDollShow, {Off("Doll1"), On("Doll2")}),
        If(Key::WitchQuestClear, {Off("DoorClose"), On("DoorOpen")}),
        If(Key::UseItemApplePlate, {Off("AppleBox1"), On("AppleBox2")}),
        If(Key::Last300Seconds, {Off("Marlo1"), On("Marlo2")}),
        InMiniGame({Off("DoNotUse"), On("DoorOpen"), On("AppleBox2"), On("Doll2")}),
    };
}

}  // namespace sixrooms::rooms
