#pragma once
// Registers the behaviours of the game screen, its settings and its item popups under their class names.

namespace sixrooms::game {
void RegisterGameBehaviours();
}
