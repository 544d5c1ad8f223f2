#pragma once
// Room 2, the room with the bookshelf, and its close-ups.
#include "rooms/view_controller.h"

namespace sixrooms::rooms {

class Room2Controller : public ViewController {
public:
    std::string ClassName() const override { return "Room2Controller"; }
    void BookMove();

protected:
    bool IsRoom() const override { return true; }
    std::string ArrowCode() const override { return "LR"; }
    void BeforeBinding() override;
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
};

// The dwarf picture with the clover thumbtack pinned to it.
class DetailPictureDwarfController : public ViewController {
public:
    std::string ClassName() const override { return "DetailPictureDwarfController"; }
    void GetItemThumbtack();

protected:
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
};

// The table: the apple with the creature that loves rose leaves (apple 3 under a fruit).
class DetailTableController : public ViewController {
public:
    std::string ClassName() const override { return "DetailTableController"; }
    void OnClickApple();
    void OnClickAppleSE();
    void UseItemLeaf();
    void AppleMove();
    void GetApple() { TakeApple(3); }

protected:
    bool CloseRefusedDuringAnimation() const override { return true; }
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
};

// The dried flowers, opened only in the mini game (apple 4).
class DetailDryFlowerController : public ViewController {
public:
    std::string ClassName() const override { return "DetailDryFlowerController"; }
    void GetApple() { TakeApple(4); }

protected:
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
};

// The small door behind the book: the thumbtack knob, the doll, the mouse, the cheese and the hook.
class DetailBookShelfDoorController : public ViewController {
public:
    std::string ClassName() const override { return "DetailBookShelfDoorController"; }
    void Update() override;
    void UseItemThumbtack();
    void SmollDoorOpen();
    void GetItemWitchDoll();
    void MouseMove();
    void UseItemCheese();
    void MouseMoveNeedle();
    void GetItemNeedle();

protected:
    bool CloseRefusedDuringAnimation() const override { return true; }
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
};

}  // namespace sixrooms::rooms
