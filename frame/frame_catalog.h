#pragma once
// Registers the behaviours of start-up, layouts and the fade under their class names.

namespace sixrooms::frame {
void RegisterFrameBehaviours();
}
