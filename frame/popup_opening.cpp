/*
 * Records where each moving part of a popup rests, then drives all parts from one tween value.
 * Every step is worked out from the recorded rest values, not from the current ones, so shares do
 * not multiply up.
 */
#include "frame/popup_opening.h"

#include <memory>
#include <vector>

namespace sixrooms::frame {
namespace {
struct RestPlace {
    platform::NodeRef node;
    platform::Vec3 position, scale;
    bool moves;  // drawn in towards the popup's centre, not only shrunk about its own
};

void Place(const RestPlace& rest, float share) {
    platform::Node* node = rest.node.get();
    if (!node) return;
    // Depth keeps its full value; at share 0.85 a part resting at x 200 stands at 170.
    node->scale = {rest.scale.x * share, rest.scale.y * share, rest.scale.z};
    if (rest.moves) node->position = {rest.position.x * share, rest.position.y * share, rest.position.z};
}
}  // namespace

platform::TweenHandle PopOpen(platform::Node* popup) {
    if (!popup) return {};
    auto parts = std::make_shared<std::vector<RestPlace>>();
    if (platform::Node* card = popup->Find("Card")) {
        parts->push_back({platform::NodeRef(card), card->position, card->scale, false});
    } else {
        for (auto& child : popup->Children())
            if (child->Name() != "Shade")
                parts->push_back({platform::NodeRef(child.get()), child->position, child->scale, true});
    }
    // The tween's copy of this closure shares ownership of the list, which therefore outlives the
    // call.
    auto grow = [parts](float share) {
        for (auto& rest : *parts) Place(rest, share);
    };
    // Applied at once, so the popup is already small before the tween's first step.
    grow(kPopupOpenFrom);
    return platform::Tween::Value(kPopupOpenFrom, 1.f, kPopupOpenTime, grow)
        .SetEase(platform::Ease::OutQuad)
        .Play();
}

}  // namespace sixrooms::frame
