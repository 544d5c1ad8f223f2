#pragma once
// Room 4, the room with the mushrooms, and its canvas close-up. The easel and the memo are picture-only
// views; the palette and the wooden box are code locks.
#include "rooms/view_controller.h"

namespace sixrooms::rooms {

class Room4Controller : public ViewController {
public:
    std::string ClassName() const override { return "Room4Controller"; }
    void ShowPicture();
    void UseItemCarpet();
    void UseItemPerfume();
    void GrowUpMushroom();
    void GetItemAppleBall();
    void WoodBoxOpen();

protected:
    bool IsRoom() const override { return true; }
    std::string ArrowCode() const override { return "BR"; }
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
    // The painting fades in once, on the first activation after the palette was solved.
    void AfterActivation() override { ShowPicture(); }
};

// The easel corner: the easel with its painting, the big canvas and the palette (apple 6 behind the
// canvas in the mini game).
class DetailPictureCanvasController : public ViewController {
public:
    std::string ClassName() const override { return "DetailPictureCanvasController"; }
    void GetItemApplePlate();
    void CanvasMove();
    void GetApple() { TakeApple(6); }

protected:
    std::vector<Hotspot> Hotspots() override;
    std::vector<Refresh> Refreshes() const override;
};

}  // namespace sixrooms::rooms
