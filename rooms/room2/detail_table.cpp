#include "game/game_manager.h"
#include "platform/core/tween.h"
#include "rooms/room2/room2_views.h"
#include "state/user_data.h"

namespace sixrooms::rooms {

using state::FlagModel;
using state::UserData;

std::vector<Hotspot> DetailTableController::Hotspots() {
    return {
        {"Apple1", [this] { OnClickApple(); }},
        {"Apple3", [this] { UseItemLeaf(); }, Mode::Always, true},
        {"Fruit3", [this] { AppleMove(); }, Mode::MiniGame},
        {"Apple", [this] { GetApple(); }, Mode::MiniGame},
    };
}

std::vector<Refresh> DetailTableController::Refreshes() const {
    return {
        If(Key::OnClickApple, {Off("Apple1"), Off("Apple2"), On("Apple3"), Opaque("Apple3")}),
        InMiniGame({Off("DoNotUse"), On("Apple")}),
        IfApple(3, {Off("Apple")}),
    };
}

void DetailTableController::OnClickApple() {
    BeginAnimation();
    FlagModel::SetFlag(Key::OnClickApple, true);
    if (auto* n = Child("Apple1")) n->SetActive(false);
    if (auto* n = Child("Apple2")) n->SetActive(true);
    if (auto* n = Child("Apple3")) n->SetActive(true);
    Invoke([this] { OnClickAppleSE(); }, 1.0);
    platform::Tween::Fade(Child("Apple3"), 1, 0.5f).SetDelay(1.0f).Play();
}

void DetailTableController::OnClickAppleSE() {
    EndAnimation();
    PlaySE("pyoko");
}

void DetailTableController::UseItemLeaf() {
    if (FlagModel::GetFlag(Key::GetItemLeaf2)) return;
    // The rose leaf was eaten but the chain that gives the gnawed leaf was cut (the view closed, the
    // app ended): the creature tells it again, so the gnawed leaf always arrives.
    if (FlagModel::GetFlag(Key::UseItemLeaf)) {
        ShowText("UseItemLeaf");
        return;
    }
    if (!Selected(3)) {
        ShowText("UseItemLeafBefore");
        return;
    }
    UseSelected(3, Key::UseItemLeaf);
    ShowText("UseItemLeaf");
}

void DetailTableController::AppleMove() { platform::Tween::Move(Child("Fruit3"), {180, 0, -6}, 0.8f).Play(); }

}  // namespace sixrooms::rooms
