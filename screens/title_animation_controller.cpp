/*
 * Awake builds four tween sequences on picture nodes found by name below this controller's node
 * and keeps their handles in `sequences`. Each builder gets its nodes through Named and returns an
 * empty handle if one is missing, so an absent picture costs only its own animation.
 */
#include "screens/title_animation_controller.h"

#include "platform/core/log.h"
#include "platform/core/node.h"

namespace sixrooms::screens {

using platform::Tween;
using platform::TweenSequence;

platform::NodeRef TitleAnimationController::Named(const std::string& name) const {
    platform::Node* node = GetNode()->FindDescendant(name);
    if (!node) platform::Log::Error("TitleAnimationController: no node \"" + name + "\"");
    return platform::NodeRef(node);
}

void TitleAnimationController::Awake() {
    sequences[0] = PoisonSequence();
    sequences[1] = BlinkSequence("Tears1", "Tears2", 0.5f);
    sequences[2] = MarloSequence();
    sequences[3] = BlinkSequence("Line1", "Line2", 1.0f);
}

TweenSequence TitleAnimationController::PoisonSequence() {
    platform::NodeRef poison = Named("Poison");
    if (!poison) return {};
    // Only the height moves between the two targets, 150 and 120; with the delay, one round lasts
    // 0.5 + 3 + 3 = 6.5 s.
    return TweenSequence::Create()
        .Append(Tween::Scale(poison, {120, 150, 1}, 3).SetDelay(0.5f))
        .Append(Tween::Scale(poison, {120, 120, 1}, 3))
        .SetLoops(kLoops);
}

// The first picture fades out while the second fades in, then back, each after a 0.2 s pause.
TweenSequence TitleAnimationController::BlinkSequence(const std::string& first, const std::string& second,
                                                      float fade) {
    platform::NodeRef a = Named(first), b = Named(second);
    if (!a || !b) return {};
    // With `fade` 0.5 a round lasts 2 x (0.2 + 0.5) = 1.4 s; with 1.0 it lasts 2.4 s.
    return TweenSequence::Create()
        .Append(Tween::Fade(a, 0, fade).SetDelay(0.2f))
        .Join(Tween::Fade(b, 1, fade))
        .Append(Tween::Fade(a, 1, fade).SetDelay(0.2f))
        .Join(Tween::Fade(b, 0, fade))
        .SetLoops(kLoops);
}

TweenSequence TitleAnimationController::MarloSequence() {
    platform::NodeRef marlo = Named("Marlo");
    if (!marlo) return {};
    // The shakes are joined with equal arguments, so size and position tremble over the same time.
    return TweenSequence::Create()
        .Append(Tween::ShakeScale(marlo, 5, 1, 10, 90, true))
        .Join(Tween::ShakePosition(marlo, 5, 1, 10, 90, true))
        .SetLoops(kLoops);
}

}  // namespace sixrooms::screens
