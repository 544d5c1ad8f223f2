#include "rooms/room_catalogs.h"

namespace sixrooms::rooms {

// Room 4 still shows its stand-in view; its classes come with its pictures.
void RegisterRoom4Behaviours() {}

}  // namespace sixrooms::rooms
