#pragma once
// Registers the behaviours of the title, story, review, hint, extension, clear and game-over screens and
// the game screen's popups under their class names.

namespace sixrooms::screens {
void RegisterScreenBehaviours();
}
