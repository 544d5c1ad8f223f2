#include "platform/core/tween.h"
#include "rooms/room4/room4_views.h"

namespace sixrooms::rooms {

std::vector<Hotspot> DetailPictureCanvasController::Hotspots() {
    return {
        {"EaselCollider", [this] { OpenView("Easel"); }, Mode::Story},
        {"PaletteCollider", [this] { OpenView("PaletteQuest"); }, Mode::Story},
        {"Apple1", [this] { GetItemApplePlate(); }},
        {"CanvasBase", [this] { CanvasMove(); }, Mode::MiniGame},
        {"Apple", [this] { GetApple(); }, Mode::MiniGame},
    };
}

std::vector<Refresh> DetailPictureCanvasController::Refreshes() const {
    return {
        If(Key::PaletteQuestClear, {On("PaletteAfter"), On("Picture")}),
        If(Key::GetItemApplePlate, {Off("Apple1"), On("Apple2")}),
        InMiniGame(
            {Off("DoNotUse"), On("Apple"), On("PaletteAfter"), On("Picture"), Off("Apple1"), On("Apple2")}),
        IfApple(6, {Off("Apple")}),
    };
}

void DetailPictureCanvasController::GetItemApplePlate() {
    TakeItem(5, Key::GetItemApplePlate, "GetItemApplePlate");
}

void DetailPictureCanvasController::CanvasMove() {
    platform::Tween::Move(Child("CanvasBase"), {0, 115, -6}, 0.5f).Play();
}

}  // namespace sixrooms::rooms
