#pragma once
// Registers the behaviours of the outside services under their class names.

namespace sixrooms::services {
void RegisterServiceBehaviours();
}
