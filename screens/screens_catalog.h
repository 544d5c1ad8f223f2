#pragma once
// Registers the behaviours of the title, story and review screens under their class names.

namespace sixrooms::screens {
void RegisterScreenBehaviours();
}
