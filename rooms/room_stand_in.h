#pragma once
// A room until its own view is drawn: a plain room picture with its number, which sets the room's
// arrows as the house's plan has them and marks the room view as shown.
#include "frame/layout_controller.h"

namespace sixrooms::rooms {

class RoomStandInController : public frame::LayoutController {
public:
    std::string ClassName() const override { return "RoomStandInController"; }
    void Configure(const nlohmann::json& fields) override;
    platform::Sequence OnActiveLayout() override;
    // The arrow code of room n: 1 "R", 2 "LR", 3 "L", 4 "BR", 5 "L", 6 "B".
    static const char* ArrowCode(int roomNumber);
    int roomNumber = 1;
};

}  // namespace sixrooms::rooms
