#include "platform/core/tween.h"
#include "rooms/room4/room4_views.h"
#include "state/user_data.h"

namespace sixrooms::rooms {

using platform::Tween;
using state::FlagModel;
using state::UserData;

std::vector<Hotspot> Room4Controller::Hotspots() {
    return {
        {"WoodBoxQuest2", [this] { OpenView("Memo"); }, Mode::Story, true},
        {"PictureBase", [this] { OpenView("PictureCanvas"); }, Mode::Always, true},
        {"WoodBoxQuest1",
         [this] {
             if (UserData::isMiniGame) {
                 WoodBoxOpen();
             } else {
                 OpenView("WoodBoxQuest");
             }
         },
         Mode::Always, true},
        {"Mushroom1", [this] { UseItemCarpet(); }},
        {"Mushroom2", [this] { UseItemPerfume(); }},
        {"Ball", [this] { GetItemAppleBall(); }, Mode::Always, true},
    };
}

std::vector<Refresh> Room4Controller::Refreshes() const {
    return {
        If(Key::WoodBoxQuestClear, {Off("WoodBoxQuest1"), On("WoodBoxQuest2")}),
        If(Key::PaletteQuestClear, {Off("Palette1"), On("Palette2")}),
        If(Key::ShowPicture, {On("Picture1"), Opaque("Picture1")}),
        If(Key::GetItemApplePlate, {Off("Picture1"), On("Picture2")}),
        If(Key::UseItemCarpet, {Off("Mushroom1"), On("Mushroom2")}),
        If(Key::UseItemPerfume, {Off("Mushroom2"), On("Mushroom3"), Opaque("Mushroom3")}),
        If(Key::GetItemAppleBall, {Off("Ball")}),
        InMiniGame({Off("DoNotUse"), On("Mushroom3"), Opaque("Mushroom3"), On("Picture2"), On("Palette2")}),
    };
}

void Room4Controller::ShowPicture() {
    if (!FlagModel::GetFlag(Key::PaletteQuestClear) || FlagModel::GetFlag(Key::ShowPicture)) return;
    FlagModel::SetFlag(Key::ShowPicture, true);
    platform::Node* picture = Child("Picture1");
    if (!picture) return;
    picture->SetActive(true);
    PlaySE("holy");
    Tween::Fade(picture, 1, 1).SetDelay(1).Play();
}

void Room4Controller::UseItemCarpet() {
    if (Selected(15)) {
        UseSelected(15, Key::UseItemCarpet);
        PlaySE("mono_in");
        ChangeImagesByFlag();
    } else if (Selected(14)) {
        ShowText("NotUseItemCarpet");
    }
}

void Room4Controller::UseItemPerfume() {
    if (!UseSelected(14, Key::UseItemPerfume)) return;
    GrowUpMushroom();
}

void Room4Controller::GrowUpMushroom() {
    // The shine hides the swap of the wrapped mushroom for the grown one; the refresh waits for the end,
    // so the wrapped one stays until 1.7 s.
    platform::TweenSequence::Create()
        .OnStart([this] {
            BeginAnimation();
            if (auto* shine = Child("MushroomShine")) shine->SetActive(true);
            if (auto* grown = Child("Mushroom3")) grown->SetActive(true);
            PlaySE("Katudon");
        })
        .Append(Tween::Fade(Child("MushroomShine"), 1, 1).SetDelay(0.5f))
        .Append(Tween::Fade(Child("MushroomShine"), 0, 1).SetDelay(0.8f))
        .Join(Tween::Fade(Child("Mushroom3"), 1, 1))
        .InsertCallback(1.7f,
                        [this] {
                            if (auto* wrapped = Child("Mushroom2")) wrapped->SetActive(false);
                        })
        .OnComplete([this] {
            EndAnimation();
            ChangeImagesByFlag();
        });
}

void Room4Controller::GetItemAppleBall() {
    if (!FlagModel::GetFlag(Key::UseItemPerfume)) {
        ShowText("UseItemPerfumeBefore");
        return;
    }
    TakeItem(16, Key::GetItemAppleBall, "GetItemAppleBall");
}

void Room4Controller::WoodBoxOpen() {
    if (auto* locked = Child("WoodBoxQuest1")) locked->SetActive(false);
    if (auto* open = Child("WoodBoxQuest2")) open->SetActive(true);
}

}  // namespace sixrooms::rooms
