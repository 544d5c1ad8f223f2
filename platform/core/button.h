#pragma once
// A plain button: a click on its node calls its listeners and the operation it is bound to, which is
// looked up on the behaviours of the node and its parents (the view's layout registers it).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/types.h"

namespace platform {

class Button : public Behaviour {
public:
    Button() = default;
    explicit Button(std::string operation) : operation(std::move(operation)) {}
    std::string ClassName() const override { return "Button"; }
    void Configure(const nlohmann::json& fields) override;
    bool HandlesPointer(PointerKind kind) const override;
    void OnPointer(PointerKind kind, const PointerEvent& event) override;
    void OnDisable() override { Release(); }

    // Runs the listeners and the bound operation, as a click does.
    void Click();
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // The behaviour up the parents that offers the bound operation, or null.
    Behaviour* OperationOwner() const;

    std::string operation;
    bool interactable = true;
    // While held, the button shows that it is pressed: drawn at this share of its size.
    static constexpr float kPressedScale = 0.95f;
    bool IsHeld() const { return held_; }

private:
    void Press();
    void Release();
    bool held_ = false;
    Vec3 restScale_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace platform
