/*
 * Turns pointer events into a pressed look and a click. Down and Up shrink and restore the node's
 * scale, while Click runs the listeners first and then the bound operation, looked up afresh each
 * time.
 */
#include "platform/core/button.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/node.h"

namespace platform {

void Button::Configure(const nlohmann::json& fields) {
    // The current value is the fallback, so an absent key leaves the member unchanged.
    operation = fields.value("operation", operation);
    interactable = fields.value("interactable", interactable);
}

bool Button::HandlesPointer(PointerKind kind) const {
    return kind == PointerKind::Click || kind == PointerKind::Down || kind == PointerKind::Up;
}

void Button::OnPointer(PointerKind kind, const PointerEvent&) {
    switch (kind) {
        case PointerKind::Down: Press(); break;
        case PointerKind::Up: Release(); break;
        case PointerKind::Click:
            if (interactable) Click();
            break;
        default: break;
    }
}

void Button::Press() {
    if (!interactable || held_ || !GetNode()) return;
    held_ = true;
    // Saved before shrinking; held_ keeps a second Down from saving the shrunken scale as the
    // resting one. An x of 2 becomes 1.9.
    restScale_ = GetNode()->scale;
    GetNode()->scale = {restScale_.x * kPressedScale, restScale_.y * kPressedScale, restScale_.z};
}

void Button::Release() {
    // interactable is not asked here, so a button switched off while held still gets its scale
    // back.
    if (!held_) return;
    held_ = false;
    if (GetNode()) GetNode()->scale = restScale_;
}

Behaviour* Button::OperationOwner() const {
    if (operation.empty()) return nullptr;
    for (Node* n = GetNode(); n; n = n->Parent()) {
        for (auto& b : n->Behaviours())
            if (b->FindOperation(operation)) return b.get();
    }
    return nullptr;
}

void Button::Click() {
    auto listeners = listeners_;  // a listener may rebind the button
    for (auto& fn : listeners) fn();
    if (operation.empty()) return;
    if (Behaviour* owner = OperationOwner()) {
        auto fn = *owner->FindOperation(operation);
        fn();
    } else {
        Log::Warning("button \"" + GetNode()->Name() + "\" is bound to \"" + operation + "\", which no view offers");
    }
}

}  // namespace platform
