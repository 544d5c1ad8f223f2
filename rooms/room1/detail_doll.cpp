#include "platform/core/tween.h"
#include "rooms/room1/room1_views.h"

namespace sixrooms::rooms {

using state::FlagModel;

std::vector<Hotspot> DetailDollController::Hotspots() {
    return {{"RedCollider", [this] { UseItemWitchDoll(); }}};
}

std::vector<Refresh> DetailDollController::Refreshes() const {
    return {
        If(Key::UseItemWitchDoll, {Off("RedCollider"), On("Red1")}),
        If(Key::WitchDollShow,
           {Off("DollBefore"), On("DollAfter"), Opaque("Blue2"), Opaque("Red2"), Opaque("Green2"), Opaque("Purple2")}),
    };
}

void DetailDollController::UseItemWitchDoll() {
    if (!UseSelected(2, Key::UseItemWitchDoll)) return;
    PlaySE("mono_in");
    ChangeImagesByFlag();
    WitchDollShow();
}

void DetailDollController::AfterActivation() {
    if (FlagModel::GetFlag(Key::UseItemWitchDoll) && !FlagModel::GetFlag(Key::WitchDollShow)) WitchDollShow();
}

void DetailDollController::WitchDollShow() {
    using platform::Tween;
    // The eyes fade in together from 0.8 s to 1.8 s; the dolls' pupils are the lever code of the door.
    platform::TweenSequence::Create()
        .OnStart([this] {
            BeginAnimation();
            FlagModel::SetFlag(Key::WitchDollShow, true);
            if (auto* after = Child("DollAfter")) after->SetActive(true);
        })
        .Append(Tween::Fade(Child("Blue2"), 1, 1).SetDelay(0.8f))
        .Join(Tween::Fade(Child("Red2"), 1, 1))
        .Join(Tween::Fade(Child("Green2"), 1, 1))
        .Join(Tween::Fade(Child("Purple2"), 1, 1))
        .OnComplete([this] {
            EndAnimation();
            ChangeImagesByFlag();
        });
}

}  // namespace sixrooms::rooms
