/*
 * Keeps a tree in which parents own their children through shared pointers and children point back
 * with a plain pointer. A node is active when it and all its ancestors are switched on and the
 * topmost is a root of the world. SetActive compares that state before and after its change, and
 * when it differs PropagateActivation tells the behaviours of the subtree. Callbacks may change
 * the tree, so the walks that run them go over copies of the child lists.
 */
#include "platform/core/node.h"

#include <algorithm>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"

namespace platform {

// A node not yet owned by a shared pointer, as inside its own constructor, gives a reference that
// reads as null.
NodeRef::NodeRef(const Node* node) {
    if (node) node_ = const_cast<Node*>(node)->weak_from_this();
}

// The lock ends on return, so the pointer keeps nothing alive; hold the NodeRef rather than the
// result across frames or callbacks.
Node* NodeRef::get() const {
    auto p = node_.lock();
    return p ? p.get() : nullptr;
}

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Behaviours go first: they may still look at their node while stopping their sequences.
    behaviours_.clear();
    children_.clear();
}

NodePtr Node::Create(const std::string& name) { return std::make_shared<Node>(name); }

Node* Node::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

int Node::SiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->activeSelf_) return false;
        // A detached tree is inactive even when each of its nodes is switched on.
        if (!n->parent_) return n->isWorldRoot_;
    }
    return false;
}

Node* Node::AddChild(NodePtr child) {
    if (!child) return nullptr;
    Node* raw = child.get();
    bool wasActive = raw->ActiveInHierarchy();
    if (raw->parent_ || raw->isWorldRoot_) {
        // Re-parenting keeps the node alive through the local shared pointer.
        child = raw->Detach();
    }
    raw->parent_ = this;
    children_.push_back(std::move(child));
    bool nowActive = raw->ActiveInHierarchy();
    if (wasActive != nowActive) raw->PropagateActivation(nowActive);
    return raw;
}

Node* Node::CreateChild(const std::string& name) { return AddChild(Create(name)); }

NodePtr Node::Detach() {
    // Holds the node while the parent's list lets go of it, which may be its last owner.
    NodePtr self = shared_from_this();
    bool wasActive = ActiveInHierarchy();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
        parent_ = nullptr;
    } else if (isWorldRoot_) {
        Engine::Get().DetachRoot(this);
    }
    // Runs after the unlinking, so OnDisable already sees the node without its parent.
    if (wasActive) PropagateActivation(false);
    return self;
}

Node* Node::Find(const std::string& path) const {
    const Node* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        // For "a/b" the first pass takes "a" and moves start to 2, the second takes "b" and stops.
        // The first child of a matching name is followed without turning back: if only a second
        // "a" holds "b", the result is null.
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Node* next = nullptr;
        for (auto& c : current->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(current == this ? nullptr : current);
}

Node* Node::FindDescendant(const std::string& name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (auto* found = c->FindDescendant(name)) return found;
    }
    return nullptr;
}

void Node::Walk(const std::function<void(Node&)>& fn) {
    fn(*this);
    // Copied after fn has run on this node, so children it adds here are visited too, and the copy
    // keeps alive those that later calls remove.
    auto snapshot = children_;
    for (auto& c : snapshot) c->Walk(fn);
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent both readings are false, so only the flag changes and no callback
    // runs.
    bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

Vec3 Node::WorldPosition() const {
    if (!parent_) return position;
    Vec3 ps = parent_->WorldScale();
    Vec3 pp = parent_->WorldPosition();
    // A parent at x 10 with scale 2 puts a child at local x 3 at 16.
    return {pp.x + position.x * ps.x, pp.y + position.y * ps.y, pp.z + position.z * ps.z};
}

Vec3 Node::WorldScale() const {
    if (!parent_) return scale;
    Vec3 ps = parent_->WorldScale();
    return {ps.x * scale.x, ps.y * scale.y, ps.z * scale.z};
}

Behaviour* Node::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
    Behaviour* raw = behaviour.get();
    raw->node_ = this;
    behaviours_.push_back(std::move(behaviour));
    if (ActiveInHierarchy()) {
        // Awake may destroy this node, so the reference is tested before anything of the node or
        // behaviour is touched again. On an inactive node, Awake waits for the first activation.
        NodeRef self(this);
        raw->awoken_ = true;
        raw->Awake();
        if (self && raw->enabled && ActiveInHierarchy()) raw->OnEnable();
    }
    return raw;
}

void Node::PropagateActivation(bool active) {
    NodePtr keep = shared_from_this();
    // Behaviours added by a callback during the walk get their own calls from AddBehaviour.
    size_t count = behaviours_.size();
    // The second bound covers a callback that shortens the list.
    for (size_t i = 0; i < count && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i].get();
        if (active) {
            if (ActiveInHierarchy() == false) return;  // a callback switched us off again
            // Awake runs once in a behaviour's life; later activations bring only OnEnable.
            if (!b->awoken_) {
                b->awoken_ = true;
                b->Awake();
            }
            if (b->enabled && ActiveInHierarchy()) b->OnEnable();
        } else {
            if (b->awoken_ && b->enabled) b->OnDisable();
            // Sequences stop even when the behaviour is disabled and gets no OnDisable.
            b->StopAllSequences();
        }
    }
    auto snapshot = children_;
    for (auto& c : snapshot) {
        // Skips children a callback has moved away, and those switched off themselves, whose state
        // does not change with ours.
        if (c->parent_ != this || !c->activeSelf_) continue;
        c->PropagateActivation(active);
    }
}

void Node::RunDestroy() {
    auto snapshot = children_;
    for (auto& c : snapshot) c->RunDestroy();
    for (auto& b : behaviours_) {
        b->StopAllSequences();
        // Children have finished by now, and a behaviour that never awoke gets no OnDestroy.
        if (b->awoken_) b->OnDestroy();
    }
}

}  // namespace platform
