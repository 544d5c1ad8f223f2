#pragma once
// Nodes of the display hierarchy. The tree owns its nodes; everything else holds a NodeRef, which reads
// as null once the node is destroyed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/components.h"
#include "platform/core/types.h"

namespace platform {

class Behaviour;
class Node;

using NodePtr = std::shared_ptr<Node>;

// A weak handle to a node.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(const Node* node);  // NOLINT: implicit from a live node is the common case
    Node* get() const;
    Node* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const NodeRef& o) const { return get() == o.get(); }

private:
    std::weak_ptr<Node> node_;
};

class Node : public std::enable_shared_from_this<Node> {
public:
    explicit Node(std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Creates a detached node (not yet in any tree).
    static NodePtr Create(const std::string& name);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Node* Parent() const { return parent_; }
    const std::vector<NodePtr>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Node* Child(int index) const;
    int SiblingIndex() const;

    // Appends `child` (detaching it from any old parent) and runs activation if it becomes active.
    Node* AddChild(NodePtr child);
    // Creates a new child at the end of the children.
    Node* CreateChild(const std::string& name);
    // Detaches this node from its parent (or from the world's roots) and returns ownership.
    NodePtr Detach();

    // The node at the child path below this one ("a/b/c"), or null.
    Node* Find(const std::string& path) const;
    // First descendant (depth-first, parents first) with this name, or null.
    Node* FindDescendant(const std::string& name) const;
    // Calls fn for this node and every descendant, depth-first, parents first.
    void Walk(const std::function<void(Node&)>& fn);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Local transform; y points up, rotation is about z in degrees.
    Vec3 position;
    Vec3 scale{1, 1, 1};
    float rotation = 0;
    // Rectangle size in local units, centred on the position; used for hit areas and layout.
    Vec2 size;

    // Position and scale in world (design) units, from the root down.
    Vec3 WorldPosition() const;
    Vec3 WorldScale() const;
    // Multiplied alpha of this node's pictures and labels' ancestors is not modelled; alpha is per picture.

    std::optional<Picture> picture;
    std::optional<TextLabel> text;
    std::optional<HitArea> hitArea;

    // Behaviours: attach, look up by type, enumerate.
    Behaviour* AddBehaviour(std::unique_ptr<Behaviour> behaviour);
    template <class T, class... Args>
    T* AddBehaviour(Args&&... args) {
        return static_cast<T*>(AddBehaviour(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    template <class T>
    T* GetBehaviour() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetBehaviourInParents() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->GetBehaviour<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }

    // Root nodes only: whether the node survives a scene load, and its drawing order among roots.
    bool survivesSceneLoad = false;
    int sortOrder = 0;

    // True once Engine::Destroy was called (destruction happens at the end of the frame).
    bool DestroyPending() const { return destroyPending_; }

private:
    friend class Engine;
    void PropagateActivation(bool active);
    void RunDestroy();

    std::string name_;
    Node* parent_ = nullptr;
    bool isWorldRoot_ = false;
    std::vector<NodePtr> children_;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

}  // namespace platform
