#pragma once
// Behaviours: code attached to nodes with a lifecycle (awake, enable, start, update, disable, destroy),
// pointer-event hooks, and the resumable sequences they own.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/sequence.h"

namespace platform {

class Node;

enum class PointerKind { Down, Up, Click, Enter, Exit };

// What a pointer event carries: the screen position and the node that was hit.
struct PointerEvent {
    float x = 0, y = 0;
    Node* hit = nullptr;
};

class Behaviour {
public:
    virtual ~Behaviour();
    Node* GetNode() const { return node_; }
    // The class name under which templates name this behaviour.
    virtual std::string ClassName() const = 0;

    bool enabled = true;

    // Lifecycle hooks, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults do nothing and say so: a behaviour that keeps them (or calls them when it has nothing
    // to do this frame) lets the window sleep until something is due.
    virtual void Update() { idleHook_ = true; }
    virtual void AnimationUpdate(float /*dt*/) { idleHook_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Template fields ("fields" in the template's behaviour entry).
    virtual void Configure(const nlohmann::json& /*fields*/) {}

    // Pointer events: a behaviour says which kinds it takes; the event goes to the first node, from the
    // hit node up through its parents, that has a behaviour taking that kind.
    virtual bool HandlesPointer(PointerKind /*kind*/) const { return false; }
    virtual void OnPointer(PointerKind /*kind*/, const PointerEvent& /*event*/) {}

    // Starts a sequence owned by this behaviour: it runs at once up to its first wait, and stops when
    // the node is deactivated or destroyed.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(const SequenceHandle& handle) { handle.Stop(); }
    void StopAllSequences();
    // Calls fn after `seconds` of scaled time (a delayed call, owned like a sequence).
    SequenceHandle Invoke(std::function<void()> fn, double seconds);

    // Operations that view buttons may name ("operation" of a Button in a template).
    void RegisterOperation(const std::string& name, std::function<void()> fn);
    const std::function<void()>* FindOperation(const std::string& name) const;
    const std::map<std::string, std::function<void()>>& Operations() const { return operations_; }

private:
    friend class Node;
    Node* node_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool idleHook_ = false;  // set by the default Update/AnimationUpdate: nothing ran
    std::vector<std::weak_ptr<SequenceRunner>> sequences_;
    std::map<std::string, std::function<void()>> operations_;
    friend class Engine;
};

}  // namespace platform
