#include "platform/core/tween.h"
#include "rooms/room2/room2_views.h"
#include "state/user_data.h"

namespace sixrooms::rooms {

using platform::Tween;
using state::FlagModel;
using state::UserData;

namespace {
constexpr platform::Vec3 kRest{0, -2, 4};
}

std::vector<Hotspot> DetailBookShelfDoorController::Hotspots() {
    return {
        {"DoorKnob1", [this] { UseItemThumbtack(); }},
        {"DoorKnob2", [this] { SmollDoorOpen(); }},
        {"DollOpen", [this] { GetItemWitchDoll(); }},
        {"MouseBase", [this] { UseItemCheese(); }, Mode::Always, true},
        {"MouseNeedle", [this] { GetItemNeedle(); }, Mode::Always, true},
    };
}

std::vector<Refresh> DetailBookShelfDoorController::Refreshes() const {
    return {
        If(Key::UseItemThumbtack, {Off("DoorKnob1"), On("DoorKnob2")}),
        If(Key::SmollDoorOpen, {Off("DoorClose"), On("DoorOpen")}),
        If(Key::GetItemWitchDoll, {Off("DollOpen")}),
        If(Key::MouseMove, {Place("MouseBase", kRest)}),
        If(Key::MouseMoveNeedle, {On("MouseNeedle")}),
        If(Key::GetItemNeedle, {Off("MouseNeedle"), Off("MouseFace1"), On("MouseFace2")}),
        InMiniGame({Off("DoorKnob1"), On("DoorKnob2"), Off("MouseBase"), Off("DollClose"), Off("DollOpen")}),
    };
}

void DetailBookShelfDoorController::Update() {
    // Only this view's own children, once its activation has collected them: the mouse comes out when
    // the doll's popup is closed, or on the next visit when the view was left first.
    if (!Activated() || UserData::isAnimation) return;
    // The doll taken is enough: a kill before its popup closed leaves the start flag unwritten.
    bool started = FlagModel::GetFlag(Key::MouseMoveStart) || FlagModel::GetFlag(Key::GetItemWitchDoll);
    if (!UserData::showPopup && started && !FlagModel::GetFlag(Key::MouseMove)) {
        MouseMove();
    } else if (FlagModel::GetFlag(Key::UseItemCheese) && !FlagModel::GetFlag(Key::MouseMoveNeedle)) {
        // The mouse ate the cheese but the app ended before it brought the needle.
        MouseMoveNeedle();
    }
}

void DetailBookShelfDoorController::UseItemThumbtack() {
    if (!UseSelected(1, Key::UseItemThumbtack)) return;
    PlaySE("mono_in");
    ChangeImagesByFlag();
}

void DetailBookShelfDoorController::SmollDoorOpen() {
    FlagModel::SetFlag(Key::SmollDoorOpen, true);
    ChangeImagesByFlag();
}

void DetailBookShelfDoorController::GetItemWitchDoll() { TakeItem(2, Key::GetItemWitchDoll, "GetItemWitchDoll"); }

void DetailBookShelfDoorController::MouseMove() {
    platform::Node* mouse = Child("MouseBase");
    // The flag is set here, not in the tween's first frame, so the per-frame check starts it only once.
    BeginAnimation();
    FlagModel::SetFlag(Key::MouseMove, true);
    platform::TweenSequence::Create()
        .Append(Tween::Move(mouse, {-1.2f, -2, 4}, 0.3f).SetDelay(0.5f))
        .Join(Tween::Rotate(mouse, -20, 0.3f))
        .Append(Tween::Move(mouse, {-1.7f, -2, 4}, 0.3f).SetDelay(0.8f))
        .Join(Tween::Rotate(mouse, 0, 0.3f))
        .Append(Tween::Move(mouse, kRest, 0.5f).SetDelay(0.2f))
        .InsertCallback(2.2f, [] { PlaySE("pyoko"); })
        .OnComplete([this] {
            EndAnimation();
            ChangeImagesByFlag();
        });
}

void DetailBookShelfDoorController::UseItemCheese() {
    if (!FlagModel::GetFlag(Key::MouseMove)) return;
    if (Selected(6)) {
        UseSelected(6, Key::UseItemCheese);
        MouseMoveNeedle();
    } else if (!FlagModel::GetFlag(Key::GetItemNeedle)) {
        if (auto* bubble = Child("MouseFukidashi")) bubble->SetActive(true);
        ShowText("UseItemCheeseBefore");
    } else {
        ShowText("UseItemCheeseAfter");
    }
}

void DetailBookShelfDoorController::MouseMoveNeedle() {
    platform::Node* mouse = Child("MouseBase");
    BeginAnimation();
    if (auto* bubble = Child("MouseFukidashi")) bubble->SetActive(false);
    FlagModel::SetFlag(Key::MouseMoveNeedle, true);
    platform::NodeRef needle(Child("MouseNeedle"));
    platform::TweenSequence::Create()
        .Append(Tween::Move(mouse, {-1.7f, -2, 4}, 0.3f).SetDelay(0.8f))
        .InsertCallback(1.2f, [needle] {
            if (needle) needle->SetActive(true);
        })
        .Append(Tween::Move(mouse, kRest, 0.5f).SetDelay(0.5f))
        .InsertCallback(1.8f, [] { PlaySE("pyoko"); })
        .OnComplete([this] {
            EndAnimation();
            ChangeImagesByFlag();
        });
}

void DetailBookShelfDoorController::GetItemNeedle() { TakeItem(7, Key::GetItemNeedle, "GetItemNeedle"); }

}  // namespace sixrooms::rooms
