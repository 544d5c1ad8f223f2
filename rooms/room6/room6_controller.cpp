/*
 * Taps set story flags, and the refresh turns those flags into visible or hidden children. Solving
 * the mirror close-up sets MirrorClear; the next activation of this view then plays the cat's
 * sequence, which sets BossMove, and BossMove is what lets the door end the game. The carpet is a
 * separate chain of two taps: the first swaps Carpet1 for Carpet2, the second takes the item.
 */
#include "frame/layout_controller.h"
#include "platform/core/tween.h"
#include "rooms/room6/room6_views.h"
#include "state/user_data.h"

namespace sixrooms::rooms {

using platform::Tween;
using state::FlagModel;

std::vector<Hotspot> Room6Controller::Hotspots() {
    return {
        {"MirrorFlameCollider", [this] { OpenView("Mirror"); }, Mode::Always, true},
        {"Pie", [this] { OpenView("Pie"); }, Mode::Story, true},
        {"Shelf", [this] { OpenView("Shelf"); }, Mode::Always, true},
        {"Carpet1", [this] { ChangeCarpet(); }},
        {"Carpet2", [this] { GetItemCarpet(); }},
        {"Door", [this] { GameClear(); }, Mode::Always, true},
    };
}

// Row order matters. With ChangeMirror and MirrorClear both set, the later row puts Mirror2 out
// and brings Mirror1 back. The mini-game row stands last so that BossCat is off and Shelf is on
// even after BossMove.
std::vector<Refresh> Room6Controller::Refreshes() const {
    return {
        If(Key::ChangeCarpet, {Off("Carpet1"), On("Carpet2")}),
        If(Key::GetItemCarpet, {Off("Carpet2")}),
        If(Key::UseItemHeartBall, {On("BallHeart")}),
        If(Key::UseItemAppleBall, {On("BallApple")}),
        If(Key::ChangeMirror, {Off("MirrorFlame1"), On("MirrorFlame2"), Off("Mirror1"), On("Mirror2")}),
        If(Key::MirrorClear, {Off("MirrorFlame2"), On("MirrorFlame3"), Off("Mirror2"), On("Mirror1")}),
        If(Key::BossMove, {Off("Shelf"), On("BossCat"), Opaque("BossCat"), Resize("BossCat", kBossCatScale),
                           Place("BossCat", kBossCatEnd)}),
        InMiniGame({Off("DoNotUse"), On("MirrorFlame2"), Off("BossCat"), On("Shelf")}),
    };
}

void Room6Controller::AfterActivation() {
    if (FlagModel::GetFlag(Key::MirrorClear) && !FlagModel::GetFlag(Key::BossMove)) BossMove();
}

void Room6Controller::ChangeCarpet() {
    FlagModel::SetFlag(Key::ChangeCarpet, true);
    ShowText("ChangeCarpet");
    ChangeImagesByFlag();
}

// With a full bag the flag stays unset, so Carpet2 remains and can be tapped again.
void Room6Controller::GetItemCarpet() {
    TakeItem(15, Key::GetItemCarpet, "GetItemCarpet");
}

void Room6Controller::BossMove() {
    // The flag comes first: a restart in the middle shows the end pose instead of playing it again.
    FlagModel::SetFlag(Key::BossMove, true);
    platform::NodeRef cat(Child("BossCat")), shelf(Child("Shelf"));
    platform::NodeRef bubble(Child("Fukidashi")), bubbleAfter(Child("FukidashiAfter"));
    auto show = [](const platform::NodeRef& node, bool on) {
        if (node) node->SetActive(on);
    };
    constexpr float kY = -140, kZ = -14;
    // Delays count towards the timeline: the steps up to the cat's arrival at x 50 take 1.5 + 1 +
    // 2.4 + 0.9 = 5.8 s, so the sound at 5.7 s falls just before the shelf starts to slide. The
    // callback at 7 s lies past the last tween and keeps the animation guard held until then.
    platform::TweenSequence::Create()
        .OnStart([this, cat, show] {
            BeginAnimation();
            show(cat, true);
        })
        .Append(Tween::Fade(cat, 1, 1).SetDelay(0.5f))
        .Append(Tween::Move(cat, {0, kY, kZ}, 0.5f).SetDelay(0.5f))
        .Join(Tween::Scale(cat, kBossCatScale, 0.5f))
        .Append(Tween::Move(cat, {-50, kY, kZ}, 0.4f).SetDelay(2))
        .Append(Tween::Move(cat, {50, kY, kZ}, 0.4f).SetDelay(0.5f))
        .Append(Tween::Move(cat, {0, kY, kZ}, 0.2f))
        .Join(Tween::Move(shelf, {300, 0, -20}, 0.4f))
        .InsertCallback(2.5f, [bubble, show] { show(bubble, true); })
        .InsertCallback(3.5f, [bubble, show] { show(bubble, false); })
        .InsertCallback(5.7f, [] { PlaySE("bom"); })
        .InsertCallback(7.0f, [bubbleAfter, show] { show(bubbleAfter, true); })
        .OnComplete([this] { EndAnimation(); });
}

void Room6Controller::GameClear() {
    // BossMove is set before the sequence plays, so it is the door row's refusal during animation
    // that holds the door until the end.
    if (!FlagModel::GetFlag(Key::BossMove)) return;
    FlagModel::SetFlag(Key::GameClear, true);
    frame::LayoutController::ChangeScene("MangaScene");
}

}  // namespace sixrooms::rooms
