#include "rooms/room_catalogs.h"

namespace sixrooms::rooms {

// Room 6 still shows its stand-in view; its classes come with its pictures.
void RegisterRoom6Behaviours() {}

}  // namespace sixrooms::rooms
