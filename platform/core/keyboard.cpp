/*
 * Keeps one process-wide table from key names to target functions and turns a key press into a
 * queued tap. Bind appends, UnbindAll empties the table, and Press asks a key's targets in turn.
 */
#include "platform/core/keyboard.h"

#include <algorithm>
#include <map>

#include "platform/core/tap_reach.h"

namespace platform {
namespace {

std::map<std::string, std::vector<Keyboard::Target>>& Bindings() {
    // Never deleted, so the table outlives other static objects at exit.
    static auto* bindings = new std::map<std::string, std::vector<Keyboard::Target>>();
    return *bindings;
}

}  // namespace

const std::vector<std::string>& Keyboard::Names() {
    static const std::vector<std::string> names = {"Escape", "Left", "Right", "Down",  "1",      "2", "3",
                                                   "4",      "5",    "6",     "Space", "Return", "M"};
    return names;
}

bool Keyboard::Known(const std::string& name) {
    const auto& names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void Keyboard::Bind(const std::string& name, Target target) {
    Bindings()[name].push_back(std::move(target));
}

void Keyboard::UnbindAll() {
    Bindings().clear();
}

bool Keyboard::Press(const std::string& name) {
    auto it = Bindings().find(name);
    if (it == Bindings().end()) return false;
    for (auto& target : it->second) {
        // The first node answered settles the result: if it cannot be reached, later targets are
        // not tried.
        if (Node* node = target()) return QueueTapIfReachable(*node);
    }
    return false;
}

}  // namespace platform
