#pragma once
// Room 1, the room with the cat, and its close-ups.
#include "rooms/view_controller.h"

namespace sixrooms::rooms {

class Room1Controller : public ViewController {
public:
    std::string ClassName() const override { return "Room1Controller"; }

protected:
    bool IsRoom() const override { return true; }
    std::string ArrowCode() const override { return "R"; }
    // The time marks describe the countdown now running: each activation sets the one that matches.
    void BeforeBinding() override;
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
};

// The shelf with the dolls and the small door whose hollow takes the apple plate.
class DetailAppleBoxController : public ViewController {
public:
    std::string ClassName() const override { return "DetailAppleBoxController"; }
    void UseItemApplePlate();
    void AppleBoxDoorOpen();
    void GetItemCheese();
    void UseItemDriver();
    void GetItemPerfume();

protected:
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
};

// The row of witch dolls; the red doll makes their eyes show.
class DetailDollController : public ViewController {
public:
    std::string ClassName() const override { return "DetailDollController"; }
    void UseItemWitchDoll();
    void WitchDollShow();

protected:
    bool CloseRefusedDuringAnimation() const override { return true; }
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
    // The doll went in but the app ended before the eyes showed: they show now.
    void AfterActivation() override;
};

// The hole in the floor with the key out of reach.
class DetailFloorHoleController : public ViewController {
public:
    std::string ClassName() const override { return "DetailFloorHoleController"; }
    void UseItemFishingRod();
    void GetItemKey();

protected:
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
};

// The framed picture of the bird (apple 1 of the mini game).
class DetailPictureBirdController : public ViewController {
public:
    std::string ClassName() const override { return "DetailPictureBirdController"; }
    void GetApple() { TakeApple(1); }

protected:
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
};

// The bird close up, where the gnawed leaf is laid.
class DetailBirdController : public ViewController {
public:
    std::string ClassName() const override { return "DetailBirdController"; }
    void UseItemLeaf2();

protected:
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
};

}  // namespace sixrooms::rooms
