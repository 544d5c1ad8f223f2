#pragma once
// Room 3, the room with the stairs, and its close-ups.
#include "rooms/view_controller.h"

namespace sixrooms::rooms {

class Room3Controller : public ViewController {
public:
    std::string ClassName() const override { return "Room3Controller"; }
    void GetItemFishingRod();
    void UseItemKey();
    void BarrelMove();
    void GetApple() { TakeApple(5); }

protected:
    bool IsRoom() const override { return true; }
    std::string ArrowCode() const override { return "L"; }
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
};

// The barrel under the stairs: its lid breaks with the hammer and shows the heart crystal ball.
class DetailBarrelController : public ViewController {
public:
    std::string ClassName() const override { return "DetailBarrelController"; }
    void UseItemHammer();
    void GetItemHeartBall();

protected:
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
};

// The rose growing behind the opened wall window, with its leaf.
class DetailWallFlowerController : public ViewController {
public:
    std::string ClassName() const override { return "DetailWallFlowerController"; }
    void GetItemLeaf();

protected:
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
};

}  // namespace sixrooms::rooms
