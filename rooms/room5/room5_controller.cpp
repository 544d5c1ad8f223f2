#include "platform/core/tween.h"
#include "rooms/room5/room5_views.h"
#include "state/user_data.h"

namespace sixrooms::rooms {

using state::FlagModel;
using state::UserData;

std::vector<Hotspot> Room5Controller::Hotspots() {
    return {
        {"ClockBase", [this] { OpenView("Clock"); }},
        {"Flag1", [this] { OpenView("Flag"); }, Mode::MiniGame},
        {"Flag2", [this] { OpenView("Flag"); }, Mode::Story},
        {"HintPaper", [this] { OpenView("HintPaper"); }},
        {"RabbitBox1", [this] { OpenView("RabbitBoxQuest"); }},
        {"RabbitBox2", [this] { RabbitBoxOpen(); }},
        {"RabbitBox3", [this] { GetItemHammer(); }},
        {"Cushion", [this] { OnClickCushion(); }},
        // The cushion is back in its place in every new room view, so its slide is allowed again.
        Step([] { FlagModel::SetFlag(Key::OnClickCushion, false); }),
        {"Apple", [this] { GetApple(); }, Mode::MiniGame},
    };
}

std::vector<Refresh> Room5Controller::Refreshes() const {
    return {
        If(Key::RabbitBoxQuestClear, {Off("RabbitBox1"), On("RabbitBox2")}),
        If(Key::RabbitBoxOpen, {Off("RabbitBox2"), On("RabbitBox3")}),
        If(Key::GetItemHammer, {Off("RabbitBox3"), On("RabbitBox4")}),
        If(Key::ClockQuestClear, {Off("Clock1"), On("Clock2")}),
        If(Key::GetItemDriver, {Off("Clock2"), On("Clock3")}),
        InMiniGame({Off("DoNotUse"), On("RabbitBox2"), On("Apple")}),
        IfApple(7, {Off("Apple")}),
    };
}

void Room5Controller::OnClickCushion() {
    if (FlagModel::GetFlag(Key::OnClickCushion)) return;
    FlagModel::SetFlag(Key::OnClickCushion, true);
    platform::Tween::Move(Child("Cushion"), {0, 80, -10}, 0.5f).Play();
}

void Room5Controller::RabbitBoxOpen() {
    if (UserData::isMiniGame) {
        if (auto* closed = Child("RabbitBox2")) closed->SetActive(false);
        if (auto* empty = Child("RabbitBox4")) empty->SetActive(true);
        return;
    }
    FlagModel::SetFlag(Key::RabbitBoxOpen, true);
    ChangeImagesByFlag();
}

void Room5Controller::GetItemHammer() { TakeItem(11, Key::GetItemHammer, "GetItemHammer"); }

}  // namespace sixrooms::rooms
