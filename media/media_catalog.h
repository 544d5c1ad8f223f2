#pragma once
// Registers the behaviours of sound and screen fitting under their class names.

namespace sixrooms::media {
void RegisterMediaBehaviours();
}
