/*
 * Maps class names to factories; registering a name again replaces its factory.
 */
#include "platform/core/registry.h"

namespace platform {

std::map<std::string, BehaviourRegistry::Factory>& BehaviourRegistry::Table() {
    // Built on first use, so registrations made while other files' statics initialise find it
    // ready.
    static std::map<std::string, Factory> table;
    return table;
}

void BehaviourRegistry::Register(const std::string& className, Factory factory) {
    Table()[className] = std::move(factory);
}

std::unique_ptr<Behaviour> BehaviourRegistry::Create(const std::string& className) {
    auto it = Table().find(className);
    if (it == Table().end()) return nullptr;
    return it->second();
}

bool BehaviourRegistry::Has(const std::string& className) { return Table().count(className) > 0; }

}  // namespace platform
