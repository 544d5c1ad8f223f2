#include "rooms/room_catalogs.h"

namespace sixrooms::rooms {

// Room 3 still shows its stand-in view; its classes come with its pictures.
void RegisterRoom3Behaviours() {}

}  // namespace sixrooms::rooms
