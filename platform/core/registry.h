#pragma once
// Behaviour classes registered by class name, so that templates can name them.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/behaviour.h"

namespace platform {

class BehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<Behaviour>()>;
    static void Register(const std::string& className, Factory factory);
    template <class T>
    static void Register(const std::string& className) {
        Register(className, [] { return std::make_unique<T>(); });
    }
    // A new behaviour of that class, or null when no class of that name is registered.
    static std::unique_ptr<Behaviour> Create(const std::string& className);
    static bool Has(const std::string& className);

private:
    static std::map<std::string, Factory>& Table();
};

}  // namespace platform
