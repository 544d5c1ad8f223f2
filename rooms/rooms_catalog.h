#pragma once
// Registers the behaviour classes of the rooms and their close-ups.

namespace sixrooms::rooms {
void RegisterRoomBehaviours();
}
