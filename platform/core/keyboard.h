#pragma once
// The keys the game plays with, each standing for a tap: the game binds a key to the shown node it taps
// now, and a pressed key taps that node as a finger would, so every guard a tap meets meets the key too.
// The window and the script's `key NAME` both press keys here.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/node.h"

namespace platform {

class Keyboard {
public:
    // The key names: "Escape", "Left", "Right", "Down", "1" … "6", "Space", "Return", "M".
    static const std::vector<std::string>& Names();
    static bool Known(const std::string& name);

    // What a key taps now: the shown node, or null for nothing.
    using Target = std::function<Node*()>;
    // Binds a key (several targets are tried in the order bound; the first that answers a node is taken).
    static void Bind(const std::string& name, Target target);
    static void UnbindAll();

    // The key went down: queues a tap on its target when the tap would reach it (delivered by the next
    // frame). False when the key stands for nothing now or its node is covered.
    static bool Press(const std::string& name);
};

}  // namespace platform
