/*
 * Reads the room number from the view's fields, 1 when absent, and on activation turns it into an
 * arrow code for the manager, if there is one.
 */
#include "rooms/room_stand_in.h"

#include <nlohmann/json.hpp>

#include "frame/object_controller.h"
#include "game/game_manager.h"
#include "state/user_data.h"

namespace sixrooms::rooms {

void RoomStandInController::Configure(const nlohmann::json& fields) { roomNumber = fields.value("room", 1); }

const char* RoomStandInController::ArrowCode(int n) {
    // Index 0 is filler so that room n sits at index n.
    static const char* codes[] = {"N", "R", "LR", "L", "BR", "L", "B"};
    return n >= 1 && n <= 6 ? codes[n] : "N";
}

platform::Sequence RoomStandInController::OnActiveLayout() {
    state::UserData::isDetail = false;
    frame::ObjectController::GetAllGameObject(GetNode());
    if (auto* gameManager = game::GameManager::Current()) gameManager->SetArrow(ArrowCode(roomNumber));
    co_await platform::NextFrame{};
}

}  // namespace sixrooms::rooms
