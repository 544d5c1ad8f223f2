#include "rooms/room_catalogs.h"

namespace sixrooms::rooms {

// Room 5 still shows its stand-in view; its classes come with its pictures.
void RegisterRoom5Behaviours() {}

}  // namespace sixrooms::rooms
