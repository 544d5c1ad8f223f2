#pragma once
// The registry of named nodes: layouts collect their view's nodes into the current table and keep it.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/node.h"

namespace sixrooms::frame {

// Name -> node; a later node of the same name replaces an earlier one.
class NameTable {
public:
    platform::Node* Get(const std::string& name) const;
    void Put(const std::string& name, platform::Node* node) { table_[name] = platform::NodeRef(node); }
    bool Contains(const std::string& name) const { return table_.count(name) > 0; }
    size_t Size() const { return table_.size(); }

private:
    std::unordered_map<std::string, platform::NodeRef> table_;
};

class ObjectController {
public:
    // The current table; layouts keep the pointer they got.
    static std::shared_ptr<NameTable> ObjectGO();
    // Adds every descendant of `target` (not itself), depth-first, parents first.
    static void GetAllGameObject(platform::Node* target);
    // Makes a new, empty table current; tables already held are left as they are.
    static void HideDictionary();
    // A table of its own for one view: every descendant of `target`, as GetAllGameObject collects them.
    // Views use this so that same-named children of two views never overwrite each other.
    static std::shared_ptr<NameTable> Collect(platform::Node* target);
};

}  // namespace sixrooms::frame
