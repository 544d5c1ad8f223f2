#include "rooms/room3/room3_views.h"

namespace sixrooms::rooms {

// The lid lies over the ball, so the ball is reached only once the lid is gone.
std::vector<Hotspot> DetailBarrelController::Hotspots() {
    return {
        {"Door", [this] { UseItemHammer(); }},
        {"Ball", [this] { GetItemHeartBall(); }},
    };
}

std::vector<Refresh> DetailBarrelController::Refreshes() const {
    return {If(Key::UseItemHammer, {Off("Door")}), If(Key::GetItemHeartBall, {Off("Ball")})};
}

void DetailBarrelController::UseItemHammer() {
    if (!UseSelected(11, Key::UseItemHammer)) {
        ShowText("UseItemHammerBefore");
        return;
    }
    PlaySE("tonkachi");
    ChangeImagesByFlag();
}

void DetailBarrelController::GetItemHeartBall() { TakeItem(12, Key::GetItemHeartBall, "GetItemHeartBall"); }

}  // namespace sixrooms::rooms
