/*
 * Base opens the doll close-up in the story only; Apple answers in the mini game, and the later
 * row hides it once taken.
 */
#include "rooms/room6/room6_views.h"

namespace sixrooms::rooms {

std::vector<Hotspot> DetailShelfController::Hotspots() {
    return {
        {"Base", [this] { OpenView("RabbitDoll"); }, Mode::Story},
        {"Apple", [this] { GetApple(); }, Mode::MiniGame},
    };
}

std::vector<Refresh> DetailShelfController::Refreshes() const {
    return {InMiniGame({On("Apple")}), IfApple(10, {Off("Apple")})};
}

}  // namespace sixrooms::rooms
