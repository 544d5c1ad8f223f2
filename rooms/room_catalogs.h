#pragma once
// Each room's folder registers the behaviour classes of the room and its close-ups.

namespace sixrooms::rooms {
void RegisterRoom1Behaviours();
void RegisterRoom2Behaviours();
void RegisterRoom3Behaviours();
void RegisterRoom4Behaviours();
void RegisterRoom5Behaviours();
void RegisterRoom6Behaviours();
}  // namespace sixrooms::rooms
