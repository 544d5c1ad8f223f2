#pragma once
// Room 5, the room with the sofa, and its close-ups (the locks and the hint paper are shared classes).
#include "rooms/view_controller.h"

namespace sixrooms::rooms {

class Room5Controller : public ViewController {
public:
    std::string ClassName() const override { return "Room5Controller"; }
    // The cushion slides aside once per visit; the template puts it back on every activation.
    void OnClickCushion();
    void RabbitBoxOpen();
    void GetItemHammer();
    void GetApple() { TakeApple(7); }

protected:
    bool IsRoom() const override { return true; }
    std::string ArrowCode() const override { return "L"; }
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
};

// The owl clock with its door, behind which the screwdriver lies.
class DetailClockController : public ViewController {
public:
    std::string ClassName() const override { return "DetailClockController"; }
    void GetItemDriver();
    // In the mini game the door opens on a tap, with no lock and nothing behind it.
    void ClockDoorOpen();

protected:
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
};

// The garland of numbered flags (apple 8 of the mini game).
class DetailFlagController : public ViewController {
public:
    std::string ClassName() const override { return "DetailFlagController"; }
    void GetApple() { TakeApple(8); }

protected:
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
};

}  // namespace sixrooms::rooms
