#pragma once
// The short opening motion of a popup: its card grows from a little smaller to its size as it appears.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/node.h"
#include "platform/core/tween.h"

namespace sixrooms::frame {

// How long a popup takes to open, and the share of its size it opens from.
inline constexpr float kPopupOpenTime = 0.15f;
inline constexpr float kPopupOpenFrom = 0.85f;

// Grows the popup's card to its size in kPopupOpenTime: its child "Card" when it has one (about the
// card's centre), else every child but the screen-wide "Shade", drawn in towards the popup's centre as
// one card would be. Each part ends exactly at the place and scale it had when called.
platform::TweenHandle PopOpen(platform::Node* popup);

// Put on a popup's root: the popup opens with PopOpen each time it is shown.
class PopupOpening : public platform::Behaviour {
public:
    std::string ClassName() const override { return "PopupOpening"; }
    void OnEnable() override { opening = PopOpen(GetNode()); }
    // A popup hidden mid-motion comes back at its full size next time.
    void OnDisable() override { opening.Kill(true); }

private:
    platform::TweenHandle opening;
};

}  // namespace sixrooms::frame
