#include "platform/core/button.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/node.h"

namespace platform {

void Button::Configure(const nlohmann::json& fields) {
    operation = fields.value("operation", operation);
    interactable = fields.value("interactable", interactable);
}

void Button::OnPointer(PointerKind kind, const PointerEvent&) {
    if (kind == PointerKind::Click && interactable) Click();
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
