/*
 * Keeps one shared current name table and fills tables by walking a node tree. Holders share a
 * table by pointer, so replacing the current one leaves them with theirs, while a table built for
 * a single view never becomes current.
 */
#include "frame/object_controller.h"

namespace sixrooms::frame {
namespace {
// Returned by reference, because HideDictionary replaces the table by assigning through it.
std::shared_ptr<NameTable>& Current() {
    static std::shared_ptr<NameTable> table = std::make_shared<NameTable>();
    return table;
}

void CollectInto(platform::Node* target, NameTable& table) {
    for (auto& child : target->Children()) {
        // Stored before going deeper, so a descendant with its ancestor's name takes the entry
        // over.
        table.Put(child->Name(), child.get());
        CollectInto(child.get(), table);
    }
}
}  // namespace

platform::Node* NameTable::Get(const std::string& name) const {
    auto it = table_.find(name);
    return it == table_.end() ? nullptr : it->second.get();
}

std::shared_ptr<NameTable> ObjectController::ObjectGO() { return Current(); }

void ObjectController::GetAllGameObject(platform::Node* target) {
    if (target) CollectInto(target, *Current());
}

std::shared_ptr<NameTable> ObjectController::Collect(platform::Node* target) {
    auto table = std::make_shared<NameTable>();
    if (target) CollectInto(target, *table);
    return table;
}

void ObjectController::HideDictionary() { Current() = std::make_shared<NameTable>(); }

}  // namespace sixrooms::frame
