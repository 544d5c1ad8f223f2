#pragma once
// Registers the behaviours of the title, story and review screens, the game screen's popups and the
// stand-in screens under their class names.

namespace sixrooms::screens {
void RegisterScreenBehaviours();
}
