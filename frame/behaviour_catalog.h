#pragma once
// Registers every behaviour class of the game under its class name, so templates can name them.

namespace sixrooms::frame {
void RegisterBehaviours();
}
